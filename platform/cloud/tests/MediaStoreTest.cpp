/*
 * Runs photo and video uploads and fetches against a media folder inside the test's own directory.
 * An upload reports through two callbacks, progress and end, which the tests collect in a Run
 * while ticking the loop; a fetch returns a task. Checks on the files on disk then show what was
 * written, including after refused paths, linked folders and injected failures.
 */
#include "platform/cloud/MediaStore.h"

#include <fstream>

#include "platform/cloud/tests/CloudTestSupport.h"
#include "platform/core/device/Application.h"

namespace engine::cloud {
namespace {

// Adds a data path and callback recorders to the cloud fixture.
class MediaStoreTest : public CloudTest {
 protected:
  // The base set-up must run first: it chooses and clears dir, which then becomes the persistent
  // data path, so uploads land in dir/media.
  void SetUp() override {
    CloudTest::SetUp();
    Application::SetPersistentDataPath(dir.string());
  }

  // What one upload reported. The callbacks hold a reference to it, so it has to outlive the
  // upload; an ended run without an error succeeded.
  struct Run {
    std::vector<float> progress;
    bool ended = false;
    std::optional<CloudError> error;
  };
  MediaStore::Progress Track(Run& run) {
    return [&run](float p) { run.progress.push_back(p); };
  }
  MediaStore::OnEnd End(Run& run) {
    return [&run](const std::optional<CloudError>& e) {
      run.ended = true;
      run.error = e;
    };
  }
};

// A real image that can be decoded again. The 12 pixels must match the 4 by 3 size.
std::vector<uint8_t> SmallJpeg() {
  Texture2D t(4, 3, TextureFormat::RGB24);
  std::vector<Color32> pixels(12, Color32{200, 10, 10, 255});
  t.SetPixels32(pixels);
  return t.EncodeToJPG();
}

TEST_F(MediaStoreTest, PhotoUploadReportsProgressPerFrameAndFetchDecodesIt) {
  Run run;
  // Two full frames' worth plus 10 bytes, so the upload takes three steps and the last one carries
  // only the remainder.
  std::vector<uint8_t> big(MediaStore::BYTES_PER_FRAME * 2 + 10, 7);
  MediaStore::UploadPhoto(big, "notes/uid1/big.bin", Track(run), End(run));
  EXPECT_TRUE(run.progress.empty());
  ASSERT_TRUE(Loop::RunUntil([&] { return run.ended; }, 10));
  ASSERT_EQ(run.progress.size(), 3u) << "one step per frame";
  EXPECT_LT(run.progress[0], run.progress[1]);
  EXPECT_FLOAT_EQ(run.progress.back(), 1.0f);
  EXPECT_FALSE(run.error.has_value());
  EXPECT_EQ(std::filesystem::file_size(dir / "media/notes/uid1/big.bin"), big.size());

  Run photo;
  // The progress callback is optional, but the end callback is still needed to know when to stop
  // ticking.
  MediaStore::UploadPhoto(SmallJpeg(), "notes/uid1/unit.jpg", nullptr, End(photo));
  ASSERT_TRUE(Loop::RunUntil([&] { return photo.ended; }, 5));
  MediaItem item = Finish(MediaStore::Fetch("notes/uid1/unit.jpg")).Result();
  ASSERT_TRUE(item.texture);
  EXPECT_EQ(item.texture->width(), 4);
  EXPECT_EQ(item.texture->height(), 3);
}

TEST_F(MediaStoreTest, VideoIsCopiedAndFetchedAsALocalPath) {
  std::filesystem::create_directories(dir / "camera");
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // the upload reads it.
  std::ofstream(dir / "camera/clip.mp4", std::ios::binary) << "video-bytes";
  Run run;
  MediaStore::UploadVideo(dir / "camera/clip.mp4", "notes/uid1/clip.mp4", Track(run), End(run));
  ASSERT_TRUE(Loop::RunUntil([&] { return run.ended; }, 5));
  EXPECT_FALSE(run.error.has_value());
  MediaItem item = Finish(MediaStore::Fetch("notes/uid1/clip.mp4")).Result();
  // A video comes back as a path to the stored copy, with no texture.
  EXPECT_FALSE(item.texture);
  EXPECT_EQ(item.localVideoPath, (dir / "media/notes/uid1/clip.mp4").string());

  Run missing;
  MediaStore::UploadVideo(dir / "camera/none.mp4", "notes/x.mp4", nullptr, End(missing));
  // Even a source that doesn't exist is reported on a later frame, not from inside the call.
  EXPECT_FALSE(missing.ended);
  ASSERT_TRUE(Loop::RunUntil([&] { return missing.ended; }, 3));
  EXPECT_EQ(missing.error->code, CloudErrorCode::NOT_FOUND);
}

TEST_F(MediaStoreTest, PathsThatCouldLeaveTheFolderFail) {
  // Covers empty, parent, doubled-slash, dot and absolute paths. The embedded zero needs the
  // explicit length 3, or the string would end after the a.
  for (const std::string& path : std::vector<std::string>{"", "../escape.jpg", "notes//a.jpg", "notes/./a.jpg", "a/..", std::string("a\0b", 3), "/abs.jpg"}) {
    SCOPED_TRACE(path);
    Run run;
    MediaStore::UploadPhoto({1, 2, 3}, path, nullptr, End(run));
    ASSERT_TRUE(Loop::RunUntil([&] { return run.ended; }, 3));
    ASSERT_TRUE(run.error.has_value());
    EXPECT_EQ(run.error->code, CloudErrorCode::INVALID_ARGUMENT);
    EXPECT_TRUE(Finish(MediaStore::Fetch(path)).IsFaulted());
  }
  // From dir/media the path ../escape.jpg would land exactly here.
  EXPECT_FALSE(std::filesystem::exists(dir / "escape.jpg"));
}

// Tries a link one level down first, then a link in place of the media folder itself.
TEST_F(MediaStoreTest, ALinkedMediaFolderOrSubfolderIsRefused) {
  const std::filesystem::path outside = dir / "outside";
  std::filesystem::create_directories(outside);
  std::filesystem::create_directories(dir / "media");
  std::filesystem::create_symlink(outside, dir / "media" / "notes");
  Run inner;
  MediaStore::UploadPhoto(SmallJpeg(), "notes/a.jpg", nullptr, End(inner));
  ASSERT_TRUE(Loop::RunUntil([&] { return inner.ended; }, 3));
  ASSERT_TRUE(inner.error.has_value());
  // remove_all deletes the link and does not follow it, so the outside folder remains for the
  // second half and the final check covers both uploads.
  std::filesystem::remove_all(dir / "media");
  std::filesystem::create_symlink(outside, dir / "media");
  Run whole;
  MediaStore::UploadPhoto(SmallJpeg(), "b.jpg", nullptr, End(whole));
  ASSERT_TRUE(Loop::RunUntil([&] { return whole.ended; }, 3));
  ASSERT_TRUE(whole.error.has_value());
  EXPECT_TRUE(std::filesystem::is_empty(outside)) << "nothing written through a link";
}

TEST_F(MediaStoreTest, InjectedFailureKeepsTheOldFile) {
  Run first;
  MediaStore::UploadPhoto({1, 2, 3}, "notes/a.bin", nullptr, End(first));
  ASSERT_TRUE(Loop::RunUntil([&] { return first.ended; }, 3));
  Cloud::InjectFailure(CloudOperation::MEDIA_UPLOAD, "notes/*", CloudError(14, "offline"));
  Run failed;
  // Four bytes against the three already stored, so the file size alone tells which version is on
  // disk.
  MediaStore::UploadPhoto({9, 9, 9, 9}, "notes/a.bin", Track(failed), End(failed));
  ASSERT_TRUE(Loop::RunUntil([&] { return failed.ended; }, 3));
  EXPECT_EQ(failed.error->code, 14);
  // The injected failure strikes before the first progress step.
  EXPECT_TRUE(failed.progress.empty());
  EXPECT_EQ(std::filesystem::file_size(dir / "media/notes/a.bin"), 3u);
  EXPECT_TRUE(Finish(MediaStore::Fetch("notes/missing.jpg")).IsFaulted());
}

TEST_F(MediaStoreTest, InjectedDelaysHoldTheUploadBack) {
  struct Case {
    const char* name;
    int frames, ms;
    // For the second case, 49 frames make 980 ms of the 1000 ms.
    int framesBefore;  // 20 ms frames that must pass with the upload still out
  } cases[] = {{"frames", 4, 0, 4}, {"milliseconds", 0, 1000, 49}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Injections are shared state, so without this the first case's delay could carry over into
    // the second.
    Cloud::ClearInjections();
    Cloud::InjectDelayFrames(CloudOperation::MEDIA_UPLOAD, c.frames);
    Cloud::InjectDelayMs(CloudOperation::MEDIA_UPLOAD, c.ms);
    Run run;
    MediaStore::UploadPhoto({1, 2, 3}, std::string("notes/") + c.name + ".bin", nullptr, End(run));
    Loop::RunFrames(c.framesBefore, 0.02);
    EXPECT_FALSE(run.ended);
    ASSERT_TRUE(Loop::RunUntil([&] { return run.ended; }, 5, 0.02));
    EXPECT_FALSE(run.error.has_value());
  }
}

}  // namespace
}  // namespace engine::cloud
