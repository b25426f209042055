#include "tools/kivo/FrameOptions.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace kivo {

void AddFrameOptions(CLI::App& command, FrameOptions& options, const std::string& atHelp, bool wholeTimeout) {
  CLI::Option* timeout = command.add_option("--timeout", options.timeoutMs, "End the run after MS simulated milliseconds")
                             ->check(CLI::NonNegativeNumber);
  if (wholeTimeout) timeout->check(CLI::TypeValidator<int64_t>("MS"));
  command.add_option("--frame-ms", options.frameMs, "Frame length in milliseconds (default 20)")
      ->check(CLI::PositiveNumber);
  command.add_flag("--trace", options.trace, "Write events to standard error as t=MS EVENT");
  command.add_option("--at", options.at, atHelp)
      ->expected(2)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->type_name("MS ACTION");
}

bool ReadActionMs(const std::string& text, double& ms) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, ms);
  return ec == std::errc() && ptr == end && std::isfinite(ms) && ms >= 0;
}

}  // namespace kivo
