// The engine log: what feature code writes for developers, through spdlog.
// Texts reach every sink exactly as given, except registered secrets, which read "***".
// Tests read the lines back through a LogCapture.
#pragma once

#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { INFO, WARNING, ERROR };

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  // Writes the exception's message, then the context on its own line.
  static void Exception(const std::exception& e, std::string_view context = {});

  // A value that must never reach a sink in the clear (tokens, passwords).
  static void RegisterSecret(std::string value);
  // A value that looks like a credential but is shown to everyone (a guest's marker token): it is
  // never masked, alone or after a scheme word ("Bearer VALUE").
  static void RegisterPublic(std::string value);
  static void ClearSecrets();

  // Masks every registered secret in text; used by every sink.
  static std::string Redact(std::string_view text);
  // When false, lines reach only capture sinks (tests keep their output quiet).
  static void SetConsoleEnabled(bool enabled);
};

// A test sink: records (level, text) while it lives. Captures nest; each sees every line.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> Lines() const;
  // The lines so far, which the capture then no longer holds (Lines and Clear at once).
  std::vector<Line> TakeLines();
  std::vector<std::string> Texts() const;
  bool Contains(std::string_view fragment) const;
  size_t Count(LogLevel level) const;
  void Clear();

  void Record(LogLevel level, std::string text);

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
};

}  // namespace engine
