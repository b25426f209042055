// The instrument board: touch-pin masks, the pads' looks and sounds, the three clip sets of each
// instrument, the electric string's fade, the type selector through the hub and the hub's weak hold.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "blocks/board/hub/GlobalStateManager.h"
#include "blocks/board/instrument/BopliController.h"
#include "blocks/board/instrument/BopliTypePopup.h"
#include "platform/assets/Assets.h"
#include "platform/device/audio/Audio.h"
#include "platform/templates/Instantiate.h"
#include "platform/templates/Template.h"
#include "platform/ui/driver/UiDriver.h"
#include "platform/ui/testing/UiTestSupport.h"

namespace KIVO::testing {
namespace {

using engine::AudioSource;
using engine::Color;
using engine::Image;

// Builds small instrument screens in code, drives them by masks, direct calls or screen presses,
// and reads the result from pad colours, scales, volumes and the audio recorder. The Instrument
// helper makes pads and controller, and the controller binds the pads when the screen becomes
// active; a Frame then runs Start, which gives the pads their clips. Tests therefore fill the clip
// sets between those two steps. The popup tests add the type selector on top, and the template
// tests repeat the main checks on the screens loaded from the assets folder.
constexpr Color kPushed{1, 0, 0, 1};

class InstrumentTest : public engine::testing::UiTest {
 protected:
  // Clip names carry the set and the pin, such as "classic_2", so a test can tell both from the
  // name. Each clip lasts 1.5 s, which the tests that wait for the end of a note rely on.
  static BopliController::Clips ClipSet(const std::string& set, int count) {
    BopliController::Clips clips;
    for (int i = 0; i < count; ++i) clips.push_back(std::make_shared<engine::AudioClip>(set + "_" + std::to_string(i), 1.5f));
    return clips;
  }

