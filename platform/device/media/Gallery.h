// The device photo library as feature code calls it: pick an image or a video, read a picked file,
// and save a picture. Picks are answered by the scripted replies of MediaReply.h; saved pictures go
// to files under the storage folder, one folder per album. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/tasks/Task.h"
#include "platform/device/image/Texture2D.h"
#include "platform/device/media/MediaReply.h"

namespace engine {

// Flags; a picker accepts a combination of IMAGE and VIDEO.
enum class MediaType { OTHER = 0, IMAGE = 1, VIDEO = 2 };
constexpr MediaType operator|(MediaType a, MediaType b) {
  return static_cast<MediaType>(static_cast<int>(a) | static_cast<int>(b));
}

struct VideoProperties {
  float rotation = 0;  // degrees, as the file reports it
  int width = 0, height = 0;
  int64_t duration = 0;  // ms
};

struct SaveResult {
  bool ok = false;
  std::string storedName;  // the file name used, which differs from the asked one when that existed
};

class Gallery {
 public:
  static bool CanSelectMultipleMediaTypes();
  static MediaPermission GetMixedMedia(MediaPickCallback callback, MediaType mediaTypes, std::string_view title = "");

  // By the file's extension.
  static MediaType GetMediaTypeOfFile(std::string_view path);
  // The picture at path as a texture, its longer side at most maxSize (-1: full size). None for a
  // missing, corrupt, empty or oversized file.
  static std::shared_ptr<Texture2D> LoadImageAtPath(std::string_view path, int maxSize = -1, bool readable = true,
                                                    bool mipmaps = true);
  // What the test set for path; zeros for any other.
  static VideoProperties GetVideoProperties(std::string_view path);

  // Stores bytes as album/fileName and never overwrites: an existing name is stored as "name (n).ext".
  // Album and file name must each be one plain name (no "/", no "..", no NUL); anything else fails.
  // The result arrives on the next frame.
  static Task<SaveResult> SaveImage(std::span<const uint8_t> bytes, std::string_view album,
                                    std::string_view fileName);

  // Test and shell set-up: the script of picks, whether mixed picks are offered, video properties
  // per path, and the folder that holds the albums.
  static MediaScript& Script();
  static void SetCanSelectMultipleMediaTypes(bool can);
  static void SetVideoProperties(std::string path, VideoProperties properties);
  static void SetStorageFolder(std::filesystem::path folder);
  static const std::filesystem::path& StorageFolder();
};

}  // namespace engine
