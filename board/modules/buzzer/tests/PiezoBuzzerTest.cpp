// The piezo buzzer on the virtual clock: the audible range, timed stops and which tone they silence,
// and the resting state after a reset.
#include "board/modules/buzzer/PiezoBuzzer.h"

#include <gtest/gtest.h>

#include <memory>

#include "board/core/Arduino.h"
#include "board/core/BoardFailure.h"
#include "board/core/BoardModelBuilder.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"

namespace Simulation {
namespace {

// Plays tones on a buzzer wired to pin 8 of a small board, some through the board and some
// directly, and moves time only by ticking frames. A delayed stop can thus be placed exactly: a
// test counts frames to just before it, looks, then ticks once more. Playback is judged by
// Sounding, frequency by pitch, since a buzzer at pitch 0 still counts as playing.
constexpr float FRAME = 0.03f;  // 30 ms frames: a 500 ms stop lands on frame 17 (510 ms)

class Buzzers : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
    model = std::make_unique<BoardModelBuilder>("Board");
    buzzer = model->AddModule<PiezoBuzzer>("Buzzer");
    model->WireDigital(8, buzzer->gameObject()).Build();
    board = model->arduino();
    board->Initialize();
  }
  void TearDown() override { engine::Loop::Reset(); }

  static void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::Loop::Tick(FRAME);
  }
  // The buzzer's own flag and the source's real state must agree; neither says whether the pitch
  // is audible.
  bool Sounding() const { return buzzer->IsOn() && buzzer->AudioSource()->isPlaying(); }

  std::unique_ptr<BoardModelBuilder> model;
  PiezoBuzzer* buzzer = nullptr;
  Arduino* board = nullptr;
};

TEST_F(Buzzers, FindsItsSourceAndPlaysTheLoopingToneClip) {
  engine::AudioSource* source = buzzer->AudioSource();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->gameObject(), buzzer->gameObject());
  EXPECT_FLOAT_EQ(source->clip()->toneFrequency, 1000);
  EXPECT_FLOAT_EQ(source->volume, 0.5f) << "the board's initialisation reset it";
  board->Tone(8, 440).Forget();
  EXPECT_TRUE(source->loop);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(Buzzers, PitchFollowsTheAudibleRange) {
  struct Case {
    int hz;
    float pitch;
  };
  // Both ends of the range are tried with their neighbours outside it. The cases share one buzzer,
  // so each also starts from the state the last one left.
  for (Case c : {Case{130, 0}, Case{131, 0.131f}, Case{440, 0.44f}, Case{1047, 1.047f}, Case{1048, 0}, Case{-5, 0},
                 Case{2000, 0}}) {
    SCOPED_TRACE(c.hz);
    buzzer->Tone(c.hz).Forget();
    EXPECT_FLOAT_EQ(buzzer->pitch(), c.pitch);
    EXPECT_TRUE(buzzer->IsOn()) << "playing, if only at pitch 0";
    // Has to be the last check: for a frequency out of range this call itself turns the buzzer
    // off, and IsOn would then be false.
    EXPECT_FLOAT_EQ(buzzer->ConvertHzValue(c.hz), c.pitch);
  }
}

TEST_F(Buzzers, ATimedStopLandsOnTheFirstFrameAtOrAfterItsDuration) {
  board->Tone(8, 440, 500).Forget();
  EXPECT_FLOAT_EQ(buzzer->pitch(), 0.44f);
  Frames(16);  // 480 ms
  EXPECT_TRUE(Sounding());
  Frames(1);  // 510 ms
  EXPECT_FALSE(Sounding());
  EXPECT_FLOAT_EQ(buzzer->pitch(), 0);
  EXPECT_FLOAT_EQ(buzzer->volume(), 0.5f);
}