  // An instrument screen of `pads` pads of kind Pad, side by side, the controller on its root. Pads
  // are built before the controller, as a template holds them.
  template <class Controller, class Pad>
  Controller* Instrument(const std::string& name, int pads) {
    engine::RectTransform* screen = engine::testing::MakeBox(name, root(), {1900, 300});
    // The instrument controllers take only active pads, so the screen stays inactive while it is
    // built and is switched on when pads and controller are all in place.
    screen->gameObject()->SetActive(false);
    for (int i = 0; i < pads; ++i) {
      engine::RectTransform* box = engine::testing::MakeImageBox("Pad" + std::to_string(i), screen, {150, 200},
                                                                 {-900.0f + 175 * static_cast<float>(i), 0});
      // The source has to be there before the pad's Awake looks it up. It must not play by itself,
      // or the recorder and isPlaying would show sound that no touch caused.
      box->gameObject()->AddComponent<AudioSource>()->playOnAwake = false;
      Pad* pad = box->gameObject()->template AddComponent<Pad>();
      // Pad kinds differ in their fields: piano and launchpad pads have pushedColor, the tutorial
      // pin has _pushedColor, drums and strings have neither. The check is made at compile time,
      // so one helper serves them all.
      if constexpr (requires { pad->pushedColor; }) pad->pushedColor = kPushed;
      if constexpr (requires { pad->_pushedColor; }) pad->_pushedColor = kPushed;
    }
    auto* controller = screen->gameObject()->template AddComponent<Controller>();
    screen->gameObject()->SetActive(true);
    return controller;
  }
  // Fewer clips than pads leaves the upper pads silent. The clip sets are filled after the
  // controller has bound its pads, and they reach the pads' sources only in the Frame at the end.
  BopliPianoController* Piano(int pads = 10, int clips = 10) {
    auto* piano = Instrument<BopliPianoController, BopliPiano>("Piano", pads);
    piano->classicPianoClips = ClipSet("classic", clips);
    piano->electricPianoClips = ClipSet("electric", clips);
    piano->xylophonePianoClips = ClipSet("xylophone", clips);
    Frame();  // Start applies the configured type
    return piano;
  }
  // Gives null when the slot is empty or holds another kind of pad. The pin must be 0-9, as the
  // array access is not checked.
  template <class Pad>
  static Pad* PadAt(BopliController* controller, int pin) {
    return dynamic_cast<Pad*>(controller->bopliModules[static_cast<size_t>(pin)].Get());
  }
  // NoteSource is null for a tutorial pin, and a source may hold no clip, so both are checked
  // before the name is read.
  static std::string ClipOf(BopliModule* pad) {
    AudioSource* source = pad->NoteSource();
    return source && source->clip() ? source->clip()->name : "";
  }
  // PlayNote stops a source before playing it, so only the Play entries are kept. Each reads as
  // object and clip, for example "Pad0:classic_0", in the order played.
  static std::vector<std::string> Plays() {
    std::vector<std::string> out;
    for (const auto& call : engine::AudioRecorder::Calls())
      if (call.operation == "Play") out.push_back(call.source + ":" + call.clip);
    return out;
  }
};

TEST_F(InstrumentTest, TouchPinMasksPlayAndReleaseOnlyTheChangedPinsBelowTen) {
  BopliPianoController* piano = Piano();
  EXPECT_EQ(GlobalStateManager::Instance().BopliController(), piano);
  engine::AudioRecorder::Clear();
  // 5 is binary 101, so pins 0 and 2 go down, in rising pin order.
  piano->ReceiveValue(0, 5);
  EXPECT_EQ(Plays(), (std::vector<std::string>{"Pad0:classic_0", "Pad2:classic_2"}));
  EXPECT_EQ(PadAt<BopliPiano>(piano, 0)->noteImage->color, kPushed);
  EXPECT_EQ(PadAt<BopliPiano>(piano, 2)->noteImage->color, kPushed);

  engine::AudioRecorder::Clear();
  // Only bit 0 differs between 5 and 4. Pin 2 stays set, so it neither restarts nor loses its
  // colour.
  piano->ReceiveValue(5, 4);
  EXPECT_TRUE(Plays().empty());
  EXPECT_EQ(PadAt<BopliPiano>(piano, 0)->noteImage->color, Color::white) << "released";
  EXPECT_EQ(PadAt<BopliPiano>(piano, 2)->noteImage->color, kPushed);
  EXPECT_TRUE(PadAt<BopliPiano>(piano, 2)->noteAudioSource->isPlaying()) << "still sounding";

  // None of these may touch a pad. Equal masks hold no change, even 1023, because the controller
  // compares the two numbers it is given and not the pads' state. 1024 is bit 10, beyond the last
  // pin. Pin 2 is still lit from before and shows any unwanted release.
  for (auto [pre, cur] : std::vector<std::pair<int, int>>{{1023, 1023}, {0, 1024}, {1024, 0}, {4, 4}}) {
    SCOPED_TRACE(std::to_string(pre) + " -> " + std::to_string(cur));
    engine::AudioRecorder::Clear();
    piano->ReceiveValue(pre, cur);
    EXPECT_TRUE(Plays().empty());
    EXPECT_EQ(PadAt<BopliPiano>(piano, 2)->noteImage->color, kPushed);
  }
  GlobalStateManager::Instance().SendToBopliController(4, 0);
  EXPECT_EQ(PadAt<BopliPiano>(piano, 2)->noteImage->color, Color::white) << "through the hub";
}

TEST_F(InstrumentTest, EveryPadKindLooksAndSoundsOnOnAndOff) {
  auto* piano = Piano(1, 1);
  auto* pad = Instrument<BopliLaunchpadController, BopliLaunchpad>("Launchpad", 1);
  pad->versionOneClips = ClipSet("v1", 1);
  auto* drum = Instrument<BopliDrumController, BopliDrum>("Drum", 1);
  drum->acousticDrumClips = ClipSet("acoustic", 1);
  auto* tutorial = Instrument<BopliTutorialContoller, BopliTutorialPin>("Tutorial", 1);
  // Runs Start on the controllers made after the piano, whose clips would otherwise not be on
  // their pads yet.
  Frame();
  engine::AudioRecorder::Clear();

  piano->InvokeOn(0);
  pad->InvokeOn(0);
  drum->InvokeOn(0);
  tutorial->InvokeOn(0);
  EXPECT_EQ(Plays(), (std::vector<std::string>{"Pad0:classic_0", "Pad0:v1_0", "Pad0:acoustic_0"})) << "no tutorial sound";
  EXPECT_EQ(PadAt<BopliLaunchpad>(pad, 0)->image->color, kPushed);
  EXPECT_EQ(PadAt<BopliDrum>(drum, 0)->transform()->localScale(), (engine::Vector3{1.1f, 1.1f, 1.1f}));
  EXPECT_EQ(PadAt<BopliTutorialPin>(tutorial, 0)->_pinBackgroundImage->color, kPushed);

  piano->InvokeOff(0);
  pad->InvokeOff(0);
  drum->InvokeOff(0);
  tutorial->InvokeOff(0);
  EXPECT_EQ(PadAt<BopliPiano>(piano, 0)->noteImage->color, Color::white);
  EXPECT_EQ(PadAt<BopliLaunchpad>(pad, 0)->image->color, Color::white);
  EXPECT_EQ(PadAt<BopliDrum>(drum, 0)->transform()->localScale(), engine::Vector3::one);
  EXPECT_EQ(PadAt<BopliTutorialPin>(tutorial, 0)->_pinBackgroundImage->color, Color::white) << "its colour at creation";
  EXPECT_TRUE(PadAt<BopliPiano>(piano, 0)->noteAudioSource->isPlaying()) << "the note rings on";
  // Frames here last a sixtieth of a second, so 95 of them make about 1.58 s, just past the 1.5 s
  // clip.
  for (int i = 0; i < 95; ++i) Frame();
  EXPECT_FALSE(PadAt<BopliPiano>(piano, 0)->noteAudioSource->isPlaying()) << "to the end of its clip";
  piano->InvokeOn(5);
  piano->InvokeOff(-1);  // empty and missing slots ignore both
}

TEST_F(InstrumentTest, ADrumPadTouchedOnScreenGrowsAndComesBack) {
  auto* drum = Instrument<BopliDrumController, BopliDrum>("Drum", 2);
  drum->acousticDrumClips = ClipSet("acoustic", 2);
  Frame();
  // The press reaches the pad through OnPointerDown, with no controller or mask involved. The
  // second pad is used, so a press that always hit the first would fail.
  ASSERT_TRUE(engine::ui::Press("Drum/Pad1"));
  EXPECT_EQ(PadAt<BopliDrum>(drum, 1)->transform()->localScale(), (engine::Vector3{1.1f, 1.1f, 1.1f}));
  EXPECT_TRUE(PadAt<BopliDrum>(drum, 1)->noteAudioSource->isPlaying());
  ASSERT_TRUE(engine::ui::Release("Drum/Pad1"));
  EXPECT_EQ(PadAt<BopliDrum>(drum, 1)->transform()->localScale(), engine::Vector3::one);
}

TEST_F(InstrumentTest, EachInstrumentHasThreeClipSetsAndOthersReadAsTheFirst) {
  auto* drum = Instrument<BopliDrumController, BopliDrum>("Drum", 3);
  drum->acousticDrumClips = ClipSet("acoustic", 3);
  drum->electricDrumClips = ClipSet("electric", 3);
  drum->rockDrumClips = ClipSet("rock", 3);
  auto* guitar = Instrument<BopliGuitarController, BopliGuitar>("Guitar", 3);
  guitar->acousticGuitarClips = ClipSet("acoustic", 3);
  guitar->electricGuitarClips = ClipSet("electric", 3);
  guitar->bassGuitarClips = ClipSet("bass", 3);
  auto* pad = Instrument<BopliLaunchpadController, BopliLaunchpad>("Launchpad", 3);
  pad->versionOneClips = ClipSet("one", 3);
  pad->versionTwoClips = ClipSet("two", 3);
  pad->versionThreeClips = ClipSet("three", 3);
  auto* piano = Piano(3, 3);

  struct Case {
    BopliController* controller;
    std::vector<std::string> sets;  // for types 0, 1, 2 and 7
  };
  const std::vector<Case> cases = {{piano, {"classic", "electric", "xylophone", "classic"}},
                                   {drum, {"acoustic", "electric", "rock", "acoustic"}},
                                   {guitar, {"acoustic", "electric", "bass", "acoustic"}},
                                   {pad, {"one", "two", "three", "one"}}};
  // 7 stands for any number without a set of its own; ApplyClips falls back to the first set for
  // it.
  const std::vector<int> types = {0, 1, 2, 7};
  for (const Case& c : cases) {
    for (size_t t = 0; t < types.size(); ++t) {
      SCOPED_TRACE(c.controller->gameObject()->name + " type " + std::to_string(types[t]));
      // Called on the controller itself. The hub would reach only the registered one of the four,
      // and would drop a type equal to the last one applied.
      c.controller->SetType(types[t]);
      for (int pin = 0; pin < 3; ++pin)
        EXPECT_EQ(ClipOf(c.controller->bopliModules[static_cast<size_t>(pin)].Get()),
                  c.sets[t] + "_" + std::to_string(pin));
    }
  }
  guitar->SetType(1);
  EXPECT_TRUE(PadAt<BopliGuitar>(guitar, 2)->_isElectric);
  // Bass has to clear the flag that the electric type set, or its strings would go on fading.
  guitar->SetType(2);
  EXPECT_FALSE(PadAt<BopliGuitar>(guitar, 2)->_isElectric);
}

TEST_F(InstrumentTest, PadsBeyondTheClipArrayStaySilentAndAnEleventhPadGetsNoPin) {
  BopliPianoController* piano = Piano(10, 6);
  engine::AudioRecorder::Clear();
  // 1023 has bits 0 to 9 set, so all ten pads are touched at once.
  piano->ReceiveValue(0, 1023);
  EXPECT_EQ(Plays().size(), 6u) << "pins 6-9 silent";
  EXPECT_EQ(ClipOf(PadAt<BopliPiano>(piano, 9)), "");
  EXPECT_EQ(PadAt<BopliPiano>(piano, 9)->noteImage->color, kPushed) << "but lit";

  // One pad more than there are pins.
  auto* big = Instrument<BopliDrumController, BopliDrum>("BigDrum", 11);
  int bound = 0;
  for (const auto& slot : big->bopliModules) bound += slot ? 1 : 0;
  EXPECT_EQ(bound, 10);
  // Slots follow the order of the pads in the hierarchy, so Pad10 is the one left without a pin.
  EXPECT_EQ(big->bopliModules[9]->gameObject()->name, "Pad9");
}

TEST_F(InstrumentTest, AReleasedElectricStringFadesWithinTwoSecondsAndATouchPlaysAtFullVolume) {
  auto* guitar = Instrument<BopliGuitarController, BopliGuitar>("Guitar", 2);
  guitar->electricGuitarClips = ClipSet("electric", 2);
  // Ten seconds outlast the test's 211 frames of about 3.5 s, so the string cannot reach the end
  // of its clip while the fade is being measured.
  guitar->electricGuitarClips[0] = std::make_shared<engine::AudioClip>("long", 10.0f);
  // Set before the first Frame, so that Start applies it and marks the strings as electric.
  guitar->guitarType = BopliEnum::GUITAR_TYPE::ELECTRIC;
  Frame();
  auto* string = PadAt<BopliGuitar>(guitar, 0);
  EXPECT_EQ(string->_Image_Note->color, (Color{1, 1, 1, 0.4f})) << "dim at rest";

  guitar->InvokeOn(0);
  EXPECT_EQ(string->_Image_Note->color, Color::white);
  guitar->InvokeOff(0);
  EXPECT_EQ(string->_Image_Note->color, (Color{1, 1, 1, 0.4f}));
  // 60 frames are one second, and 1 - 0.5 * 1 leaves 0.5. One frame takes about 0.008, so the
  // tolerance allows for two frames more or less.
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_NEAR(string->_AudioSource_Note->volume, 0.5f, 0.02f);

  guitar->InvokeOn(0);  // during the fade
  EXPECT_EQ(string->_AudioSource_Note->volume, 1);
  // A fade still running would have taken off 0.25 in this half second.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(string->_AudioSource_Note->volume, 1) << "the fade stopped";

  guitar->InvokeOff(0);
  // From full volume the fade needs 120 frames; one more leaves room for rounding. The fade clamps
  // at 0, so the exact comparison holds.
  for (int i = 0; i < 121; ++i) Frame();
  EXPECT_EQ(string->_AudioSource_Note->volume, 0) << "silent within 2 s";

  // This clears the electric flag on the strings, so the release below starts no fade. String 1 is
  // used because it has not been faded and its volume is still 1.
  guitar->SetType(0);  // acoustic rings on
  guitar->InvokeOn(1);
  guitar->InvokeOff(1);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(PadAt<BopliGuitar>(guitar, 1)->_AudioSource_Note->volume, 1);
}

class TypePopupTest : public InstrumentTest {
 protected:
  // "TypePopup/Window" (the toggle animation) holds the select button with its arrow and the group
  // of three type buttons.
  BopliTypePopup* Popup() {
    engine::RectTransform* popup = engine::testing::MakeBox("TypePopup", root(), {400, 600}, {700, 0});
    popup->gameObject()->SetActive(false);
    engine::RectTransform* window = engine::testing::MakeBox("Window", popup, {400, 600});
    auto* toggle = window->gameObject()->AddComponent<engine::ToggleAnimation>();
    toggle->openedPosition = {0, 0};
    toggle->closedPosition = {0, -500};
    // Starts closed, in step with the popup's isOpen, which begins as false.
    toggle->startOpened = false;
    auto* select = engine::testing::MakeImageBox("Type Select Button", window, {300, 80}, {0, 250});
    select->gameObject()->AddComponent<DesignSystem::CustomButton>();
    engine::testing::MakeBox("Arrow", select, {40, 40});
    auto* group = engine::testing::MakeBox("Type Group", window, {300, 400}, {0, -50});
    // The order in which the buttons are made gives their type numbers: Type0 at the top is 0,
    // Type2 at the bottom is 2.
    for (int i = 0; i < 3; ++i)
      engine::testing::MakeImageBox("Type" + std::to_string(i), group, {300, 100}, {0, 120.0f - 120 * static_cast<float>(i)})
          ->gameObject()
          ->AddComponent<DesignSystem::CustomButton>();
    popup->gameObject()->SetActive(true);
    // Added last, because Awake looks up its parts by path and collects the buttons once; anything
    // built later would be missed.
    return popup->gameObject()->AddComponent<BopliTypePopup>();
  }
};

TEST_F(TypePopupTest, TypeButtonsGoThroughTheHubWhichForwardsOnlyAChange) {
  BopliPianoController* piano = Piano(3, 3);
  BopliTypePopup* popup = Popup();
  ASSERT_EQ(popup->typeButtons.size(), 3u);
  // This puts the piano at 1 while the hub still remembers 0, so the next press shows which of the
  // two the comparison uses.
  piano->SetType(1);  // the piano's own choice, not through the hub

  popup->typeButtons[0]->Press();
  EXPECT_EQ(ClipOf(PadAt<BopliPiano>(piano, 0)), "electric_0") << "the hub's remembered type already is 0";
  popup->typeButtons[2]->Press();
  for (int pin = 0; pin < 3; ++pin) EXPECT_EQ(ClipOf(PadAt<BopliPiano>(piano, pin)), "xylophone_" + std::to_string(pin));
  EXPECT_EQ(GlobalStateManager::Instance().CurrentType(), 2);
  // The hub now remembers 2, so the same button that did nothing before counts as a change.
  popup->typeButtons[0]->Press();
  EXPECT_EQ(ClipOf(PadAt<BopliPiano>(piano, 1)), "classic_1");

  popup->gameObject()->SetActive(false);
  // With no listener the hub is not called and still remembers 0. That is why the same button
  // works below once the popup is enabled again; a remembered 1 would have blocked it.
  popup->typeButtons[1]->Press();
  EXPECT_EQ(ClipOf(PadAt<BopliPiano>(piano, 1)), "classic_1") << "listeners removed while disabled";
  popup->gameObject()->SetActive(true);
  popup->typeButtons[1]->Press();
  EXPECT_EQ(ClipOf(PadAt<BopliPiano>(piano, 1)), "electric_1");
}

TEST_F(TypePopupTest, TheSelectButtonOpensAndClosesTheWindowAndTurnsTheArrow) {
  BopliTypePopup* popup = Popup();
  ASSERT_TRUE(popup->window);
  ASSERT_TRUE(popup->typeSelectArrow);
  ASSERT_TRUE(engine::ui::Click("TypePopup/Window/Type Select Button"));
  EXPECT_TRUE(popup->isOpen);
  EXPECT_TRUE(popup->window->IsOpen());
  // The angle is compared with a tolerance, since it is read back from the transform's rotation.
  EXPECT_NEAR(popup->typeSelectArrow->localEulerAngles().z, 180, 0.01);
  for (int i = 0; i < 30; ++i) Frame();
  popup->typeSelectButton->Press();
  EXPECT_FALSE(popup->isOpen);
  EXPECT_FALSE(popup->window->IsOpen());
  EXPECT_NEAR(popup->typeSelectArrow->localEulerAngles().z, 0, 0.01);
}

TEST_F(InstrumentTest, TheLastCreatedControllerIsRegisteredAndADestroyedOneIsUnreachable) {
  BopliPianoController* piano = Piano(3, 3);
  // Both controllers are alive from here on; the drum registered later and took the piano's place
  // in the hub.
  auto* drum = Instrument<BopliDrumController, BopliDrum>("Drum", 3);
  drum->acousticDrumClips = ClipSet("acoustic", 3);
  drum->rockDrumClips = ClipSet("rock", 3);
  EXPECT_EQ(GlobalStateManager::Instance().BopliController(), drum);
  // Pin 0 goes down on the registered drum only, so the piano's pad must keep its white.
  GlobalStateManager::Instance().SendToBopliController(0, 1);
  EXPECT_EQ(PadAt<BopliPiano>(piano, 0)->noteImage->color, Color::white) << "the piano is no longer registered";

  engine::Object::Destroy(drum->gameObject());
  // The drum is gone after this frame. The piano still exists but is not registered again in its
  // place, so the hub ends up with no controller.
  Frame();
  EXPECT_EQ(GlobalStateManager::Instance().BopliController(), nullptr);
  engine::AudioRecorder::Clear();
  // 7 would touch pins 0 to 2, which both instruments have, so a message that reached either would
  // be recorded as a play.
  GlobalStateManager::Instance().SendToBopliController(0, 7);
  GlobalStateManager::Instance().SetBopliControllerType(2);
  EXPECT_TRUE(Plays().empty());
  EXPECT_EQ(GlobalStateManager::Instance().CurrentType(), 0) << "nothing applied";
}

TEST_F(InstrumentTest, TheTutorialTakesInactivePinsToo) {
  engine::RectTransform* screen = engine::testing::MakeBox("Tutorial", root(), {1900, 300});
  screen->gameObject()->SetActive(false);
  for (int i = 0; i < 3; ++i) {
    auto* pin = engine::testing::MakeImageBox("Pin" + std::to_string(i), screen, {100, 100});
    pin->GetComponent<Image>()->color = Color{0.2f, 0.2f, 0.2f, 1};
    pin->gameObject()->AddComponent<BopliTutorialPin>()->_pushedColor = kPushed;
    // The middle pin is the inactive one. If it were skipped, Pin2 would move up to slot 1 and
    // slot 2 would be empty, so the checks on slots 1 and 2 catch it.
    if (i == 1) pin->gameObject()->SetActive(false);
  }
  auto* tutorial = screen->gameObject()->AddComponent<BopliTutorialContoller>();
  screen->gameObject()->SetActive(true);
  ASSERT_TRUE(tutorial->bopliModules[2]);
  EXPECT_EQ(tutorial->bopliModules[1]->gameObject()->name, "Pin1");
  // 4 is bit 2, so Pin2, after the inactive one, must light up at its own number.
  tutorial->ReceiveValue(0, 4);
  EXPECT_EQ(PadAt<BopliTutorialPin>(tutorial, 2)->_pinBackgroundImage->color, kPushed);
}

}  // namespace
}  // namespace KIVO::testing

