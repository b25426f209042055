// The scripted device camera.
#include "platform/device/media/DeviceCamera.h"

#include "platform/core/loop/ResetOnLoop.h"

namespace engine {

// One script lives behind the reset wrapper, so Loop::Reset drops its queued replies and recorded
// calls.
MediaScript& DeviceCamera::Script() {
  static ResetOnLoop<MediaScript> script;
  return *script;
}

MediaPermission DeviceCamera::TakePicture(MediaPickCallback callback, int maxSize) {
  MediaCall call;
  call.operation = "TakePicture";
  call.maxSize = maxSize;
  return Script().Answer(std::move(call), std::move(callback));
}

MediaPermission DeviceCamera::RecordVideo(MediaPickCallback callback, VideoQuality, int, long long, PreferredCamera) {
  // Only the operation is recorded. Quality, limits and camera choice have no effect on the
  // scripted answer.
  MediaCall call;
  call.operation = "RecordVideo";
  return Script().Answer(std::move(call), std::move(callback));
}

}  // namespace engine
