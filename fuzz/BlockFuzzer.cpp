// libFuzzer target for the block reader and a short run of the program it builds (clang only; see
// fuzz/CMakeLists.txt).
#include <cstddef>
#include <cstdint>

#include "fuzz/BlockRunOnce.h"
#include "platform/core/log/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  kivo_fuzz::BlockRunOnce(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
