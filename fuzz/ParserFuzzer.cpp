// libFuzzer target for the sketch lexer and parser (clang only; see fuzz/CMakeLists.txt).
#include <cstddef>
#include <cstdint>

#include "fuzz/ParseOnce.h"
#include "platform/core/log/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  kivo_fuzz::ParseOnce(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
