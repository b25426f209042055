// Where remote asset files come from. The store asks a source to fetch a file into a destination path
// of its choosing (a temporary name, renamed once the whole download is in), and the source reports
// progress and the end on the main thread on later frames. The directory source serves tests and the
// shell; HttpContentSource (HttpContentSource.h) fetches from the content server.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/loop/Loop.h"

namespace engine {

class ContentSource {
 public:
  using Progress = std::function<void(int64_t bytesSoFar)>;
  // Empty error: the destination holds the whole file.
  using Done = std::function<void(const std::string& error)>;

  virtual ~ContentSource() = default;
  virtual void Fetch(const std::string& file, const std::filesystem::path& destination, Progress progress,
                     Done done) = 0;
};

// Files of a local folder, handed over at a set rate with failures on request.
class DirectoryContentSource : public ContentSource {
 public:
  // bytesPerFrame 0: each file arrives whole in the first frame after it is asked for.
  explicit DirectoryContentSource(std::filesystem::path root, int64_t bytesPerFrame = 0);
  ~DirectoryContentSource() override;

  void SetBytesPerFrame(int64_t bytesPerFrame);
  // The next fetch of file (any file when empty) fails once afterBytes bytes have arrived.
  void InjectFailure(std::string file = {}, int64_t afterBytes = 0);
  int fetchCount() const;

  void Fetch(const std::string& file, const std::filesystem::path& destination, Progress progress,
             Done done) override;

 private:
  struct State;
  std::shared_ptr<State> state_;
  Loop::HandlerId handler_ = 0;
};

}  // namespace engine
