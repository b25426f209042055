/*
 * Copies photos and videos into a folder tree under the app's data path and reads them back. Both
 * upload calls gather the bytes in memory and start the RunUpload coroutine, which writes a slice
 * per frame to a ".part" file, renames it to its final name and reports through callbacks. Fetch
 * returns a task instead and does its file work on a later frame. Resolve decides for uploads and
 * fetches alike which storage paths are accepted.
 */
#include "platform/cloud/MediaStore.h"

#include <fstream>
#include <sstream>

#include "platform/cloud/Cloud.h"
#include "platform/cloud/CloudRuntime.h"
#include "platform/core/device/Application.h"
#include "platform/core/files/PathInside.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/tasks/TaskCompletionSource.h"
#include "platform/core/tasks/Waits.h"

namespace engine::cloud {
namespace {

CloudError InvalidPath(const std::string& path) {
  return CloudError(CloudErrorCode::INVALID_ARGUMENT, "Invalid storage path \"" + path + "\"");
}

void End(const MediaStore::OnEnd& onEnd, const std::optional<CloudError>& error) {
  if (onEnd) Guard([&] { onEnd(error); }, "media store end");
}

// Moves bytes to target over frames, reporting progress each frame, then renames into place.
Task<> RunUpload(std::string bytes, std::string path, MediaStore::Progress progress, MediaStore::OnEnd onEnd) {
  // The outcome is settled before the first wait, so injections changed during the upload do not
  // affect it. The parameters are taken by value because the coroutine outlives the call that
  // started it.
  detail::Outcome outcome = detail::Decide(CloudOperation::MEDIA_UPLOAD, path);
  std::optional<std::filesystem::path> target = MediaStore::Resolve(path);
  int delayMs = detail::DelayMs(CloudOperation::MEDIA_UPLOAD);
  for (int i = 0; i < detail::DelayFrames(CloudOperation::MEDIA_UPLOAD); ++i) co_await NextFrame();
  if (delayMs > 0) co_await Delay(delayMs, DelayType::UNSCALED_DELTA_TIME);
  // Waits a frame even without an injected delay, so callbacks do not run inside the caller's own
  // upload call.
  co_await NextFrame();
  if (!target) {
    End(onEnd, InvalidPath(path));
    co_return;
  }
  // A cancelled outcome ends here too, with the error it carries, because OnEnd has no separate
  // signal for cancelling.
  if (outcome.kind != detail::Outcome::Kind::OK) {
    End(onEnd, outcome.error);
    co_return;
  }
  std::error_code ec;
  // The error code is not examined here: if the folder could not be made, opening the file below
  // fails and reports it.
  std::filesystem::create_directories(target->parent_path(), ec);
  // "a/b.jpg" is written as "a/b.jpg.part" in the same folder, which keeps the rename within one
  // file system. Resolve refuses such names, so a partial file cannot be fetched.
  std::filesystem::path partial = target->string() + ".part";
  std::ofstream out(partial, std::ios::binary | std::ios::trunc);
  if (!out) {
    End(onEnd, CloudError(CloudErrorCode::UNAVAILABLE, "Cannot write " + path));
    co_return;
  }
  size_t written = 0;
  // With 262144 bytes per frame, an upload of 600000 bytes takes three rounds, ending at 262144,
  // 524288 and 600000, and reports about 0.44, 0.87 and 1. The test at the end lets an empty
  // upload run one round and report 1 without dividing by zero.
  do {
    if (written > 0) co_await NextFrame();
    size_t n = std::min(MediaStore::BYTES_PER_FRAME, bytes.size() - written);
    out.write(bytes.data() + written, static_cast<std::streamsize>(n));
    written += n;
    float p = bytes.empty() ? 1.0f : static_cast<float>(written) / static_cast<float>(bytes.size());
    if (progress) Guard([&] { progress(p); }, "media store progress");
  } while (written < bytes.size());
  // Closing flushes what is still buffered, which has to happen before the file takes its final
  // name.
  out.close();
  std::filesystem::rename(partial, *target, ec);
  if (!out || ec) {
    std::filesystem::remove(partial, ec);
    End(onEnd, CloudError(CloudErrorCode::UNAVAILABLE, "Cannot store " + path));
    co_return;
  }
  End(onEnd, std::nullopt);
}

bool IsPhoto(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  // Makes "A.JPG" count as a photo; the cast is needed because tolower is undefined for negative
  // char values.
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".jpg" || ext == ".jpeg" || ext == ".png";
}

}  // namespace

std::filesystem::path MediaStore::root() { return std::filesystem::path(Application::persistentDataPath()) / "media"; }

// Inside the media folder, and no segment ending in ".part" (the name an upload is written under
// until it is complete).
std::optional<std::filesystem::path> MediaStore::Resolve(const std::string& path) {
  // The first test covers the last segment, the second the folders before it: "x.part/a.jpg" is
  // refused, "x.party/a.jpg" is not.
  if (path.ends_with(".part") || path.find(".part/") != std::string::npos) return std::nullopt;
  if (!StaysInside(path) || PassesALink(root(), path)) return std::nullopt;
  return JoinInside(root(), path);
}

void MediaStore::UploadPhoto(std::vector<uint8_t> jpegBytes, const std::string& path, Progress progress, OnEnd onEnd) {
  // Nobody awaits the task, so onEnd is the caller's only news of the result.
  RunUpload(std::string(jpegBytes.begin(), jpegBytes.end()), path, std::move(progress), std::move(onEnd)).Forget();
}

void MediaStore::UploadVideo(const std::filesystem::path& localFile, const std::string& path, Progress progress,
                             OnEnd onEnd) {
  std::ifstream in(localFile, std::ios::binary);
  if (!in) {
    // Reported on a later frame like every other end.
    MainThread::Post([onEnd, localFile] {
      End(onEnd, CloudError(CloudErrorCode::NOT_FOUND, "No video at " + localFile.string()));
    });
    return;
  }
  std::ostringstream bytes;
  // The whole video is read before the call returns, so the local file is not needed afterwards.
  bytes << in.rdbuf();
  RunUpload(bytes.str(), path, std::move(progress), std::move(onEnd)).Forget();
}

Task<MediaItem> MediaStore::Fetch(const std::string& path) {
  TaskCompletionSource<MediaItem> tcs;
  // The path is resolved now but the file is looked for at completion, so an upload that finishes
  // in between is found.
  std::optional<std::filesystem::path> file = Resolve(path);
  std::optional<CloudError> error;
  if (!file) error = InvalidPath(path);
  detail::Schedule(
      CloudOperation::MEDIA_FETCH, path,
      [tcs, file, path](const detail::Outcome& outcome) {
        detail::Settle(tcs, outcome, [&] {
          // A refused path arrives as a forced failure, for which Settle skips this work, so file
          // holds a value here.
          if (!std::filesystem::is_regular_file(*file))
            throw CloudError(CloudErrorCode::NOT_FOUND, "No media at \"" + path + "\"");
          MediaItem item;
          if (!IsPhoto(*file)) {
            // This is the stored file itself, not a copy; a later upload to the same path replaces
            // it.
            item.localVideoPath = file->string();
            return item;
          }
          std::ifstream in(*file, std::ios::binary);
          std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
          auto texture = std::make_shared<Texture2D>(2, 2);
          if (!texture->LoadImage(bytes)) throw CloudError(CloudErrorCode::INVALID_ARGUMENT, "Unreadable photo at \"" + path + "\"");
          item.texture = texture;
          return item;
        });
      },
      error);
  return tcs.Task();
}

}  // namespace engine::cloud
