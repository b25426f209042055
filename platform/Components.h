// Registers every engine component that a template or scene names of the library, so that the templates a program loads find them.
#pragma once

namespace engine {

void RegisterEngineComponents();

}  // namespace engine