namespace KIVO::testing {
namespace {

class InstrumentTemplateTest : public InstrumentTest {
 protected:
  void SetUp() override {
    InstrumentTest::SetUp();
    engine::Assets::SetRoot(std::string(KIVO_SOURCE_DIR) + "/assets");
  }
  // Gives null when the template is not loaded, so callers assert on the result before using it.
  // The new screen hangs below the test's root.
  engine::GameObject* LoadScreen(const std::string& name) {
    auto original = std::static_pointer_cast<engine::Template>(
        engine::Assets::LoadSync("blocks/instrument/" + name, "", typeid(engine::Template)));
    return original ? engine::Instantiate(*original, root()) : nullptr;
  }
};

TEST_F(InstrumentTemplateTest, EachInstrumentScreenHasItsPadsClipSetsAndTypeSelector) {
  struct Case {
    std::string screen;
    int pads;
    std::string firstClip, thirdSetClip;
  };
  // The first clip is checked on pad 0 and the third set on the last pad, so a set that is too
  // short shows up: the drum has 6 pads, so slot 5 must hold "drum_rock_5".
  const std::vector<Case> cases = {{"BopliPiano", 10, "piano_classic_0", "piano_xylophone_9"},
                                   {"BopliDrum", 6, "drum_acoustic_0", "drum_rock_5"},
                                   {"BopliGuitar", 6, "guitar_acoustic_0", "guitar_bass_5"},
                                   {"BopliLaunchpad", 8, "launchpad_one_0", "launchpad_three_7"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    engine::GameObject* screen = LoadScreen(c.screen);
    ASSERT_NE(screen, nullptr);
    // Start has to run before the clips are read, because it applies the type stored in the
    // template.
    Frame();
    auto* controller = screen->GetComponent<BopliController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(GlobalStateManager::Instance().BopliController(), controller);
    int bound = 0;
    for (const auto& slot : controller->bopliModules) bound += slot ? 1 : 0;
    EXPECT_EQ(bound, c.pads);
    EXPECT_EQ(ClipOf(controller->bopliModules[0].Get()), c.firstClip);
    auto* popup = screen->GetComponentInChildren<BopliTypePopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->typeButtons.size(), 3u);
    // The press goes through the hub to the controller this screen registered, so it checks the
    // selector and the registration together.
    popup->typeButtons[2]->Press();
    EXPECT_EQ(ClipOf(controller->bopliModules[static_cast<size_t>(c.pads - 1)].Get()), c.thirdSetClip);
    // The same hub serves all four screens. If it still remembered 2, the next screen's press on
    // the third button would count as no change and its pads would keep the first set.
    popup->typeButtons[0]->Press();  // back to 0 for the next screen
    engine::Object::Destroy(screen);
    Frame();
  }
}

TEST_F(InstrumentTemplateTest, TheTutorialScreenLightsItsTenPins) {
  engine::GameObject* screen = LoadScreen("BopliTutorial");
  ASSERT_NE(screen, nullptr);
  auto* tutorial = screen->GetComponent<BopliTutorialContoller>();
  ASSERT_NE(tutorial, nullptr);
  // 512 is bit 9, the last pin. No Frame is needed first, since the pins are bound in Awake and a
  // tutorial pin has no clip to wait for.
  GlobalStateManager::Instance().SendToBopliController(0, 512);
  auto* pin = PadAt<BopliTutorialPin>(tutorial, 9);
  ASSERT_NE(pin, nullptr);
  // Compared with the pin's own pushed colour, because here the template sets it and not the test.
  EXPECT_EQ(pin->_pinBackgroundImage->color, pin->_pushedColor);
}

}  // namespace
}  // namespace KIVO::testing
