// The learning-note media store: photos and videos kept in a folder under the app data folder
// ("<persistentDataPath>/media/<path>"). A storage path is "/"-separated plain names; an empty segment,
// ".", ".." or NUL fails the call, so no path leaves the folder. Uploads report progress once per
// frame and end with onEnd(none) or onEnd(error); a file is replaced whole or not at all.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/CloudError.h"
#include "platform/core/tasks/Task.h"
#include "platform/device/image/Texture2D.h"

namespace engine::cloud {

struct MediaItem {
  std::shared_ptr<Texture2D> texture;  // for a photo
  std::string localVideoPath;          // for a video
};

class MediaStore {
 public:
  using Progress = std::function<void(float)>;
  using OnEnd = std::function<void(const std::optional<CloudError>&)>;

  // Bytes moved per frame; an upload takes at least one frame.
  static constexpr size_t BYTES_PER_FRAME = 256 * 1024;

  static void UploadPhoto(std::vector<uint8_t> jpegBytes, const std::string& path, Progress progress, OnEnd onEnd);
  static void UploadVideo(const std::filesystem::path& localFile, const std::string& path, Progress progress,
                          OnEnd onEnd);
  // A photo (.jpg, .jpeg, .png) comes back decoded, anything else as the local file's path.
  static Task<MediaItem> Fetch(const std::string& path);

  static std::filesystem::path root();
  // The file for a storage path, or none when the path is refused.
  static std::optional<std::filesystem::path> Resolve(const std::string& path);
};

}  // namespace engine::cloud
