/*
 * Serves content files from a directory as if they were downloaded, a set number of bytes per
 * frame. Fetch reads the whole file into a job, and the frame handler's Step advances the jobs,
 * reporting progress and writing the destination once all bytes are sent. Injected failures are
 * attached to a job when it is fetched.
 */
#include "platform/assets/ContentSource.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/core/files/PathInside.h"

namespace engine {

// Shared with the frame handler's closure, so it does not depend on the source object alone for
// its lifetime.
struct DirectoryContentSource::State {
  struct Job {
    std::string file;
    std::filesystem::path destination;
    std::string bytes;
    std::string error;  // set: fails once `failAt` bytes have arrived
    int64_t failAt = -1;
    int64_t sent = 0;
    Progress progress;
    Done done;
  };
  std::filesystem::path root;
  int64_t bytesPerFrame = 0;
  std::vector<std::pair<std::string, int64_t>> failures;
  std::vector<Job> jobs;
  int fetches = 0;

  void Step() {
    std::vector<Job> running;
    // The callbacks may call Fetch, which appends to jobs; taking the list out first keeps this
    // loop's vector unchanged.
    running.swap(jobs);
    std::vector<Job> later;
    for (Job& job : running) {
      if (Advance(job)) later.push_back(std::move(job));
    }
    for (Job& job : jobs) later.push_back(std::move(job));  // asked for during this step
    jobs.swap(later);
  }

  // Moves one frame's bytes; returns whether the job goes on.
  bool Advance(Job& job) {
    int64_t size = static_cast<int64_t>(job.bytes.size());
    // A failure point beyond the end is drawn back to it, so a failure set at 100 bytes still
    // strikes a 10-byte file at 10.
    int64_t limit = job.failAt >= 0 ? std::min(job.failAt, size) : size;
    int64_t step = bytesPerFrame > 0 ? bytesPerFrame : size;
    // With 10 bytes at 4 per frame, sent goes 4, 8, 10; a rate of 0 sends everything in one step.
    job.sent = std::min(limit, job.sent + step);
    if (job.progress) Guard([&] { job.progress(job.sent); }, "content download progress");
    if (!job.error.empty() && job.sent >= limit) {
      Guard([&] { job.done(job.error); }, "content download");
      return false;
    }
    if (job.sent < size) return true;
    std::ofstream out(job.destination, std::ios::binary | std::ios::trunc);
    out.write(job.bytes.data(), static_cast<std::streamsize>(job.bytes.size()));
    // Closing flushes, so the check after it also catches a write that fails late.
    out.close();
    std::string error = out ? std::string() : "Cannot write " + job.destination.string();
    Guard([&] { job.done(error); }, "content download");
    return false;
  }
};

DirectoryContentSource::DirectoryContentSource(std::filesystem::path root, int64_t bytesPerFrame)
    : state_(std::make_shared<State>()) {
  state_->root = std::move(root);
  state_->bytesPerFrame = std::max<int64_t>(0, bytesPerFrame);
  handler_ = Loop::AddPhaseHandler(FramePhase::DEFERRED, phase_order::SCHEDULED_CALLS - 50,
                                   [state = state_] { state->Step(); });
}

DirectoryContentSource::~DirectoryContentSource() { Loop::RemovePhaseHandler(handler_); }

void DirectoryContentSource::SetBytesPerFrame(int64_t bytesPerFrame) {
  // Running jobs take the new rate at their next step; a negative one becomes 0.
  state_->bytesPerFrame = std::max<int64_t>(0, bytesPerFrame);
}

void DirectoryContentSource::InjectFailure(std::string file, int64_t afterBytes) {
  state_->failures.emplace_back(std::move(file), std::max<int64_t>(0, afterBytes));
}

int DirectoryContentSource::fetchCount() const { return state_->fetches; }

void DirectoryContentSource::Fetch(const std::string& file, const std::filesystem::path& destination,
                                   Progress progress, Done done) {
  ++state_->fetches;
  State::Job job{file, destination, {}, {}, -1, 0, std::move(progress), std::move(done)};
  auto source = JoinInside(state_->root, file);
  std::ifstream in;
  if (source) in.open(*source, std::ios::binary);
  if (!in) {
    job.error = "Content file not found: " + file;
    // Fails on the job's first step, so the error comes through done and not from inside Fetch.
    job.failAt = 0;
  } else {
    std::ostringstream buf;
    buf << in.rdbuf();
    job.bytes = buf.str();
  }
  for (auto it = state_->failures.begin(); it != state_->failures.end(); ++it) {
    // An empty name matches whichever file is fetched next. Each injected failure is used up by
    // one fetch, and it overrides a "not found" error.
    if (it->first.empty() || it->first == file) {
      job.error = "Injected download failure: " + file;
      job.failAt = it->second;
      state_->failures.erase(it);
      break;
    }
  }
  state_->jobs.push_back(std::move(job));
}

}  // namespace engine
