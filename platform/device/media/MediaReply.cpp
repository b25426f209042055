// Scripted picker replies.
#include "platform/device/media/MediaReply.h"

#include <algorithm>

#include "platform/core/loop/Time.h"
#include "platform/core/tasks/Waits.h"

namespace engine {

namespace {

Task<> Deliver(MediaPickCallback callback, std::optional<std::string> path, int frames) {
  for (int i = 0; i < std::max(1, frames); ++i) co_await NextFrame();
  if (callback) callback(std::move(path));
}

}  // namespace

MediaPermission MediaScript::Answer(MediaCall call, MediaPickCallback callback) {
  call.frame = Time::frameCount();
  calls_.push_back(std::move(call));
  MediaReply reply = MediaReply::Cancel();
  if (!replies_.empty()) {
    reply = std::move(replies_.front());
    replies_.pop_front();
  }
  switch (reply.kind) {
    case MediaReply::Kind::DENIED: return MediaPermission::DENIED;
    case MediaReply::Kind::SHOULD_ASK: return MediaPermission::SHOULD_ASK;
    case MediaReply::Kind::PATH: Deliver(std::move(callback), std::move(reply.path), reply.frames).Forget(); break;
    case MediaReply::Kind::CANCEL: Deliver(std::move(callback), std::nullopt, reply.frames).Forget(); break;
  }
  return MediaPermission::GRANTED;
}

void MediaScript::Clear() {
  replies_.clear();
  calls_.clear();
}

}  // namespace engine
