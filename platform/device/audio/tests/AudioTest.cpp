/*
 * Drives an AudioSource frame by frame and checks its position, its voices and the recorded calls.
 * Each test gets a fresh source on an object named SFXPlayer after a Loop reset, sets a clip, and
 * advances time through Frames. The expected numbers all follow from frames ÷ 60 × |pitch|.
 */
#include "platform/device/audio/Audio.h"

#include <gtest/gtest.h>

#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"

namespace engine {
namespace {

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Loop::Reset();
    source = GameObject::Create("SFXPlayer")->AddComponent<AudioSource>();
  }
  void TearDown() override { Loop::Reset(); }
  // Sixty frames make one second of unscaled time.
  static void Frames(int n) { Loop::RunFrames(n, 1.0 / 60); }
  AudioSource* source = nullptr;
  std::shared_ptr<AudioClip> second = std::make_shared<AudioClip>("click", 1.0f);
};

TEST_F(AudioTest, PitchTwoHalvesAOneSecondClipEvenWhenTimeIsPaused) {
  Time::SetTimeScale(0);
  source->SetClip(second);
  source->pitch = 2;
  source->Play();
  // 29 frames at pitch 2 reach 0.967 s of the one-second clip; the 30th reaches 1 s and ends it.
  Frames(29);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 29.0 / 60 * 2, 1e-4);
  Frames(1);  // 0.5 s of unscaled time
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0);
}

TEST_F(AudioTest, NegativePitchPlaysAtItsMagnitudeAndLoopsNeverEnd) {
  source->SetClip(second);
  source->pitch = -4;
  source->loop = true;
  source->Play();
  // Two seconds at four times the speed pass through the clip eight times.
  Frames(120);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_LT(source->time(), 1.0f);
  source->loop = false;
  // 15 frames × 4 ÷ 60 is one full clip length, so the clip ends wherever the loop had left its
  // position.
  Frames(15);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, LoopStartsOverAtZeroWhenItsEndIsReached) {
  source->SetClip(second);
  source->loop = true;
  source->Play();
  Loop::RunFrames(10, 0.1);  // ten steps of 0.1 s sum to a hair below 1 s
  EXPECT_TRUE(source->isPlaying());
  // A value near 1 here would mean that the end was missed; the next three steps then count from
  // 0.
  EXPECT_NEAR(source->time(), 0, 1e-6);
  Loop::RunFrames(3, 0.1);
  EXPECT_NEAR(source->time(), 0.3, 1e-6);
}

TEST_F(AudioTest, OneShotsOverlapAndLeaveTheClipAlone) {
  auto effect = std::make_shared<AudioClip>("pop", 0.25f);
  source->SetClip(second);
  source->PlayOneShot(effect, 0.5f);
  source->PlayOneShot(effect);
  EXPECT_EQ(source->voiceCount(), 2);
  EXPECT_EQ(source->clip(), second);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_EQ(source->voiceCount(), 3);
  // Both one-shots end while the clip stands at 0.25 s of 1 s, which leaves one voice.
  Frames(15);  // the one-shots end at 0.25 s
  EXPECT_EQ(source->voiceCount(), 1);
  const auto& calls = AudioRecorder::Calls();
  // Two one-shots and one Play; SetClip adds no entry.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].operation, "PlayOneShot");
  EXPECT_EQ(calls[0].clip, "pop");
  EXPECT_FLOAT_EQ(calls[0].volumeScale, 0.5f);
  EXPECT_EQ(calls[0].source, "SFXPlayer");
  EXPECT_EQ(calls[2].operation, "Play");
}

TEST_F(AudioTest, PauseKeepsTimeStopRewindsAndSettingsPersist) {
  auto* filter = source->gameObject()->AddComponent<AudioHighPassFilter>();
  filter->cutoffFrequency = 10;
  source->SetClip(std::make_shared<AudioClip>("bgm", 60.0f));
  source->volume = 0.3f;
  source->mute = true;
  source->Play();
  Frames(30);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  Frames(30);
  // The 30 paused frames add nothing to the 0.5 s played before them.
  EXPECT_NEAR(source->time(), 0.5, 1e-4);
  source->Play();  // resumes after a pause
  Frames(30);
  EXPECT_NEAR(source->time(), 1.0, 1e-4);
  source->Play();  // restarts while playing
  EXPECT_FLOAT_EQ(source->time(), 0);
  // Moves the position to 0.1 s, so that the rewind done by Stop can be seen.
  Frames(6);
  source->Stop();
  EXPECT_FLOAT_EQ(source->time(), 0);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->volume, 0.3f);
  EXPECT_TRUE(source->mute);
  EXPECT_FLOAT_EQ(filter->cutoffFrequency, 10);
}

TEST_F(AudioTest, RecorderListsCallsWithTheirFrames) {
  source->SetClip(second);
  Frames(2);
  source->Play();
  Frames(1);
  source->Pause();
  source->UnPause();
  source->Stop();
  const auto& calls = AudioRecorder::Calls();
  ASSERT_EQ(calls.size(), 4u);
  std::vector<std::string> ops;
  for (const auto& c : calls) ops.push_back(c.operation);
  EXPECT_EQ(ops, (std::vector<std::string>{"Play", "Pause", "UnPause", "Stop"}));
  // The frame count starts at 0 after the reset: Play comes after two frames, and the other three
  // calls share frame 3.
  EXPECT_EQ(calls[0].frame, 2);
  EXPECT_EQ(calls[1].frame, 3);
}

TEST_F(AudioTest, PlayWithoutClipAndOutOfRangeTimeAreHarmless) {
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  source->SetClip(second);
  source->SetTime(5);
  // Clamped to the clip's length of 1 s.
  EXPECT_FLOAT_EQ(source->time(), 1);
  source->SetTime(-1);
  EXPECT_FLOAT_EQ(source->time(), 0);
  source->PlayOneShot(nullptr);
  EXPECT_EQ(source->voiceCount(), 0);
}

TEST_F(AudioTest, ToneIsAOneSecondClipOfItsFrequency) {
  auto tone = AudioClip::CreateTone(1000, true);
  EXPECT_FLOAT_EQ(tone->length(), 1);
  EXPECT_FLOAT_EQ(tone->toneFrequency, 1000);
  source->SetClip(tone);
  source->loop = true;
  source->pitch = 0.44f;
  source->Play();
  // Five seconds at pitch 0.44 cover 2.2 s of clip, so the tone has started over twice and still
  // sounds.
  Frames(300);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakePlaysWhenEnabledAndDisablingStops) {
  source->SetClip(second);
  // The source had no clip when it was created, so playOnAwake had nothing to start. Switching it
  // off and on runs OnEnable again, now with a clip.
  source->SetEnabled(false);
  source->SetEnabled(true);
  EXPECT_TRUE(source->isPlaying());
  // Deactivating the object disables its source, and OnDisable stops the clip.
  source->gameObject()->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace engine
