// What the device media pickers answer, scripted by tests and the shell: there is no camera or photo
// library here. Each picker call takes the next queued reply; a path or a cancel reaches the caller's
// callback on a later frame, on the main thread; a refusal is returned at once and no callback follows.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class MediaPermission { DENIED = 0, GRANTED = 1, SHOULD_ASK = 2 };

// The callback of a picker: the local file path, or none when the user cancelled.
using MediaPickCallback = std::function<void(std::optional<std::string>)>;

struct MediaReply {
  enum class Kind { PATH, CANCEL, DENIED, SHOULD_ASK };
  Kind kind = Kind::CANCEL;
  std::string path;
  int frames = 1;  // frames until the callback runs (at least 1)

  static MediaReply Path(std::string path, int frames = 1) { return {Kind::PATH, std::move(path), frames}; }
  static MediaReply Cancel(int frames = 1) { return {Kind::CANCEL, {}, frames}; }
  static MediaReply Denied() { return {Kind::DENIED, {}, 0}; }
  static MediaReply ShouldAsk() { return {Kind::SHOULD_ASK, {}, 0}; }
};

// One picker call as the recorder lists it.
struct MediaCall {
  std::string operation;  // "TakePicture", "RecordVideo", "GetMixedMedia"
  int frame = 0;
  int maxSize = -1;
  std::string title;
  int mediaTypes = 0;
};

// The reply queue and call record of one device; an empty queue answers as a cancel, or, while the
// script holds, leaves the call pending until Resolve answers it (as a person would, later).
class MediaScript {
 public:
  void Queue(MediaReply reply) { replies_.push_back(std::move(reply)); }
  const std::vector<MediaCall>& Calls() const { return calls_; }
  // Records the call, takes the next reply and schedules the callback; returns the permission.
  MediaPermission Answer(MediaCall call, MediaPickCallback callback);
  void Clear();

  void SetHolding(bool holding) { holding_ = holding; }
  // The call that waits for its answer, null when none does.
  const MediaCall* Pending() const { return pending_ ? &pending_->call : nullptr; }
  // Answers the pending call with a path or a cancel; false when none waits.
  bool Resolve(MediaReply reply);

 private:
  struct PendingCall {
    MediaCall call;
    MediaPickCallback callback;
  };
  std::deque<MediaReply> replies_;
  std::vector<MediaCall> calls_;
  bool holding_ = false;
  std::optional<PendingCall> pending_;
};

}  // namespace engine
