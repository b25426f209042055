/*
 * Tests the audio manager at three levels: against a scratch assets folder, against the containers
 * the app ships, and after a real start-up. The fixture writes small clips and containers with a
 * catalogue that lists them, then points the asset store at the folder. Loads advance only as the
 * tests tick the loop, so a test drives each load to its end before it reads the tables. What was
 * played is read from the audio recorder and the channels, and warnings from the log capture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>
#include <unistd.h>

#include "app/audio/AudioManager.h"
#include "app/resources/ResourceManager.h"
#include "app/startup/TitleScene.h"
#include "fmt/format.h"
#include "platform/assets/Assets.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/device/prefs/Prefs.h"

namespace KIVO {
namespace {

namespace fs = std::filesystem;
using BGM = AudioManager::BGM_TYPE;
using SFX = AudioManager::UI_SFX_TYPE;
using Contents = AudioManager::Contents;

// A scratch assets folder: clips named after their address, and containers for the UI set, the game
// set, the learning-course set, and a making-contents set that maps UI_CLICK_BACK a second time.
class Audio : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    engine::Loop::Reset();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test name keep runs going on at the same time out of each other's
    // folders.
    dir = fs::path(::testing::TempDir()) / ("kivo_audio_" + std::to_string(::getpid())) / info->name();
    fs::remove_all(dir);
    std::string entries;
    // Every clip lasts 1 s, which the timing tests rely on. The address has no extension, so
    // "Clips/main" is listed with the file "Clips/main.json".
    for (const char* clip : {"main", "click", "back", "game_bgm", "walk", "course_bgm", "course_tap", "making_bgm",
                             "other_back", "confetti"}) {
      Write(std::string("Clips/") + clip + ".json", std::string(R"({"length": 1})"));
      entries += std::string(R"({"address": "Clips/)") + clip + R"(", "type": "AudioClip", "file": "Clips/)" + clip +
                 ".json\"},\n";
    }
    // Keys and values pair up by position: here music 1 is "main", effect 0 is "click" and effect
    // 2 is "back". The sets below use other types, except that the making-contents set maps effect
    // 2 again.
    Container("asset_audioClip_ui", "[1]", R"(["Clips/main"])", "[0, 2]", R"(["Clips/click", "Clips/back"])");
    Container("asset_audioClip_game", "[2]", R"(["Clips/game_bgm"])", "[6]", R"(["Clips/walk"])");
    Container("asset_audioClip_learningCourse", "[6]", R"(["Clips/course_bgm"])", "[3]", R"(["Clips/course_tap"])");
    Container("asset_audioClip_makingContents", "[4]", R"(["Clips/making_bgm"])", "[2, 17]",
              R"(["Clips/other_back", "Clips/confetti"])");
    for (const char* c : {"ui", "game", "learningCourse", "makingContents"})
      entries += std::string(R"({"address": "Sound/asset_audioClip_)") + c +
                 R"(", "type": "AudioContainer", "file": "Sound/)" + c + ".json\"},\n";
    // Drops the comma and line break after the last entry, since JSON allows no trailing comma.
    entries.resize(entries.size() - 2);
    Write("catalogue.json", "{\"assets\": [" + entries + "]}");
    // Comes last, once the catalogue and the files it names are written.
    engine::Assets::SetRoot(dir);
  }
  void TearDown() override {
    engine::Loop::Reset();
    fs::remove_all(dir);
  }

  void Write(const std::string& relative, const std::string& content) {
    fs::create_directories((dir / relative).parent_path());
    std::ofstream(dir / relative) << content;
  }
  // Takes the four lists as ready JSON text. The file name is the part after the prefix, so
  // "asset_audioClip_ui" is written to "Sound/ui.json", the path the catalogue gives for that
  // address.
  void Container(const std::string& name, const std::string& bgmKeys, const std::string& bgmValues,
                 const std::string& sfxKeys, const std::string& sfxValues) {
    std::string file = name.substr(std::string("asset_audioClip_").size());
    Write("Sound/" + file + ".json", R"({"bgmClip": {"keys": )" + bgmKeys + R"(, "values": )" + bgmValues +
                                         R"(}, "sfxClip": {"keys": )" + sfxKeys + R"(, "values": )" + sfxValues + "}}");
  }

  // May be called repeatedly in a test, as Initialize acts only once per manager.
  static AudioManager& Manager() {
    AudioManager* manager = AudioManager::Instance();
    manager->Initialize();
    return *manager;
  }
  // Ticks until the task ends, for at most 120 frames, or 2 s of loop time. A failed ASSERT leaves
  // only this function, so the calling test goes on after it.
  static void Run(engine::Task<> task, int frames = 120) {
    for (int i = 0; i < frames && !task.IsCompleted(); ++i) engine::Loop::Tick(1.0 / 60);
    ASSERT_TRUE(task.IsCompleted());
    ASSERT_FALSE(task.IsFaulted());
  }
  // Flattens both tables into one map from text such as "bgm 1" or "sfx 2" to the clip's name, so
  // one comparison catches missing, wrong and surplus entries alike. It needs every entry to hold
  // a clip.
  static std::map<std::string, std::string> Tables(const AudioManager& m) {
    std::map<std::string, std::string> out;
    for (const auto& [type, clip] : m.BgmContainers) out["bgm " + std::to_string(static_cast<int>(type))] = clip->name;
    for (const auto& [type, clip] : m.SfxContainers) out["sfx " + std::to_string(static_cast<int>(type))] = clip->name;
    return out;
  }

  fs::path dir;
  engine::LogCapture log;
};

TEST_F(Audio, TheStoredMuteTextMutesOnlyWhenItIsExactlyTrue) {
  struct Case {
    const char* stored;  // null: nothing stored
    bool muted;
  };
  for (const Case& c : {Case{"True", true}, Case{"true", false}, Case{"x", false}, Case{"False", false},
                        Case{nullptr, false}}) {
    SCOPED_TRACE(c.stored ? c.stored : "absent");
    // Initialize reads the stored text once per manager, so each case needs a fresh manager, and
    // the text has to be stored before Manager() is called.
    engine::Loop::Reset();
    if (c.stored) {
      engine::Prefs::SetString("SfxMute", c.stored);
      engine::Prefs::SetString("BgmMute", c.stored);
    }
    AudioManager& manager = Manager();
    EXPECT_EQ(manager.IsSfxMuted(), c.muted);
    EXPECT_EQ(manager.IsBgmMuted(), c.muted);
  }
}

TEST_F(Audio, TheTogglesSetTheChannelsAndStoreTheirText) {
  AudioManager& manager = Manager();
  // The two channels get opposite values, so a mix-up of channels or keys would show.
  manager.ToggleMuteSfx(true);
  manager.ToggleMuteBgm(false);
  EXPECT_TRUE(manager.IsSfxMuted());
  EXPECT_FALSE(manager.IsBgmMuted());
  EXPECT_EQ(engine::Prefs::GetString("SfxMute"), "True");
  EXPECT_EQ(engine::Prefs::GetString("BgmMute"), "False");
}

TEST_F(Audio, InitializeMakesTheTwoChannelsOnceUnderTheManager) {
  AudioManager& manager = Manager();
  // Manager() has already initialised it; this second call must leave two children and two sources
  // in all.
  manager.Initialize();
  engine::Transform* root = manager.transform();
  ASSERT_EQ(root->childCount(), 2);
  EXPECT_EQ(root->GetChild(0)->gameObject()->name, "SFXPlayer");
  EXPECT_EQ(root->GetChild(1)->gameObject()->name, "BGMPlayer");
  EXPECT_EQ(manager.sfxAudioSource->gameObject(), root->GetChild(0)->gameObject());
  EXPECT_NE(root->GetChild(0)->gameObject()->GetComponent<engine::AudioHighPassFilter>(), nullptr);
  EXPECT_FLOAT_EQ(manager.sfxAudioSource->volume, 0.8f);
  EXPECT_FALSE(manager.sfxAudioSource->loop);
  EXPECT_FLOAT_EQ(manager.bgmAudioSource->volume, 0.3f);
  EXPECT_TRUE(manager.bgmAudioSource->loop);
  EXPECT_EQ(engine::GameObject::FindObjectsOfType<engine::AudioSource>().size(), 2u);
}

TEST_F(Audio, LoadClipsKeepsTheUISetAndOnlyTheLastContentSet) {
  AudioManager& manager = Manager();
  Run(manager.LoadClips(Contents::LEARNING_COURSE));
  EXPECT_EQ(Tables(manager), (std::map<std::string, std::string>{
                                 {"bgm 1", "main"}, {"bgm 6", "course_bgm"}, {"sfx 0", "click"}, {"sfx 2", "back"},
                                 {"sfx 3", "course_tap"}}));
  // The course entries, music 6 and effect 3, have to go while the UI entries stay.
  Run(manager.LoadClips(Contents::GAME));
  EXPECT_EQ(Tables(manager), (std::map<std::string, std::string>{
                                 {"bgm 1", "main"}, {"bgm 2", "game_bgm"}, {"sfx 0", "click"}, {"sfx 2", "back"},
                                 {"sfx 6", "walk"}}));
  ASSERT_NE(manager.elseClips, nullptr);
  Run(manager.LoadClips(Contents::UI));
  EXPECT_EQ(manager.elseClips, nullptr);
  // The three UI entries: music 1 and effects 0 and 2.
  EXPECT_EQ(Tables(manager).size(), 3u);
  // An empty log also shows that the tables are cleared before each refill; otherwise the UI types
  // would be reported as mapped again.
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Audio, ASoundTypeMappedTwiceKeepsTheFirstClipAndTheRestStillLoads) {
  AudioManager& manager = Manager();
  Run(manager.LoadClips(Contents::MAKINIG_CONTENTS));
  auto tables = Tables(manager);
  // The UI set is loaded first, so its "back" wins over "other_back". Effect 17 comes after the
  // duplicate in table order, so finding it proves that the loop went on.
  EXPECT_EQ(tables["sfx 2"], "back");
  EXPECT_EQ(tables["sfx 17"], "confetti");
  EXPECT_EQ(tables["bgm 4"], "making_bgm");
  EXPECT_TRUE(log.Contains("Audio container Sound/asset_audioClip_makingContents maps sound type 2 again"));
}

TEST_F(Audio, OverlappingLoadsGiveTheTablesOfTwoInSequence) {
  AudioManager& manager = Manager();
  // The same two loads, one after the other, give the expected tables for the overlapping pair
  // below.
  Run(manager.LoadClips(Contents::GAME));
  Run(manager.LoadClips(Contents::LEARNING_COURSE));
  auto sequential = Tables(manager);

  engine::Loop::Reset();
  engine::Assets::SetRoot(dir);
  AudioManager& again = Manager();
  engine::Task<> first = again.LoadClips(Contents::GAME);
  engine::Task<> second = again.LoadClips(Contents::LEARNING_COURSE);
  // Only the second task is driven and checked for its end. As it waits for the first, the first
  // must be complete by then too.
  Run(second);
  EXPECT_TRUE(first.IsCompleted());
  EXPECT_EQ(Tables(again), sequential);
}

TEST_F(Audio, PlaySfxPlaysOnceAtTheDefaultCutoffAndNoneChangesNothing) {
  AudioManager& manager = Manager();
  Run(manager.LoadClips(Contents::UI));
  // A value no play in this test uses, so an untouched cutoff can be told from one set to the
  // default 10.
  manager.sfxHighPassFilter->cutoffFrequency = 5000;
  engine::AudioRecorder::Clear();
  manager.PlaySfx(SFX::NONE);
  EXPECT_FLOAT_EQ(manager.sfxHighPassFilter->cutoffFrequency, 5000);
  EXPECT_TRUE(engine::AudioRecorder::Calls().empty());

  manager.PlaySfx(SFX::UI_CLICK_DEFAULT);
  manager.PlaySfx(SFX::UI_CLICK_DEFAULT);  // overlapping plays are allowed
  EXPECT_FLOAT_EQ(manager.sfxHighPassFilter->cutoffFrequency, 10);
  EXPECT_EQ(manager.sfxAudioSource->voiceCount(), 2);
  manager.PlaySfx(SFX::UI_CLICK_BACK, 250);
  EXPECT_FLOAT_EQ(manager.sfxHighPassFilter->cutoffFrequency, 250);
  // Two default clicks and one "back"; the play of NONE left no call, so index 2 is the "back"
  // play.
  ASSERT_EQ(engine::AudioRecorder::Calls().size(), 3u);
  EXPECT_EQ(engine::AudioRecorder::Calls()[2].source, "SFXPlayer");
  EXPECT_EQ(engine::AudioRecorder::Calls()[2].operation, "PlayOneShot");
  EXPECT_EQ(engine::AudioRecorder::Calls()[2].clip, "back");
  EXPECT_FALSE(manager.sfxAudioSource->isPlaying());  // one-shots are not the channel's clip
}

TEST_F(Audio, ATypeWithoutAClipPlaysNothingAndStopsTheMusicWithALogLine) {
  AudioManager& manager = Manager();
  Run(manager.LoadClips(Contents::UI));
  manager.ChangeBgm(BGM::MAIN);
  EXPECT_TRUE(manager.IsBgmPlaying());
  manager.sfxHighPassFilter->cutoffFrequency = 5000;
  engine::AudioRecorder::Clear();
  // The UI set has no clip for effect 12 and, further down, none for music 3. Both are logged, but
  // only the music request changes something: it stops the channel and is still recorded as the
  // current type.
  manager.PlaySfx(SFX::GAME_HAMBURGER_FAIL);
  EXPECT_TRUE(engine::AudioRecorder::Calls().empty());
  EXPECT_FLOAT_EQ(manager.sfxHighPassFilter->cutoffFrequency, 5000);
  manager.ChangeBgm(BGM::MAKER_SPACE);
  EXPECT_FALSE(manager.IsBgmPlaying());
  EXPECT_EQ(manager.currentBgmType, BGM::MAKER_SPACE);
  EXPECT_TRUE(log.Contains("No clip for sound type 12"));
  EXPECT_TRUE(log.Contains("No music for type 3"));
}

TEST_F(Audio, ChangeBgmRestartsMusicAndPauseAndPlayResume) {
  AudioManager& manager = Manager();
  Run(manager.LoadClips(Contents::GAME));
  manager.ChangeBgm(BGM::GAME);
  // At 60 frames a second this is about 0.5 s, inside the 1 s clip, so the position has not
  // wrapped round when it is compared with 0.4.
  engine::Loop::RunFrames(30);
  EXPECT_GT(manager.bgmAudioSource->time(), 0.4f);
  // Asking for the type that is already playing starts it again from 0.
  manager.ChangeBgm(BGM::GAME);
  EXPECT_FLOAT_EQ(manager.bgmAudioSource->time(), 0);
  EXPECT_TRUE(manager.IsBgmPlaying());
  EXPECT_EQ(manager.bgmAudioSource->clip()->name, "game_bgm");
  // Moves the position off 0, so that resuming can be told from starting over.
  engine::Loop::RunFrames(6);
  manager.PauseBgm();
  float pausedAt = manager.bgmAudioSource->time();
  EXPECT_FALSE(manager.IsBgmPlaying());
  // Frames that pass during the pause must not move the position.
  engine::Loop::RunFrames(6);
  manager.PlayBgm();
  EXPECT_TRUE(manager.IsBgmPlaying());
  EXPECT_FLOAT_EQ(manager.bgmAudioSource->time(), pausedAt);
  manager.SetBgmVolume(0.5f);
  manager.SetSfxVolume(0.25f);
  EXPECT_FLOAT_EQ(manager.bgmAudioSource->volume, 0.5f);
  EXPECT_FLOAT_EQ(manager.sfxAudioSource->volume, 0.25f);
}

TEST_F(Audio, AnEffectLoopRunsUntilStopped) {
  AudioManager& manager = Manager();
  Run(manager.LoadClips(Contents::UI));
  manager.PlaySfxLoop(SFX::UI_CLICK_BACK);
  engine::Loop::RunFrames(150);  // 2.5 s of a 1 s clip
  // Without the loop flag the clip would have ended after 1 s.
  EXPECT_TRUE(manager.sfxAudioSource->isPlaying());
  manager.StopSfxLoop();
  EXPECT_FALSE(manager.sfxAudioSource->isPlaying());
  EXPECT_FALSE(manager.sfxAudioSource->loop);
}

TEST_F(Audio, AFailingClipEndsLoadClipsWithTheClipsBeforeItKept) {
  // The catalogue still lists the clip, so the load finds the entry and fails on the file. Music
  // is loaded before effects and each table in key order, so "main" and "click" are in place when
  // "back" fails.
  fs::remove(dir / "Clips/back.json");
  AudioManager& manager = Manager();
  engine::Task<> load = manager.LoadClips(Contents::UI);
  // Run would not do here, because it asserts that the task did not fail.
  for (int i = 0; i < 60 && !load.IsCompleted(); ++i) engine::Loop::Tick(1.0 / 60);
  EXPECT_TRUE(load.IsFaulted());
  EXPECT_TRUE(log.Contains("Asset load failed. : Clips/back"));
  EXPECT_EQ(Tables(manager), (std::map<std::string, std::string>{{"bgm 1", "main"}, {"sfx 0", "click"}}));
}

// The stored containers use these numbers as keys, so renumbering a type would silently give it
// another sound's clip.
TEST(AudioEnums, KeepTheirNumbers) {
  EXPECT_EQ(static_cast<int>(SFX::UI_CLICK_DEFAULT), 0);
  EXPECT_EQ(static_cast<int>(SFX::NONE), 1);
  EXPECT_EQ(static_cast<int>(SFX::MAKING_CONTENTS_CONFETTI), 17);
  EXPECT_EQ(static_cast<int>(BGM::LEARNING_COURSE), 6);
  EXPECT_EQ(static_cast<int>(Contents::LEARNING_COURSE), 3);
  EXPECT_EQ(std::string(AudioManager::ContainerAddress(Contents::MAKINIG_CONTENTS)),
            "Sound/asset_audioClip_makingContents");
  EXPECT_EQ(std::string(AudioManager::ContainerAddress(Contents::UI)), "");
}

// The containers the app ships: every set loads, and the UI set has the sounds the start page needs.
TEST(ShippedSounds, EverySetLoadsAndTheUISetHasTheStartSounds) {
  engine::Log::SetConsoleEnabled(false);
  engine::Loop::Reset();
  engine::LogCapture log;
  engine::Assets::SetRoot(fs::path(KIVO_SOURCE_DIR) / "assets");
  AudioManager* manager = AudioManager::Instance();
  manager->Initialize();
  // One manager goes through all four sets, so each pass also checks that the UI sounds survive a
  // change of content.
  for (Contents content : {Contents::UI, Contents::GAME, Contents::MAKINIG_CONTENTS, Contents::LEARNING_COURSE}) {
    SCOPED_TRACE(static_cast<int>(content));
    engine::Task<> load = manager->LoadClips(content);
    // Allows up to 5 s of loop time for each set.
    for (int i = 0; i < 300 && !load.IsCompleted(); ++i) engine::Loop::Tick(1.0 / 60);
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_FALSE(load.IsFaulted());
    EXPECT_TRUE(manager->BgmContainers.contains(BGM::MAIN));
    EXPECT_TRUE(manager->SfxContainers.contains(SFX::UI_CLICK_DEFAULT));
    EXPECT_TRUE(manager->SfxContainers.contains(SFX::UI_CLICK_BACK));
  }
  // A sound type mapped by both the UI set and a content set would leave a line here. The streamed
  // text is evaluated only on failure, so front() is not reached with an empty list.
  EXPECT_TRUE(log.Lines().empty()) << log.Texts().front();
  engine::Loop::Reset();
}

// What a person meets after start-up: the live audio sources in creation order, in the shell's
// read-out form, with the stored mute text of an earlier run.
TEST(AudioAtStartUp, TheStoredSfxMuteReachesTheEffectChannelOnly) {
  for (const char* stored : {"True", "true"}) {
    SCOPED_TRACE(stored);
    engine::Log::SetConsoleEnabled(false);
    engine::Loop::Reset();
    // Stored before the app starts, because the manager reads it when it creates its channels.
    engine::Prefs::SetString("SfxMute", stored);
    Core::StartApp();
    engine::Loop::RunFrames(2);
    std::vector<std::string> lines;
    for (const engine::AudioSource* source : engine::GameObject::FindObjectsOfType<engine::AudioSource>())
      lines.push_back(fmt::format("{} volume {} mute {} loop {} playing {} clip {}", source->gameObject()->name,
                                  source->volume, source->mute ? "on" : "off", source->loop ? "on" : "off",
                                  source->isPlaying() ? "on" : "off",
                                  source->clip() ? source->clip()->name : std::string("none")));
    // Only the exact text "True" mutes the effects. The music line expects mute off in both
    // passes, as no text is stored for it.
    std::string sfxMute = std::string(stored) == "True" ? "on" : "off";
    EXPECT_EQ(lines, (std::vector<std::string>{"SFXPlayer volume 0.8 mute " + sfxMute + " loop off playing off clip none",
                                               "BGMPlayer volume 0.3 mute off loop on playing off clip none"}));
  }
  engine::Loop::Reset();
}

}  // namespace
}  // namespace KIVO
