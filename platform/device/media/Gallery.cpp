// The scripted photo library and its album folders.
#include "platform/device/media/Gallery.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <map>

#include "platform/core/files/PathInside.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/ResetOnLoop.h"
#include "platform/core/tasks/Waits.h"
#include "platform/device/image/ImageCodec.h"

namespace engine {

namespace {

// Lower case and without the dot, the form that LowerExtension returns.
constexpr std::string_view IMAGE_EXTENSIONS[] = {"png", "jpg", "jpeg", "gif", "bmp", "webp", "heic", "heif"};
constexpr std::string_view VIDEO_EXTENSIONS[] = {"mp4", "mov", "m4v", "3gp", "webm", "mkv", "avi"};
// A picture file larger than this is not read (the decoder's side cap bounds the pixels too).
constexpr std::uintmax_t MAX_IMAGE_FILE_BYTES = 128u << 20;
// Names tried for one save before it fails: "name.ext", then "name (1).ext" up to this number.
constexpr int MAX_NAME_SUFFIX = 9999;

struct GalleryState {
  MediaScript script;
  bool canSelectMultipleMediaTypes = true;
  // std::less<> lets GetVideoProperties look up a string_view without building a string.
  std::map<std::string, VideoProperties, std::less<>> videoProperties;
  std::filesystem::path storageFolder;
};

GalleryState& State() {
  // Loop::Reset brings back the defaults, with no storage folder, so set-up must come after a
  // reset.
  static ResetOnLoop<GalleryState> state;
  return *state;
}

std::string LowerExtension(std::string_view path) {
  // Cutting the folders off first keeps "/dir.png/file" from counting as a PNG. Without a slash,
  // npos + 1 wraps to 0 and the whole path is the name.
  std::string_view name = path.substr(path.find_last_of('/') + 1);
  size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return "";
  std::string ext(name.substr(dot + 1));
  // tolower is undefined for negative values, which a plain char above 127 can be, hence the cast.
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

template <size_t N>
bool Contains(const std::string_view (&list)[N], std::string_view ext) {
  return std::find(std::begin(list), std::end(list), ext) != std::end(list);
}

// One plain name: it stays inside the folder it is joined to and reaches no folder below it.
bool IsPlainName(std::string_view name) {
  // Both kinds of slash are refused here, so "a/b.png" fails whatever StaysInside says of it.
  return name.size() <= 255 && name.find_first_of("/\\") == std::string_view::npos && StaysInside(name);
}

// Puts the number before the last extension: "newPic.png" with 1 becomes "newPic (1).png" and
// "a.tar.gz" becomes "a.tar (1).gz". A name with no dot, or only a leading one, gets it at the
// end: "noext (1)".
std::string NumberedName(std::string_view fileName, int n) {
  if (n == 0) return std::string(fileName);
  size_t dot = fileName.find_last_of('.');
  if (dot == 0 || dot == std::string_view::npos) return std::string(fileName) + " (" + std::to_string(n) + ")";
  return std::string(fileName.substr(0, dot)) + " (" + std::to_string(n) + ")" + std::string(fileName.substr(dot));
}

// Creates the file only if the name is free (O_EXCL), so no existing picture is ever replaced.
SaveResult StoreExclusive(const std::filesystem::path& album, std::string_view fileName,
                          std::span<const uint8_t> bytes) {
  for (int n = 0; n <= MAX_NAME_SUFFIX; ++n) {
    std::string name = NumberedName(fileName, n);
    std::filesystem::path file = album / name;
    // Testing the name and creating the file are one step, so no other process can take the name
    // in between. A link under that name also counts as taken.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
      // Only a taken name is worth another number. Other errors, such as a missing folder, would
      // most likely repeat for each of them.
      if (errno == EEXIST) continue;
      break;
    }
    size_t written = 0;
    while (written < bytes.size()) {
      // write may store fewer bytes than asked, so the loop goes on from where it stopped. An
      // error or no progress leaves written short, which the check below turns into a failure.
      ssize_t w = ::write(fd, bytes.data() + written, bytes.size() - written);
      if (w <= 0) break;
      written += static_cast<size_t>(w);
    }
    // Success also needs fsync, so a save is reported only once the system has accepted the bytes
    // for storage.
    bool ok = written == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
      // This call created the file, so removing the partial one cannot cost an earlier picture.
      std::filesystem::remove(file);
      break;
    }
    return {true, name};
  }
  return {false, ""};
}

// Takes the result by value, because the coroutine goes on after SaveImage has returned.
Task<SaveResult> CompleteNextFrame(SaveResult result) {
  co_await NextFrame();
  co_return result;
}

}  // namespace