TEST_F(Buzzers, ALaterTimedToneOverridesTheEarlierStop) {
  buzzer->Tone(440, 1000).Forget();
  Frames(7);  // 210 ms
  buzzer->Tone(880, 300).Forget();
  EXPECT_FLOAT_EQ(buzzer->pitch(), 0.88f);
  Frames(9);  // 270 ms after the second tone
  EXPECT_TRUE(Sounding());
  Frames(1);  // 300 ms
  EXPECT_FALSE(Sounding());
  // An untimed tone takes no number, so the counter stays at 2 while the first tone's stop carries
  // 1.
  buzzer->Tone(660).Forget();
  // 7 + 9 + 1 + 30 = 47 frames, 1410 ms after the first tone.
  Frames(30);  // past the first tone's 1000 ms: its stop does nothing
  EXPECT_TRUE(Sounding());
  EXPECT_FLOAT_EQ(buzzer->pitch(), 0.66f);
}

TEST_F(Buzzers, AnUntimedToneIsSilencedByAnEarlierPendingStop) {
  buzzer->Tone(440, 600).Forget();
  Frames(3);
  // The counter stays at 1, the number the pending stop carries, so that stop still applies to
  // this tone.
  buzzer->Tone(880).Forget();
  // 3 + 16 = 19 frames since the timed tone, one short of its 600 ms.
  Frames(16);  // 570 ms
  EXPECT_TRUE(Sounding());
  EXPECT_FLOAT_EQ(buzzer->pitch(), 0.88f);
  Frames(1);  // 600 ms
  EXPECT_FALSE(Sounding());
}

TEST_F(Buzzers, ADurationOfZeroOrLessPlaysUntilNoTone) {
  for (int duration : {0, -100}) {
    SCOPED_TRACE(duration);
    buzzer->Tone(440, 300).Forget();
    buzzer->Tone(523, duration).Forget();  // also overrides the pending 300 ms stop
    // 40 frames are 1200 ms, well past the 300 ms stop, which would have silenced the buzzer had
    // the second tone not taken a newer number.
    Frames(40);
    EXPECT_TRUE(Sounding());
    EXPECT_FLOAT_EQ(buzzer->pitch(), 0.523f);
    board->NoTone(8).Forget();
    EXPECT_FALSE(Sounding());
  }
}

TEST_F(Buzzers, ResetAndNoToneRestTheBuzzer) {
  buzzer->Tone(440, 100).Forget();
  // Moved away from the idle value, so that the 0.5 read below can only come from the reset.
  buzzer->AudioSource()->volume = 1;
  board->Stop(false);
  EXPECT_FALSE(buzzer->IsOn());
  EXPECT_FALSE(buzzer->AudioSource()->isPlaying());
  EXPECT_FLOAT_EQ(buzzer->volume(), 0.5f);
  EXPECT_FLOAT_EQ(buzzer->pitch(), 0);
  // Stopping does not change the counter, so the 100 ms stop still matches and turns off a buzzer
  // that is already off.
  Frames(10);  // the pending stop finds it off
  EXPECT_FALSE(buzzer->IsOn());
  buzzer->NoTone().Forget();
  EXPECT_FLOAT_EQ(buzzer->volume(), 0.5f);
}

TEST_F(Buzzers, RaisesTheEventOncePerChangeOfWhatIsHeard) {
  int raised = 0;
  buzzer->onChanged.AddListener([&] { ++raised; });
  buzzer->Tone(440).Forget();
  buzzer->Tone(440).Forget();  // nothing changes
  buzzer->Tone(2000).Forget();  // silent: off, then on again at pitch 0 (one change)
  buzzer->NoTone().Forget();
  buzzer->NoTone().Forget();
  // Silence to 440 Hz, 440 Hz to pitch 0, and playing to stopped; the two repeated calls leave
  // flag, pitch and volume as they were.
  EXPECT_EQ(raised, 3);
}

TEST_F(Buzzers, PinReadsAndWritesFail) {
  board->PinMode(8, Arduino::PIN_MODE::OUTPUT);
  EXPECT_THROW(board->DigitalWrite(8, 1), BoardFailure);
  EXPECT_THROW(buzzer->DigitalRead(), BoardFailure);
}

TEST_F(Buzzers, APendingStopOutlivesADestroyedBuzzerHarmlessly) {
  buzzer->Tone(440, 100).Forget();
  engine::Object::Destroy(buzzer->gameObject());
  // The stop falls due at 100 ms, after the object is gone; the test passes by getting through
  // these 300 ms without a crash.
  Frames(10);
  SUCCEED();
}

}  // namespace
}  // namespace Simulation
