/*
 * Sends every log line down one path: Write masks the registered secrets, caps the length, hands
 * the line to each live LogCapture and then prints it if the console is on. All of this shares one
 * process-wide LogState behind a mutex, and helpers ending in Locked expect the caller to hold it.
 * A capture has a mutex of its own, taken after the state's, so code holding a capture's mutex
 * must not log. A secret is masked only in text logged after it is registered.
 */
#include "platform/core/log/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::string> secrets;
  std::vector<std::string> publicValues;
  // Pointers to captures owned elsewhere. Each adds itself when constructed and takes itself out
  // when destroyed, both under the mutex, so Write never meets a dead one.
  std::vector<LogCapture*> captures;
  bool consoleEnabled = true;
  std::shared_ptr<spdlog::logger> console;

  LogState() {
    // spdlog registers loggers by name and throws on a duplicate, so only one LogState may be
    // built in a process.
    console = spdlog::stderr_color_mt("kivo");
    console->set_pattern("[%l] %v");
  }
};

LogState& State() {
  static LogState state;
  return state;
}

// Relies on the secrets being sorted longest first. With "abcd" and "ab" registered, "abcd"
// becomes "***"; the other order would leave "***cd".
std::string RedactLocked(const LogState& state, std::string_view text) {
  std::string out(text);
  for (const auto& secret : state.secrets) {
    if (secret.empty()) continue;
    // The search resumes after the three mask characters. Were it to restart at the same place, a
    // secret made of asterisks would match its own mask without end.
    for (size_t at = out.find(secret); at != std::string::npos; at = out.find(secret, at + 3)) {
      out.replace(at, secret.size(), "***");
    }
  }
  return out;
}

// A line past 4 KiB keeps its head (cut before a UTF-8 sequence) and says how long it was, so a
// huge reply or error body cannot flood a sink. Cut after redaction: no piece of a secret is left.
constexpr size_t MAX_LINE_BYTES = 4096;

void Cap(std::string& line) {
  if (line.size() <= MAX_LINE_BYTES) return;
  const size_t length = line.size();
  // line[cut] is the first byte to be dropped. If a three-byte character starts at 4095, byte 4096
  // is a continuation byte, so cut steps back to 4095 and the whole character goes. The note is
  // added after the cut, so the result can be slightly longer than the limit.
  size_t cut = MAX_LINE_BYTES;
  while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
  line.resize(cut);
  line += "… (" + std::to_string(length) + " bytes)";
}

void Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  std::string line = RedactLocked(state, text);
  Cap(line);
  // Captures get the same masked and capped line as the console, and get it even when the console
  // is off.
  for (LogCapture* capture : state.captures) capture->Record(level, line);
  if (!state.consoleEnabled) return;
  switch (level) {
    // Passed as the only argument, so spdlog prints the line as it is and does not read braces in
    // it as a format.
    case LogLevel::INFO: state.console->info(line); break;
    case LogLevel::WARNING: state.console->warn(line); break;
    case LogLevel::ERROR: state.console->error(line); break;
  }
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::INFO, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::WARNING, text); }
void Log::Error(std::string_view text) { Write(LogLevel::ERROR, text); }

void Log::Exception(const std::exception& e, std::string_view context) {
  std::string text = e.what();
  if (!context.empty()) {
    text += '\n';
    text += context;
  }
  // Message and context go out as one line entry, so masking and the cap apply to the joined text;
  // when it is too long, the end of the context is lost first.
  Write(LogLevel::ERROR, text);
}

// A public value, alone or as the credential of a scheme ("Bearer anonymous").
static bool IsPublicLocked(const LogState& state, std::string_view value) {
  for (const std::string& known : state.publicValues) {
    if (value == known) return true;
    // For "Bearer anonymous" with "anonymous" known, the sizes are 16 and 9, so index 6 is looked
    // at and holds the space. "xanonymous" has no space there and stays a secret. The size test
    // comes first to keep the index from wrapping below zero.
    if (value.size() > known.size() && value.ends_with(known) && value[value.size() - known.size() - 1] == ' ')
      return true;
  }
  return false;
}

void Log::RegisterSecret(std::string value) {
  if (value.empty()) return;
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  // A public value wins in either order: this check covers one registered before the secret, and
  // the erase in RegisterPublic covers one registered after it.
  if (IsPublicLocked(state, value)) return;
  if (std::find(state.secrets.begin(), state.secrets.end(), value) == state.secrets.end()) {
    state.secrets.push_back(std::move(value));
    // Longer secrets first, so one that contains another is masked whole.
    std::sort(state.secrets.begin(), state.secrets.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  }
}

void Log::RegisterPublic(std::string value) {
  if (value.empty()) return;
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.publicValues.push_back(value);
  std::erase_if(state.secrets, [&](const std::string& secret) { return IsPublicLocked(state, secret); });
}

// Public values are kept, so they still cannot be registered as secrets afterwards.
void Log::ClearSecrets() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.secrets.clear();
}

std::string Log::Redact(std::string_view text) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  return RedactLocked(state, text);
}

void Log::SetConsoleEnabled(bool enabled) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.consoleEnabled = enabled;
}

LogCapture::LogCapture() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.captures.push_back(this);
}

LogCapture::~LogCapture() {
  LogState& state = State();
  // Waits for a Write in progress, which holds this mutex while it records, so no line can arrive
  // once the capture is off the list.
  std::lock_guard lock(state.mutex);
  std::erase(state.captures, this);
}

void LogCapture::Record(LogLevel level, std::string text) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::move(text)});
}

// Returns a copy made under the lock, so the caller can walk it while other threads go on logging.
std::vector<LogCapture::Line> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<LogCapture::Line> LogCapture::TakeLines() {
  std::vector<Line> lines;
  std::lock_guard lock(mutex_);
  // Takes and empties the list in one step. Calling Lines() and then Clear() could lose a line
  // recorded between the two.
  lines.swap(lines_);
  return lines;
}

std::vector<std::string> LogCapture::Texts() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> texts;
  for (const auto& line : lines_) texts.push_back(line.text);
  return texts;
}

// Searches the text as recorded, after masking and capping, so a secret that was registered in
// time is not found here.
bool LogCapture::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const Line& line) { return line.text.find(fragment) != std::string::npos; });
}

size_t LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(
      std::count_if(lines_.begin(), lines_.end(), [&](const Line& line) { return line.level == level; }));
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace engine
