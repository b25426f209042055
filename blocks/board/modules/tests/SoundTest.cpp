// The sound views: the buzzer's gating and timed notes, the MP3 module's files, volume and timed stop.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "blocks/board/tests/BlocksFixture.h"

namespace KIVO::testing {
namespace {

using State = Enum::CIRCUIT_STATE;

// Loads the buzzer and MP3 views from their templates, calls them as the blocks do and reads the
// outcome from the audio player each view exposes. The views let a sound start or change only
// while their circuit item is in an assembled state, so SetState moves that state in the middle of
// a test to reach the gated paths. Timed sounds return a task that advances only while the test
// runs the engine loop, so those tests call, check at once, run some milliseconds and check again.
class SoundTest : public BlocksTest {};

void SetState(Module* view, State state) { view->GetComponent<CircuitItem>()->currentCircuitState = state; }

TEST_F(SoundTest, TheBuzzerSoundsWhileAssembledAndOffModuleSilencesItRegardless) {
  auto* buzzer = LoadView<Buzzer>("Buzzer");
  buzzer->DigitalWrite(true);
  EXPECT_TRUE(buzzer->IsOn());
  EXPECT_TRUE(buzzer->Player()->isPlaying());
  EXPECT_TRUE(buzzer->Player()->loop);
  // The analog value switches the sound by being zero or not: 0 silences the buzzer, while -5
  // below sounds it although it is negative.
  buzzer->AnalogWrite(0);
  EXPECT_FALSE(buzzer->Player()->isPlaying());
  buzzer->AnalogWrite(-5);
  EXPECT_TRUE(buzzer->Player()->isPlaying());
  SetState(buzzer, State::NOT_ASSEMBLED);
  buzzer->DigitalWrite(false);  // gated: still sounding
  EXPECT_TRUE(buzzer->Player()->isPlaying());
  // OffModule skips the gate that has just ignored DigitalWrite(false), so a part taken off the
  // circuit can still be silenced.
  buzzer->OffModule();
  EXPECT_FALSE(buzzer->Player()->isPlaying());
  buzzer->DigitalWrite(true);
  buzzer->AnalogWrite(200);
  // The view is still NOT_ASSEMBLED, so the two writes above changed nothing and the note stays
  // silent. Its task still ends after its 64 ms, so whoever awaits the melody goes on.
  auto melody = buzzer->PlayToneAsync(440, 64);
  EXPECT_FALSE(buzzer->Player()->isPlaying());
  engine::Loop::RunFor(100);
  EXPECT_TRUE(melody.IsCompleted());
  EXPECT_FALSE(buzzer->Player()->isPlaying());
}

TEST_F(SoundTest, ANoteSoundsForItsBeatAtItsPitchAndOneArrivingMeanwhileKeepsThePitch) {
  auto* buzzer = LoadView<Buzzer>("Buzzer");
  auto note = buzzer->PlayToneAsync(440, 256);
  EXPECT_TRUE(buzzer->Player()->isPlaying());
  // The pitch is the frequency over 1000: 440 gives 0.44.
  EXPECT_FLOAT_EQ(buzzer->Player()->pitch, 0.44f);
  EXPECT_EQ(buzzer->beat, 256);
  engine::Loop::RunFor(200);
  EXPECT_TRUE(buzzer->Player()->isPlaying());
  // This arrives 200 ms into a 256 ms note. It does not retune the player: the pitch stays 0.44
  // instead of going to 0.88.
  auto second = buzzer->PlayToneAsync(880, 128);
  EXPECT_FLOAT_EQ(buzzer->Player()->pitch, 0.44f);
  // Now at 280 ms: past the first note's end at 256, before the second's at 328. The first has
  // stopped the shared player while the second task is still waiting.
  engine::Loop::RunFor(80);
  EXPECT_TRUE(note.IsCompleted());
  EXPECT_FALSE(buzzer->Player()->isPlaying());  // the first note ended the sound
  engine::Loop::RunFor(100);
  EXPECT_TRUE(second.IsCompleted());
  EXPECT_FLOAT_EQ(Buzzer::GetPitch(262), 0.262f);
  EXPECT_FLOAT_EQ(Buzzer::GetSecond(1500), 1.5f);
}

TEST_F(SoundTest, ANoteOfADestroyedBuzzerEndsWithoutTouchingIt) {
  auto* buzzer = LoadView<Buzzer>("Buzzer");
  auto note = buzzer->PlayToneAsync(440, 100);
  // The note is still pending here, so its wait runs out during the next 200 ms with the view
  // already gone.
  engine::Object::Destroy(buzzer->gameObject());
  engine::Loop::RunFor(200);
  EXPECT_TRUE(note.IsCompleted());
}

TEST_F(SoundTest, Mp3FilesAreBoundedAndPlayWhileAssembled) {
  auto* mp3 = LoadView<MP3>("MP3");
  engine::AudioSource* player = mp3->Player();
  EXPECT_FALSE(player->loop);
  EXPECT_FALSE(player->playOnAwake);
  // The valid files are 0 to 2; -1 and 3 are the nearest values outside on either side.
  for (int outside : {-1, 3, 100}) mp3->PlayInfinite(outside);
  EXPECT_FALSE(player->isPlaying());
  mp3->PlayInfinite(2);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->clip()->name, "mp3_2");
  mp3->OffModule();
  EXPECT_FALSE(player->isPlaying());
  // INACTIVE gates the module just as NOT_ASSEMBLED does, even for a valid file.
  SetState(mp3, State::INACTIVE);
  mp3->PlayInfinite(0);
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(SoundTest, Mp3VolumeIsTheBlockValueOverThirty) {
  auto* mp3 = LoadView<MP3>("MP3");
  const std::vector<std::pair<int, float>> cases = {{15, 0.5f}, {30, 1}, {0, 0}, {3, 0.1f}};
  for (const auto& [volume, expected] : cases) {
    mp3->SetVolume(volume);
    EXPECT_FLOAT_EQ(mp3->Player()->volume, expected) << volume;
  }
}

TEST_F(SoundTest, ATimedPlayStopsAfterItsLengthEvenWhenItDidNotPlay) {
  auto* mp3 = LoadView<MP3>("MP3");
  auto play = mp3->PlayDurationAsync(1, 0.5f);
  EXPECT_TRUE(mp3->Player()->isPlaying());
  EXPECT_FLOAT_EQ(mp3->second, 0.5f);
  // 450 ms is just short of the 500 ms length; the 100 ms that follow take it past the end.
  engine::Loop::RunFor(450);
  EXPECT_FALSE(play.IsCompleted());
  EXPECT_TRUE(mp3->Player()->isPlaying());
  engine::Loop::RunFor(100);
  EXPECT_TRUE(play.IsCompleted());
  EXPECT_FALSE(mp3->Player()->isPlaying());

  SetState(mp3, State::NOT_ASSEMBLED);
  // A gated play makes no sound but still waits its 0.2 s, so a program keeps the same timing with
  // the part off the circuit.
  auto silent = mp3->PlayDurationAsync(0, 0.2f);
  EXPECT_FALSE(mp3->Player()->isPlaying());
  EXPECT_FALSE(silent.IsCompleted());
  engine::Loop::RunFor(250);
  EXPECT_TRUE(silent.IsCompleted());
}

TEST_F(SoundTest, ATimedPlayOfABadFileOrLengthNeverHoldsTheBlock) {
  auto* mp3 = LoadView<MP3>("MP3");
  for (int file : {-1, 3}) {
    auto play = mp3->PlayDurationAsync(file, 10);
    // No loop time has passed since the call, so a bad file ends the task at once instead of
    // waiting out the 10 seconds.
    EXPECT_TRUE(play.IsCompleted()) << file;
    EXPECT_FALSE(mp3->Player()->isPlaying());
  }
  // NaN needs its own case because every ordered comparison with it is false, so a plain range
  // check can let it through.
  const std::vector<float> lengths = {-1, std::numeric_limits<float>::quiet_NaN(),
                                      std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  for (float length : lengths) {
    SCOPED_TRACE(length);
    auto play = mp3->PlayDurationAsync(0, length);
    engine::Loop::RunFrames(2);
    EXPECT_TRUE(play.IsCompleted());
    EXPECT_FALSE(mp3->Player()->isPlaying());
  }
  // 1e30 s saturates to the longest whole-millisecond wait instead of overflowing.
  auto longest = mp3->PlayDurationAsync(0, 1e30f);
  engine::Loop::RunFor(1000);
  EXPECT_FALSE(longest.IsCompleted());
  EXPECT_TRUE(mp3->Player()->isPlaying());
}

TEST_F(SoundTest, TheRunnerFormsAreDeclaredButNotYetPlayed) {
  // The capture must exist before the two calls, because the warnings they log are the only trace
  // they leave.
  engine::LogCapture log;
  auto* mp3 = LoadView<MP3>("MP3");
  auto* buzzer = LoadView<Buzzer>("Buzzer");
  mp3->Play(0, 1);
  buzzer->PlayTone(440, 100);
  EXPECT_FALSE(mp3->Player()->isPlaying());
  EXPECT_FALSE(buzzer->IsOn());
  EXPECT_EQ(log.Count(engine::LogLevel::WARNING), 2u);
}

}  // namespace
}  // namespace KIVO::testing
