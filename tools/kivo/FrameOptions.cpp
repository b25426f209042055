/*
 * Registers the options of frame-driven commands with CLI11 and checks --timeout and --frame-ms
 * while the command line is parsed, so a bad number fails there with its own message. The --at
 * values are only collected as text; the caller passes each MS through ReadActionMs later.
 */
#include "tools/kivo/FrameOptions.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace kivo {

namespace {

constexpr double MAX_MS = 1e12;

// A finite number in (low, high] (or [low, high] when low is allowed), read whole.
CLI::Validator Milliseconds(double low, bool lowAllowed, double high, bool whole, const std::string& what) {
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        double ms = 0;
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, ms);
        // from_chars stops at the first character it cannot use, so ptr == end refuses "20ms"; it
        // also reads "inf" and "nan" as numbers, which isfinite refuses.
        const bool ok = ec == std::errc() && ptr == end && std::isfinite(ms) && (lowAllowed ? ms >= low : ms > low) &&
                        ms <= high && (!whole || ms == std::floor(ms));
        return ok ? std::string() : what + ", not \"" + text + "\"";
      },
      "MS");
}

}  // namespace

// CLI11 writes into options during the parse, so the object must live until then.
void AddFrameOptions(CLI::App& command, FrameOptions& options, const std::string& atHelp) {
  command.add_option("--timeout", options.timeoutMs, "End the run after MS simulated milliseconds")
      ->check(Milliseconds(0, true, MAX_MS, true, "--timeout needs a whole number of ms from 0 to 10^12"));
  command.add_option("--frame-ms", options.frameMs, "Frame length in milliseconds (default 20)")
      ->check(Milliseconds(0, false, 1000, false, "--frame-ms needs a number of ms above 0, at most 1000"));
  command.add_flag("--trace", options.trace, "Write events to standard error as t=MS EVENT");
  command.add_option("--at", options.at, atHelp)
      ->expected(2)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->type_name("MS ACTION");
}

// Fractions pass, so a caller needing whole milliseconds checks that itself. A refused number such
// as -5 still overwrites ms.
bool ReadActionMs(const std::string& text, double& ms) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, ms);
  return ec == std::errc() && ptr == end && std::isfinite(ms) && ms >= 0 && ms <= MAX_MS;
}

}  // namespace kivo
