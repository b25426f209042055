// Builds the precompiled header that the targets named after it reuse.
