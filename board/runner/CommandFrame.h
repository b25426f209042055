// The frame that the sketch runner (`kivo run`) and the block runner share: frames of a fixed length
// on the virtual clock as fast as they go (or paced on the real clock), actions at simulated times
// applied between frames, an optional time-out, an early finish with an exit status, "t=MS " stamps
// and the developer log on a stream with "error: ", "warning: " and "info: " prefixes.
// `kivo blocks` stops its program at the time-out and runs on until it ends, and looks at the board
// after every frame: OnTimeout and AfterFrame.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/log/Log.h"

namespace Simulation {

class CommandFrame {
 public:
  static constexpr double DEFAULT_FRAME_MS = 20;

  struct Options {
    double frameMs = DEFAULT_FRAME_MS;
    std::optional<double> timeoutMs;  // simulated; none: no limit
    bool realtime = false;            // pace frames on the real clock
    bool oneLineEntries = false;      // a log text over several lines written on one
  };

  // Starts capturing the developer log and, for realtime, puts the loop on the real clock.
  CommandFrame(Options options, std::ostream& log);
  CommandFrame(const CommandFrame&) = delete;
  CommandFrame& operator=(const CommandFrame&) = delete;

  // Applied between frames, after the last frame that ends at or before atMs (before the first frame
  // for an atMs within it); actions of one time in the order given.
  void At(double atMs, std::function<void()> action);
  // Called once when the time-out is reached; the run then goes on until Finish instead of ending.
  void OnTimeout(std::function<void()> atTimeout) { atTimeout_ = std::move(atTimeout); }
  // Runs after every frame (for state that raises no event of its own).
  void AfterFrame(std::function<void()> afterFrame) { afterFrame_ = std::move(afterFrame); }
  // Runs before each wait on the real clock (for output kept in a buffer till then).
  void BeforeRealtimeWait(std::function<void()> beforeWait) { beforeWait_ = std::move(beforeWait); }
  // Ends the run after the frame (or action) in progress with this exit status; the log is written up
  // to here, and nothing logged later.
  void Finish(int exitCode);
  bool IsFinished() const { return exitCode_.has_value(); }
  // On the virtual clock, between frames: runs the frames up to the last one that ends before endMs as
  // one long frame, for a run in which nothing happens until then (a stopped program's last wait). It
  // stops short of the next action and of the time-out, so those come after the frame they always did.
  void LeapBefore(double endMs);

  // Runs frames until Finish or the time-out; the exit status, none at the time-out.
  std::optional<int> Run();

  // Writes the log lines captured so far. A parse error that the parser logged itself comes again from
  // the run loop with the others: it is written once, in the run loop's order.
  void FlushLog();

  // Simulated time in whole milliseconds, and as the stamp of a trace line ("t=120 ").
  static int64_t NowMs();
  static std::string Stamp();
  // Simulated time in milliseconds with its fraction (a frame may last less than a millisecond).
  static double ExactMs();
  // A real with at most 3 decimals, trailing zeros dropped ("0.5", "2", "-1.25").
  static std::string Real(double value);

 private:
  void ApplyDue(double frameEndMs);
  bool TimeIsUp();

  struct Scheduled {
    double atMs;
    std::function<void()> action;
  };
  Options options_;
  std::ostream& log_;
  engine::LogCapture capture_;
  std::vector<Scheduled> scheduled_;
  size_t nextScheduled_ = 0;
  std::optional<int> exitCode_;
  std::function<void()> atTimeout_;
  std::function<void()> afterFrame_;
  std::function<void()> beforeWait_;
  bool timeoutCalled_ = false;
};

}  // namespace Simulation