bool Gallery::CanSelectMultipleMediaTypes() { return State().canSelectMultipleMediaTypes; }

MediaPermission Gallery::GetMixedMedia(MediaPickCallback callback, MediaType mediaTypes, std::string_view title) {
  MediaCall call;
  call.operation = "GetMixedMedia";
  call.title = std::string(title);
  // Recorded as the combined flags: IMAGE | VIDEO is 3.
  call.mediaTypes = static_cast<int>(mediaTypes);
  return State().script.Answer(std::move(call), std::move(callback));
}

// The file is not opened, and a bare "png" without a dot is OTHER.
MediaType Gallery::GetMediaTypeOfFile(std::string_view path) {
  std::string ext = LowerExtension(path);
  if (Contains(IMAGE_EXTENSIONS, ext)) return MediaType::IMAGE;
  if (Contains(VIDEO_EXTENSIONS, ext)) return MediaType::VIDEO;
  return MediaType::OTHER;
}

std::shared_ptr<Texture2D> Gallery::LoadImageAtPath(std::string_view path, int maxSize, bool readable, bool mipmaps) {
  std::error_code ec;
  std::filesystem::path file(path);
  // With the error code a missing file gives null below instead of an exception.
  auto size = std::filesystem::file_size(file, ec);
  // The size is checked before the buffer is allocated, so a huge file costs no memory.
  if (ec || size == 0 || size > MAX_IMAGE_FILE_BYTES) return nullptr;
  std::vector<uint8_t> bytes(size);
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) return nullptr;
  auto decoded = DecodeImage(bytes);
  if (!decoded) return nullptr;
  int width = decoded->width, height = decoded->height;
  int longer = std::max(width, height);
  // Pictures are only ever shrunk. A maxSize of 0 or less keeps the full size.
  if (maxSize > 0 && longer > maxSize) {
    // Both sides scale by maxSize / longer: 2048x1024 at 512 gives 512x256. The minimum of 1 keeps
    // thin pictures from vanishing: 4000x2 at 512 would round to a height of 0.
    width = std::max(1, static_cast<int>(std::lround(static_cast<double>(width) * maxSize / longer)));
    height = std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * maxSize / longer)));
  }
  auto texture = std::make_shared<Texture2D>(width, height, decoded->format, mipmaps);
  texture->name = file.stem().string();
  texture->SetPixels32(width == decoded->width && height == decoded->height ? decoded->pixels
                                                                           : Resample(*decoded, width, height));
  // Must follow SetPixels32, which refuses a texture that is already unreadable.
  texture->SetImportFlags(readable, false);
  return texture;
}

VideoProperties Gallery::GetVideoProperties(std::string_view path) {
  const auto& all = State().videoProperties;
  auto it = all.find(path);
  return it == all.end() ? VideoProperties{} : it->second;
}

// An ordinary function and not a coroutine: the file is written before it returns, so bytes and
// names need to live only for the call. Just the result waits for the next frame.
Task<SaveResult> Gallery::SaveImage(std::span<const uint8_t> bytes, std::string_view album, std::string_view fileName) {
  const GalleryState& state = State();
  SaveResult result;
  if (!IsPlainName(album) || !IsPlainName(fileName)) {
    Log::Error("Gallery: album and file name must be plain names");
  } else if (state.storageFolder.empty()) {
    Log::Error("Gallery: no storage folder is set");
  } else if (PassesALink(state.storageFolder, album)) {
    // Checked before any folder is created, since creating one through a link would already write
    // outside the storage folder.
    Log::Error("Gallery: the storage folder or album " + std::string(album) + " is a link; nothing is saved");
  } else {
    std::error_code ec;
    std::filesystem::path folder = state.storageFolder / std::string(album);
    // The error is not read here: without the folder, opening the file fails and the save ends as
    // not ok.
    std::filesystem::create_directories(folder, ec);
    result = StoreExclusive(folder, fileName, bytes);
    if (!result.ok) Log::Error("Gallery: cannot save " + std::string(fileName) + " in " + std::string(album));
  }
  // Refusals take this path too, so callers see the same timing for success and failure.
  return CompleteNextFrame(std::move(result));
}

MediaScript& Gallery::Script() { return State().script; }
void Gallery::SetCanSelectMultipleMediaTypes(bool can) { State().canSelectMultipleMediaTypes = can; }
void Gallery::SetVideoProperties(std::string path, VideoProperties properties) {
  State().videoProperties[std::move(path)] = properties;
}
void Gallery::SetStorageFolder(std::filesystem::path folder) { State().storageFolder = std::move(folder); }
const std::filesystem::path& Gallery::StorageFolder() { return State().storageFolder; }

}  // namespace engine
