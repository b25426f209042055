#include "platform/device/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"

namespace engine {
namespace {

constexpr const char* URL = "https://cdn.example/ko/theory.mp4";

class VideoPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    Loop::Reset();
    VideoPlayer::SetClipLength(URL, 2.0);
    player = GameObject::Create("VideoPlayer")->AddComponent<VideoPlayer>();
    player->loopPointReached.AddListener([this](VideoPlayer* p) {
      ++ends;
      endedAt = p->time();
    });
  }
  void TearDown() override { Loop::Reset(); }
  static void Frames(int n) { Loop::RunFrames(n, 1.0 / 60); }
  VideoPlayer* player = nullptr;
  int ends = 0;
  double endedAt = -1;
};

TEST_F(VideoPlayerTest, PreparesOnALaterFrameWithFrameZeroShown) {
  player->SetUrl(URL);
  player->Prepare();
  EXPECT_FALSE(player->isPrepared());
  EXPECT_EQ(player->texture(), nullptr);
  ASSERT_TRUE(Loop::RunUntil([&] { return player->isPrepared(); }, 3));
  ASSERT_NE(player->texture(), nullptr);
  EXPECT_DOUBLE_EQ(player->length(), 2.0);
  EXPECT_DOUBLE_EQ(player->time(), 0);
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(VideoPlayerTest, PlayPauseAndRewindFollowUnscaledTime) {
  player->SetUrl(URL);
  player->Prepare();
  Frames(2);
  Time::SetTimeScale(0);
  player->Play();
  Frames(30);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_NEAR(player->time(), 0.5, 1e-4);
  player->Pause();
  EXPECT_TRUE(player->isPaused());
  EXPECT_FALSE(player->isPlaying());
  Frames(30);
  EXPECT_NEAR(player->time(), 0.5, 1e-4);
  player->SetTime(0);
  player->Play();
  EXPECT_FALSE(player->isPaused());
  Frames(6);
  EXPECT_NEAR(player->time(), 0.1, 1e-4);
  player->SetTime(99);
  EXPECT_DOUBLE_EQ(player->time(), 2.0);
}

TEST_F(VideoPlayerTest, EndFiresOnceAtTheLengthAndStops) {
  player->SetUrl(URL);
  player->Play();  // prepares first, then plays
  ASSERT_TRUE(Loop::RunUntil([&] { return ends > 0; }, 200));
  EXPECT_EQ(ends, 1);
  EXPECT_DOUBLE_EQ(endedAt, 2.0);
  EXPECT_FALSE(player->isPlaying());
  Frames(60);
  EXPECT_EQ(ends, 1);
  player->Play();  // again from the start
  EXPECT_DOUBLE_EQ(player->time(), 0);
  ASSERT_TRUE(Loop::RunUntil([&] { return ends == 2; }, 200));
}

TEST_F(VideoPlayerTest, ThumbnailIsPlayThenPauseAtZero) {
  player->SetUrl(URL);
  player->SetTime(0);
  player->Play();
  player->Pause();
  Frames(10);
  EXPECT_TRUE(player->isPrepared());
  EXPECT_FALSE(player->isPlaying());
  EXPECT_DOUBLE_EQ(player->time(), 0);
}

TEST_F(VideoPlayerTest, UnknownUrlNeverPreparesAndSaysSo) {
  LogCapture log;
  player->SetUrl("file:///missing.mp4");
  player->Play();
  Frames(5);
  EXPECT_FALSE(player->isPrepared());
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(log.Contains("VideoPlayer: cannot open \"file:///missing.mp4\""));
  EXPECT_EQ(log.Count(LogLevel::ERROR), 1u);
}

TEST_F(VideoPlayerTest, NewUrlDropsThePreparedClip) {
  player->SetUrl(URL);
  player->Prepare();
  Frames(2);
  player->SetUrl("https://cdn.example/en/theory.mp4");
  EXPECT_FALSE(player->isPrepared());
  EXPECT_EQ(player->texture(), nullptr);
}

}  // namespace
}  // namespace engine
