// Runs the built kivo program as a child process and collects what it prints.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace kivo_test {

struct Outcome {
  int status;
  std::string out;
};

// Runs `command` through the shell (stderr joined to stdout); status is the exit code, -1 if it died.
inline Outcome RunShell(const std::string& command) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  Outcome outcome{-1, ""};
  if (!pipe) return outcome;
  std::array<char, 4096> buffer{};
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) outcome.out.append(buffer.data(), n);
  int raw = pclose(pipe);
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return outcome;
}

inline Outcome RunKivo(const std::string& args) { return RunShell(std::string(KIVO_BINARY) + " " + args); }

}  // namespace kivo_test
