// Scripted picker replies.
#include "platform/device/media/MediaReply.h"

#include <algorithm>

#include "platform/core/loop/Time.h"
#include "platform/core/tasks/Waits.h"

namespace engine {

namespace {

// Callback and path are taken by value, because the coroutine outlives the picker call. A frame
// count of 0 or less is treated as 1, so the callback never runs inside that call.
Task<> Deliver(MediaPickCallback callback, std::optional<std::string> path, int frames) {
  for (int i = 0; i < std::max(1, frames); ++i) co_await NextFrame();
  if (callback) callback(std::move(path));
}

}  // namespace

MediaPermission MediaScript::Answer(MediaCall call, MediaPickCallback callback) {
  call.frame = Time::frameCount();
  // Recorded before the reply is chosen, so refused calls are listed too.
  calls_.push_back(std::move(call));
  MediaReply reply = MediaReply::Cancel();
  // A queued reply wins even while holding; the call is left open only when the queue is empty.
  if (replies_.empty() && holding_) {
    // A newer picker replaces one still open: its caller is told it was cancelled.
    if (pending_) Deliver(std::move(pending_->callback), std::nullopt, 1).Forget();
    pending_ = PendingCall{calls_.back(), std::move(callback)};
    return MediaPermission::GRANTED;
  }
  if (!replies_.empty()) {
    reply = std::move(replies_.front());
    replies_.pop_front();
  }
  switch (reply.kind) {
    // Returning here drops the callback unscheduled.
    case MediaReply::Kind::DENIED: return MediaPermission::DENIED;
    case MediaReply::Kind::SHOULD_ASK: return MediaPermission::SHOULD_ASK;
    case MediaReply::Kind::PATH: Deliver(std::move(callback), std::move(reply.path), reply.frames).Forget(); break;
    case MediaReply::Kind::CANCEL: Deliver(std::move(callback), std::nullopt, reply.frames).Forget(); break;
  }
  return MediaPermission::GRANTED;
}

bool MediaScript::Resolve(MediaReply reply) {
  // GRANTED was already returned when the call was left open, so a refusal comes too late. The
  // call then stays pending.
  if (!pending_ || (reply.kind != MediaReply::Kind::PATH && reply.kind != MediaReply::Kind::CANCEL)) return false;
  PendingCall call = std::move(*pending_);
  pending_.reset();
  std::optional<std::string> path;
  if (reply.kind == MediaReply::Kind::PATH) path = std::move(reply.path);
  Deliver(std::move(call.callback), std::move(path), reply.frames).Forget();
  return true;
}

// A pending callback is dropped without being called, and holding_ keeps its value.
void MediaScript::Clear() {
  replies_.clear();
  calls_.clear();
  pending_.reset();
}

}  // namespace engine
