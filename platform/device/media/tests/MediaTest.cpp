/*
 * Runs the scripted camera and gallery through the real frame loop, with files in a temporary
 * folder. Picker tests queue a reply, make the call, then run frames and look at what a recording
 * callback saw and when. Image tests write encoded pictures to disk and load them back through the
 * gallery. Save tests wait for the task and then look at the folder itself, because a refused save
 * must also leave no file behind. Loop resets separate the tests and drop the scripts and the
 * storage folder.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"
#include "platform/device/image/Texture2D.h"
#include "platform/device/media/DeviceCamera.h"
#include "platform/device/media/Gallery.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class MediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    // Comes before SetStorageFolder, because the reset would clear the folder again.
    Loop::Reset();
    std::string pattern = (fs::temp_directory_path() / "kivo-media-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, so it needs the string's own writable
    // buffer.
    dir = mkdtemp(pattern.data());
    // This folder does not exist yet; the first save creates it.
    Gallery::SetStorageFolder(dir / "gallery");
  }
  void TearDown() override {
    // The loop is reset before its files go, so no task left over from the test runs on without
    // them.
    Loop::Reset();
    fs::remove_all(dir);
  }
  void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  static std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path dir;
};

// Records what a picker callback received. The callback holds a pointer to this object, so it must
// outlive the frames in which a reply can arrive. A frame of -1 means that nothing came.
struct Picked {
  int calls = 0;
  std::optional<std::string> path;
  int frame = -1;
  bool onMainThread = false;
  MediaPickCallback Callback() {
    return [this](std::optional<std::string> p) {
      ++calls;
      path = std::move(p);
      frame = Time::frameCount();
      onMainThread = Loop::IsMainThread() && Loop::IsTicking();
    };
  }
};

TEST_F(MediaTest, RefusalComesBackAtOnceWithoutCallback) {
  // Camera and gallery have separate queues, so each call meets its own refusal.
  DeviceCamera::Script().Queue(MediaReply::Denied());
  Gallery::Script().Queue(MediaReply::ShouldAsk());
  Picked camera, gallery;
  EXPECT_EQ(DeviceCamera::TakePicture(camera.Callback(), 512), MediaPermission::DENIED);
  EXPECT_EQ(Gallery::GetMixedMedia(gallery.Callback(), MediaType::IMAGE | MediaType::VIDEO, "t"),
            MediaPermission::SHOULD_ASK);
  // Gives a stray callback several frames in which to show itself.
  Loop::RunFrames(5);
  EXPECT_EQ(camera.calls, 0);
  EXPECT_EQ(gallery.calls, 0);
}

TEST_F(MediaTest, QueuedPathArrivesOnALaterFrameOnTheMainThread) {
  DeviceCamera::Script().Queue(MediaReply::Path("/photos/a.jpg"));
  // Replies are taken in the order they were queued: the photo gets the first, the video this one
  // with its delay of 3 frames.
  DeviceCamera::Script().Queue(MediaReply::Path("/videos/b.mp4", 3));
  Picked photo, video;
  Loop::Tick(0.016);
  // The frame of the calls is the base for both arrivals: one frame later for the photo, three for
  // the video.
  int calledAt = Time::frameCount();
  EXPECT_EQ(DeviceCamera::TakePicture(photo.Callback(), 512), MediaPermission::GRANTED);
  EXPECT_EQ(DeviceCamera::RecordVideo(video.Callback()), MediaPermission::GRANTED);
  // Even a reply that is ready must not reach the callback during the call.
  EXPECT_EQ(photo.calls, 0);
  ASSERT_TRUE(Loop::RunUntil([&] { return photo.calls && video.calls; }, 10));
  EXPECT_EQ(photo.path, "/photos/a.jpg");
  EXPECT_EQ(photo.frame, calledAt + 1);
  EXPECT_TRUE(photo.onMainThread);
  EXPECT_EQ(video.path, "/videos/b.mp4");
  EXPECT_EQ(video.frame, calledAt + 3);
  // Further frames show that the callback runs once and not on each frame.
  Loop::RunFrames(3);
  EXPECT_EQ(photo.calls, 1);

  const auto& calls = DeviceCamera::Script().Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].operation, "TakePicture");
  EXPECT_EQ(calls[0].maxSize, 512);
  EXPECT_EQ(calls[0].frame, calledAt);
  EXPECT_EQ(calls[1].operation, "RecordVideo");
}

TEST_F(MediaTest, CancelAndAnEmptyScriptGiveNone) {
  Gallery::Script().Queue(MediaReply::Cancel());
  Picked first, second;
  EXPECT_EQ(Gallery::GetMixedMedia(first.Callback(), MediaType::IMAGE | MediaType::VIDEO, "Select an image or video"),
            MediaPermission::GRANTED);
  // The queue is empty by now and the script is not holding, so this call gets the default cancel.
  // The permission is still GRANTED, as cancelling is not a refusal.
  EXPECT_EQ(Gallery::GetMixedMedia(second.Callback(), MediaType::IMAGE), MediaPermission::GRANTED);
  Loop::RunFrames(2);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(first.path, std::nullopt);
  EXPECT_EQ(second.calls, 1);
  EXPECT_EQ(second.path, std::nullopt);
  EXPECT_EQ(Gallery::Script().Calls()[0].title, "Select an image or video");
  // IMAGE is 1 and VIDEO is 2, so the combined flags are 3.
  EXPECT_EQ(Gallery::Script().Calls()[0].mediaTypes, 3);
}

TEST_F(MediaTest, ResetDropsRepliesInFlight) {
  DeviceCamera::Script().Queue(MediaReply::Path("/p.jpg", 2));
  Picked picked;
  DeviceCamera::TakePicture(picked.Callback());
  // The reply is due in two frames, so the reset falls while it is waiting. The four frames after
  // it run past the due time.
  Loop::Reset();
  Loop::RunFrames(4);
  EXPECT_EQ(picked.calls, 0);
  EXPECT_TRUE(DeviceCamera::Script().Calls().empty());
}

TEST_F(MediaTest, MediaTypeComesFromTheExtension) {
  // Covers upper case, dots in folder names, a name without a dot and an empty path.
  const std::pair<const char*, MediaType> cases[] = {
      {"/a/b/photo.JPG", MediaType::IMAGE}, {"x.png", MediaType::IMAGE},      {"x.jpeg", MediaType::IMAGE},
      {"clip.mp4", MediaType::VIDEO},       {"/d.v/clip.MOV", MediaType::VIDEO}, {"notes.txt", MediaType::OTHER},
      {"/dir.png/file", MediaType::OTHER},  {"", MediaType::OTHER},          {"png", MediaType::OTHER},
  };
  for (const auto& [path, type] : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Gallery::GetMediaTypeOfFile(path), type);
  }
}

TEST_F(MediaTest, LoadImageAtPathDownscalesToMaxSize) {
  // One flat colour, so averaging while shrinking must give back exactly the same values.
  std::vector<Color32> pixels(2048 * 1024, Color32{10, 200, 30, 255});
  Texture2D big(2048, 1024);
  ASSERT_TRUE(big.SetPixels32(pixels));
  WriteFile(dir / "big.png", big.EncodeToPNG());
  WriteFile(dir / "big.jpg", big.EncodeToJPG());

  auto small = Gallery::LoadImageAtPath((dir / "big.png").string(), 512);
  ASSERT_NE(small, nullptr);
  // The longer side drops from 2048 to 512, a quarter, so 1024 becomes 256.
  EXPECT_EQ(small->width(), 512);
  EXPECT_EQ(small->height(), 256);
  EXPECT_TRUE(small->isReadable());
  // A pixel away from the edge: index 1000 is column 488 of row 1.
  EXPECT_EQ(small->GetPixels32()[1000], (Color32{10, 200, 30, 255}));

  auto fromJpeg = Gallery::LoadImageAtPath((dir / "big.jpg").string(), 512, false);
  ASSERT_NE(fromJpeg, nullptr);
  EXPECT_EQ(fromJpeg->width(), 512);
  // The format of the file survives the downscale, and so does the request for an unreadable
  // texture.
  EXPECT_EQ(fromJpeg->format(), TextureFormat::RGB24);
  EXPECT_FALSE(fromJpeg->isReadable());

  // Without a maxSize the picture keeps its full size.
  auto full = Gallery::LoadImageAtPath((dir / "big.png").string());
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->width(), 2048);
}

TEST_F(MediaTest, BrokenFilesGiveNone) {
  Texture2D picture(32, 32);
  auto jpg = picture.EncodeToJPG();
  jpg.resize(jpg.size() / 2);
  WriteFile(dir / "cut.jpg", jpg);
  WriteFile(dir / "empty.png", {});
  WriteFile(dir / "text.png", {'n', 'o', 'p', 'e'});
  // The last name is empty, which makes the path the temporary folder itself and not a file.
  for (const char* name : {"cut.jpg", "empty.png", "text.png", "missing.png", ""}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Gallery::LoadImageAtPath((dir / name).string(), 512), nullptr);
  }
}

TEST_F(MediaTest, VideoPropertiesAreWhatWasSet) {
  Gallery::SetVideoProperties("/v/clip.mp4", {90, 1920, 1080, 5000});
  auto p = Gallery::GetVideoProperties("/v/clip.mp4");
  EXPECT_FLOAT_EQ(p.rotation, 90);
  EXPECT_EQ(p.width, 1920);
  EXPECT_EQ(p.duration, 5000);
  // A path that was never set gives zeros, not the values of another clip.
  EXPECT_EQ(Gallery::GetVideoProperties("/v/other.mp4").width, 0);
}

TEST_F(MediaTest, SavingTheSameNameTwiceStoresTwoFiles) {
  // The contents differ, so the check at the end would show a second save that replaced the first.
  const std::vector<uint8_t> first = {1, 2, 3}, second = {4, 5};
  auto a = Gallery::SaveImage(first, "ScreenShots", "newPic.png");
  auto b = Gallery::SaveImage(second, "ScreenShots", "newPic.png");
  auto c = Gallery::SaveImage(second, "ScreenShots", "noext");
  // The second save without an extension: the number goes at the end of the name.
  auto d = Gallery::SaveImage(second, "ScreenShots", "noext");
  // The file is already on disk here; only the result waits for the next frame.
  EXPECT_FALSE(a.IsCompleted());
  ASSERT_TRUE(Loop::RunUntil([&] { return a.IsCompleted() && b.IsCompleted() && d.IsCompleted(); }, 3));
  EXPECT_TRUE(a.Result().ok);
  EXPECT_EQ(a.Result().storedName, "newPic.png");
  EXPECT_TRUE(b.Result().ok);
  EXPECT_EQ(b.Result().storedName, "newPic (1).png");
  EXPECT_EQ(d.Result().storedName, "noext (1)");
  fs::path album = dir / "gallery" / "ScreenShots";
  // The octal escapes stand for the bytes 1, 2 and 3 of the first save.
  EXPECT_EQ(ReadFile(album / "newPic.png"), std::string("\1\2\3"));
  EXPECT_EQ(ReadFile(album / "newPic (1).png"), std::string("\4\5"));
}

TEST_F(MediaTest, SaveRefusesNamesThatAreNotPlain) {
  // The absolute album matters because joining an absolute path to a folder replaces the folder:
  // the result would be /etc, outside the storage folder.
  const std::pair<const char*, const char*> cases[] = {
      {"ScreenShots", "../escape.png"}, {"ScreenShots", "a/b.png"}, {"..", "x.png"},   {"ScreenShots", ".."},
      {"", "x.png"},                    {"ScreenShots", ""},        {"a/../..", "x.png"}, {"/etc", "x.png"},
  };
  LogCapture log;
  for (const auto& [album, name] : cases) {
    SCOPED_TRACE(std::string(album) + " | " + name);
    // The byte vector lives only until the end of this statement, which is enough because
    // SaveImage uses it before returning.
    auto save = Gallery::SaveImage(std::vector<uint8_t>{1}, album, name);
    ASSERT_TRUE(Loop::RunUntil([&] { return save.IsCompleted(); }, 3));
    EXPECT_FALSE(save.Result().ok);
    EXPECT_EQ(save.Result().storedName, "");
  }
  // One error per case: no refusal is silent and none is logged twice.
  EXPECT_EQ(log.Count(LogLevel::ERROR), std::size(cases));
  EXPECT_FALSE(fs::exists(dir / "escape.png"));
  // An empty album would have put the file straight into the storage folder.
  EXPECT_FALSE(fs::exists(dir / "gallery" / "x.png"));
}

TEST_F(MediaTest, SaveRefusesALinkedStorageFolderOrAlbum) {
  const fs::path outside = dir / "outside";
  fs::create_directories(outside);
  fs::create_directories(dir / "gallery");
  // First case: the storage folder is real but the album in it is a link.
  fs::create_symlink(outside, dir / "gallery" / "ScreenShots");
  auto album = Gallery::SaveImage(std::vector<uint8_t>{1}, "ScreenShots", "a.png");
  fs::create_symlink(outside, dir / "linked");
  // Second case: the storage folder itself is the link, and the album does not exist yet.
  Gallery::SetStorageFolder(dir / "linked");
  auto folder = Gallery::SaveImage(std::vector<uint8_t>{1}, "Other", "b.png");
  ASSERT_TRUE(Loop::RunUntil([&] { return album.IsCompleted() && folder.IsCompleted(); }, 3));
  EXPECT_FALSE(album.Result().ok);
  EXPECT_FALSE(folder.Result().ok);
  // Also shows that no "Other" folder was created through the link before the refusal.
  EXPECT_TRUE(fs::is_empty(outside)) << "nothing written through a link";
}

TEST_F(MediaTest, SaveWithoutStorageFolderFails) {
  // Undoes the fixture's set-up. Joined to an empty path, the album would be relative to the
  // working directory, so the save has to fail instead.
  Gallery::SetStorageFolder({});
  auto save = Gallery::SaveImage(std::vector<uint8_t>{1}, "ScreenShots", "newPic.png");
  ASSERT_TRUE(Loop::RunUntil([&] { return save.IsCompleted(); }, 3));
  EXPECT_FALSE(save.Result().ok);
}

}  // namespace
}  // namespace engine
