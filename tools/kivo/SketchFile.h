// Reading a sketch file for the commands that take one (`kivo parse`, `kivo run`).
#pragma once

#include <cstdint>
#include <string>

namespace kivo {

// Larger files are refused: a sketch is a few kilobytes, and the printed form of a switch grows
// with labels times statements.
constexpr std::uintmax_t MAX_SKETCH_BYTES = 4 * 1024 * 1024;

// The file as UTF-16; false with the reason when it cannot be read or is too large.
bool ReadSketch(const std::string& path, std::u16string& code, std::string& problem);

}  // namespace kivo
