// Runs the built kivo program as a child process and collects what it prints.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kivo_test {

struct Outcome {
  int status;
  std::string out;
};

// Today as `date +%F` gives it: the "notShowDate" preference that keeps the lobby's notice away today.
inline std::string Today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%F", &local);
  return text;
}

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

// What a command printed, its standard output and error apart.
struct SplitOutcome {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Runs a shell command line with its standard output and error captured apart, through files in dir.
inline SplitOutcome RunSplit(const std::string& line, const std::filesystem::path& dir) {
  std::string command = "(" + line + ") >'" + (dir / "out").string() + "' 2>'" + (dir / "err").string() + "' </dev/null";
  SplitOutcome outcome;
  int raw = std::system(command.c_str());
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  outcome.out = Slurp(dir / "out");
  outcome.err = Slurp(dir / "err");
  return outcome;
}

inline Outcome RunKivo(const std::string& args) { return RunShell(std::string(KIVO_BINARY) + " " + args); }

// A fresh folder under the temporary folder, removed with the object.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kivo_cli_XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  // Writes a file under the folder (making its folders) and gives its path.
  std::string Write(const std::string& name, const std::string& content) const {
    std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file.string();
  }

 private:
  std::filesystem::path path_;
};

// The environment of a `kivo app` that a test starts: a fresh user data folder unless --data-dir is
// given, so no run sees another's saved state.
inline std::string AppEnvironment(const TempDir& home, const std::string& args) {
  if (args.find("--data-dir") != std::string::npos) return "";
  return "XDG_DATA_HOME='" + home / "xdg" + "' ";
}

// The arguments of a test's `kivo app`: without a --server of its own it runs with no server, as the
// cases that check the app alone expect (the bundled default has cases of its own).
inline std::string WithServer(const std::string& args) {
  return args.find("--server") == std::string::npos ? args + " --server none" : args;
}

// Runs `kivo app ARGS` from the source folder (so the assets are found) with commands on standard
// input; a two-character "\n" in commands also ends a line.
inline Outcome RunApp(std::string commands, const std::string& argsGiven = "", const std::string& env = "") {
  const std::string args = WithServer(argsGiven);
  TempDir home;
  for (size_t at = commands.find("\\n"); at != std::string::npos; at = commands.find("\\n", at + 1))
    commands.replace(at, 2, "\n");
  std::string input = home.Write("commands.txt", commands);
  return RunShell("cd '" + std::string(KIVO_SOURCE_DIR) + "' && " + AppEnvironment(home, args) + env +
                  std::string(KIVO_BINARY) + " app " + args + " < '" + input + "'");
}

// A road on the learner fixture from the data folder DATA/data (so a second run finds what the first
// stored), the lobby's notice kept away today: the commands, then the requests the fixture saw. more
// adds options, such as SIGNED_IN_LEARNER.
inline const std::string SIGNED_IN_LEARNER = " --pref UserToken=learner-token";
inline Outcome RunLearnerRoad(const std::string& commands, const TempDir& data, const std::string& more = "") {
  return RunApp(commands + "server\nquit\n", "--data-dir '" + data / "data" +
                                                 "' --server tools/kivo/fixtures/learner --pref notShowDate=" + Today() + more);
}

// A `kivo app` that the test talks to line by line and may kill, for what a crash leaves behind.
class AppChild {
 public:
  AppChild(const std::vector<std::string>& args, const std::string& dataHome) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      dup2(out[1], 2);
      close(in[1]);
      close(out[0]);
      if (chdir(KIVO_SOURCE_DIR) != 0) _exit(127);
      setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
      std::vector<std::string> all = {KIVO_BINARY, "app"};
      all.insert(all.end(), args.begin(), args.end());
      if (std::find(args.begin(), args.end(), "--server") == args.end()) all.insert(all.end(), {"--server", "none"});
      std::vector<char*> argv;
      for (auto& a : all) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(KIVO_BINARY, argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
  }
  ~AppChild() {
    if (toChild_ >= 0) close(toChild_);
    if (pid_ > 0) Kill();
    if (fromChild_ >= 0) close(fromChild_);
  }
  AppChild(const AppChild&) = delete;
  AppChild& operator=(const AppChild&) = delete;

  bool Send(const std::string& line) {
    std::string text = line + "\n";
    return write(toChild_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }
  // Reads until the output holds fragment; false if the child ends or timeoutMs of real time pass first.
  bool ReadUntil(const std::string& fragment, int timeoutMs) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (out_.find(fragment) == std::string::npos) {
      int left = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count());
      if (left <= 0) return false;
      pollfd p{fromChild_, POLLIN, 0};
      if (poll(&p, 1, left) <= 0) return false;
      char buffer[4096];
      ssize_t n = read(fromChild_, buffer, sizeof buffer);
      if (n <= 0) return false;
      out_.append(buffer, static_cast<size_t>(n));
    }
    return true;
  }
  // Ends the child with SIGKILL; whether it died of it.
  bool Kill() {
    if (pid_ <= 0) return false;
    kill(pid_, SIGKILL);
    int raw = 0;
    waitpid(pid_, &raw, 0);
    pid_ = -1;
    return WIFSIGNALED(raw) && WTERMSIG(raw) == SIGKILL;
  }
  const std::string& out() const { return out_; }

 private:
  pid_t pid_ = -1;
  int toChild_ = -1, fromChild_ = -1;
  std::string out_;
};

// Each fragment in order, each after the one before.
inline void ExpectInOrder(const std::string& out, const std::vector<std::string>& fragments) {
  size_t at = 0;
  for (const std::string& fragment : fragments) {
    size_t found = out.find(fragment, at);
    ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ": " << fragment << "\n" << out;
    at = found + fragment.size();
  }
}

}  // namespace kivo_test
