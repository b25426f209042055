// The device camera as feature code calls it: take one picture or record one video, answered by the
// scripted replies of MediaReply.h. Main thread only.
#pragma once

#include "platform/device/media/MediaReply.h"

namespace engine {

enum class VideoQuality { DEFAULT = -1, LOW = 0, MEDIUM = 1, HIGH = 2 };
enum class PreferredCamera { DEFAULT = -1, REAR = 0, FRONT = 1 };

class DeviceCamera {
 public:
  // The picture is saved as JPEG, at most maxSize on its longer side (-1: the camera's size).
  static MediaPermission TakePicture(MediaPickCallback callback, int maxSize = -1);
  // maxDuration in seconds and maxBytes of 0 mean no limit.
  static MediaPermission RecordVideo(MediaPickCallback callback, VideoQuality quality = VideoQuality::DEFAULT,
                                int maxDuration = 0, long long maxBytes = 0,
                                PreferredCamera camera = PreferredCamera::DEFAULT);

  // The script and record of the camera's answers.
  static MediaScript& Script();
};

}  // namespace engine
