// The tutorial components: module highlights and their taps, the pointer and its loop, the speech
// bubble, the page button hints and the modal table of the input panels' tutorials.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "course/mission/tutorials/ModalTutorials.h"
#include "course/mission/tutorials/Tutorials.h"
#include "platform/camera/Camera.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/device/i18n/Localization.h"
#include "platform/world/driver/WorldDriver.h"
#include "platform/world/physics/Collider.h"

namespace LearningCourse::Tutorials::testing {
namespace {

// Gives the tests a fresh loop, a main camera and the counter nexts, which stands in for the
// mission script: a component that ends its step raises it by one.
class TutorialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The loop is reset here and again in TearDown, so a test does not build on the loop state
    // another one left.
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    // The tag is what makes this the camera that Camera::main() finds; without one, pointer and
    // bubble would refuse to show and taps would be dropped.
    eye->tag = "MainCamera";
    eye->AddComponent<engine::Camera>();
  }
  void TearDown() override { engine::Loop::Reset(); }

  // A component on a fresh object, created inactive so that set-up can fill its widgets before Awake.
  template <class T>
  T* Make(const std::string& name, const std::function<void(T*)>& fill = nullptr) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->SetActive(false);
    T* component = object->AddComponent<T>();
    if (fill) fill(component);
    // Set after fill and before activation, so the counter is already connected when Awake runs.
    component->PlayNextTutorial = [this] { ++nexts; };
    // Activation triggers Awake, where the bubble and the button hints bind their buttons; a
    // button assigned after this line would stay unbound.
    object->SetActive(true);
    return component;
  }

  // Calls of PlayNextTutorial so far, summed over the components that one test makes.
  int nexts = 0;
};

// The board: five modules in a row in front of the camera, each with a collider and (on a child, for
// the last one) an outline; groups {0}, {1, 2} and {3, 4}.
class Highlights : public TutorialTest {
 protected:
  void SetUp() override {
    TutorialTest::SetUp();
    tutorial = Make<ModuleHighlightTutorial>("Board", [this](ModuleHighlightTutorial* t) {
      for (int i = 0; i < 5; ++i) {
        engine::GameObject* module = engine::GameObject::Create("M" + std::to_string(i), t->gameObject());
        // Gives x = -4, -2, 0, 2 and 4 at depth 8, so the modules stand apart and a tap can hit
        // one of them alone.
        module->transform()->SetLocalPosition({static_cast<float>(2 * i - 4), 0, 8});
        module->AddComponent<engine::BoxCollider>();
        // M4 carries the collider while its child Shell carries the outline, which exercises the
        // child search in Update.
        engine::GameObject* outlined = i == 4 ? engine::GameObject::Create("Shell", module) : module;
        auto* outline = outlined->AddComponent<engine::Outline>();
        // Starts switched off, so an enabled outline in a test can only come from the component.
        outline->SetEnabled(false);
        t->highlights.emplace_back(outline);
      }
      t->highlightsInfos = {{0, 1}, {1, 2}, {3, 2}};
    });
  }

  // The outline states in the order of highlights, so a test can compare the whole board at once
  // and also notice an entry that was switched by mistake.
  std::vector<bool> Enabled() const {
    std::vector<bool> on;
    for (const auto& outline : tutorial->highlights) on.push_back(outline->enabled());
    return on;
  }

  ModuleHighlightTutorial* tutorial = nullptr;
};

// Step 1 selects the group with start 1 and count 2, so entries 1 and 2 light up and their
// neighbours 0 and 3 stay dark.
TEST_F(Highlights, OnHighlightsEnablesExactlyTheCurrentGroup) {
  tutorial->currentStep = 1;
  tutorial->OnHighlights();
  EXPECT_EQ(Enabled(), (std::vector<bool>{false, true, true, false, false}));
  EXPECT_TRUE(tutorial->canNextTutorial);
  EXPECT_EQ(tutorial->GetTargetTransform(), tutorial->highlights[1]->transform());  // a group's first entry
}

TEST_F(Highlights, TapOnAnOutlinedModuleOrItsChildEndsTheStepOnce) {
  // Step 0 is the group {0, 1}, so M0 is the only module whose tap may count.
  tutorial->OnHighlights();
  ASSERT_TRUE(engine::ui::TapWorld("Board/M3"));  // not outlined now
  EXPECT_EQ(nexts, 0);
  EXPECT_EQ(tutorial->currentStep, 0);

  // The tap switches entry 0 off, moves currentStep from 0 to 1 and calls Next once. Group 1 is
  // not outlined by this; that takes another OnHighlights.
  ASSERT_TRUE(engine::ui::TapWorld("Board/M0"));
  EXPECT_EQ(nexts, 1);
  EXPECT_EQ(tutorial->currentStep, 1);
  EXPECT_EQ(Enabled(), std::vector<bool>(5, false));
  // canNextTutorial is still true here, so it is the disabled outline that stops a second count.
  ASSERT_TRUE(engine::ui::TapWorld("Board/M0"));  // switched off: nothing
  // Presses at a screen point with no module behind it, so the raycast returns before an outline
  // is looked up. The frame after the press is what lets Update see it.
  ASSERT_TRUE(engine::ui::Fingers("down 0 960 1070\nframe\nup 0\nframe"));  // nothing hit
  EXPECT_EQ(nexts, 1);

  // Jumps over group 1, as the tap above left currentStep at 1 and M4 belongs to group 2.
  tutorial->currentStep = 2;
  tutorial->OnHighlights();
  ASSERT_TRUE(engine::ui::TapWorld("Board/M4"));  // its outline sits on a child
  EXPECT_EQ(nexts, 2);
  EXPECT_EQ(Enabled(), std::vector<bool>(5, false));
}

TEST_F(Highlights, AfterTheLastGroupTheStepStaysThereAndOutlinesItAgain) {
  tutorial->currentStep = 2;
  tutorial->OnHighlights();
  // Moving on from the last group computes min(2 + 1, 2) = 2, so the step stays and the same group
  // can be outlined again.
  tutorial->OffHighlights(3, 2);
  EXPECT_EQ(tutorial->currentStep, 2);
  tutorial->OnHighlights();
  EXPECT_EQ(Enabled(), (std::vector<bool>{false, false, false, true, true}));
  // A step beyond the groups is pulled back to 2 by GetTargetTransform, which returns the first
  // entry of that group, highlights[3], and stores the corrected step.
  tutorial->currentStep = 7;
  EXPECT_EQ(tutorial->GetTargetTransform(), tutorial->highlights[3]->transform());
  EXPECT_EQ(tutorial->currentStep, 2);
}

TEST_F(Highlights, TemplateDataFaultsStayQuiet) {
  // Both groups disagree with the five highlights: the first starts inside and runs over the end,
  // the second starts outside.
  tutorial->highlightsInfos = {{3, 5}, {9, 1}};
  tutorial->OnHighlights();  // reaches past highlights: only the entries that exist
  EXPECT_EQ(Enabled(), (std::vector<bool>{false, false, false, true, true}));
  // The same overlong range has to be clipped when switching off as well; the step then moves from
  // 0 to 1, the last of the two groups.
  tutorial->OffHighlights(3, 5);
  EXPECT_EQ(tutorial->currentStep, 1);
  EXPECT_EQ(tutorial->GetTargetTransform(), nullptr);  // the group's entry does not exist
  // Start 9 lies beyond the five entries, so the loop has nothing to switch and no outline lights
  // up.
  tutorial->OnHighlights();
  EXPECT_EQ(Enabled(), std::vector<bool>(5, false));

  tutorial->highlightsInfos.clear();
  tutorial->currentStep = 0;
  // Cleared by hand because the earlier OnHighlights calls set it; only then does the check below
  // show that a call without groups leaves it alone.
  tutorial->canNextTutorial = false;
  tutorial->OnHighlights();
  EXPECT_FALSE(tutorial->canNextTutorial);
  EXPECT_EQ(tutorial->GetTargetTransform(), nullptr);
  // With no groups the last index is -1, so min(1, -1) gives -1 and the outer max turns it into 0
  // instead of leaving a negative step.
  tutorial->OffHighlights(0, 1);
  EXPECT_EQ(tutorial->currentStep, 0);
}

TEST_F(TutorialTest, PointerSitsAboveTheTargetOnceAndLoopsFromItsStart) {
  engine::GameObject* target = engine::GameObject::Create("Target");
  target->transform()->SetPosition({1, 1, 6});
  auto* pointer = Make<PointerTutorial>("Pointer", [](PointerTutorial* p) {
    p->gmo_pointerGroup = engine::GameObject::Create("PointerGroup", p->gameObject());
    // Hidden at first, so that finding it active later proves that StartTutorial showed it.
    p->gmo_pointerGroup->SetActive(false);
    p->tr_pointer = engine::GameObject::Create("Place", p->gmo_pointerGroup.Get())->transform();
    engine::GameObject* hand = engine::GameObject::Create("Hand", p->tr_pointer->gameObject());
    p->rtr_pointer = hand->AddComponent<engine::RectTransform>();
    p->rtr_pointer->anchoredPosition = {10, 20};
    // Relative to the start: the far end of the loop is (10 - 30, 20 + 40) = (-20, 60), which the
    // checks below expect.
    p->animationPos = {-30, 40};
  });
  // Taken before the target moves, so it stays the reference for the place the pointer must keep.
  const engine::Vector3 point = engine::Camera::main()->WorldToScreenPoint(target->transform()->position());
  pointer->StartTutorial(target->transform());
  EXPECT_TRUE(pointer->gmo_pointerGroup->activeSelf());
  EXPECT_EQ(pointer->tr_pointer->position(), point + engine::Vector3(0, 250, 0));
  EXPECT_EQ(pointer->startPos, (engine::Vector2{10, 20}));

  // The pointer is placed once and must not follow the target, so its position is compared with
  // the old point after this move.
  target->transform()->SetPosition({-2, 0, 6});
  // The frame counts rest on 60 frames a second: 48 frames are 0.8 s, 18 are 0.3 s, and 48 + 18 +
  // 66 = 132 frames make the full cycle of 2.2 s.
  engine::Loop::RunFrames(48);  // 0.8 s: out
  EXPECT_EQ(pointer->tr_pointer->position(), point + engine::Vector3(0, 250, 0));
  EXPECT_NEAR(pointer->rtr_pointer->anchoredPosition.x, -20, 0.5);
  EXPECT_NEAR(pointer->rtr_pointer->anchoredPosition.y, 60, 0.5);
  engine::Loop::RunFrames(18);  // the hold
  EXPECT_NEAR(pointer->rtr_pointer->anchoredPosition.y, 60, 0.5);
  engine::Loop::RunFrames(66);  // 2.2 s: back at the start
  EXPECT_NEAR(pointer->rtr_pointer->anchoredPosition.x, 10, 0.5);
  EXPECT_NEAR(pointer->rtr_pointer->anchoredPosition.y, 20, 0.5);
  engine::Loop::RunFrames(48);  // and out again
  EXPECT_NEAR(pointer->rtr_pointer->anchoredPosition.y, 60, 0.5);

  pointer->EndTutorial();  // hides only: the loop goes on
  EXPECT_FALSE(pointer->gmo_pointerGroup->activeSelf());
  // 48 + 66 = 114 frames into the second cycle are 1.9 s, the end of the way back, so y is 20
  // again although the group is hidden.
  engine::Loop::RunFrames(66);
  EXPECT_NEAR(pointer->rtr_pointer->anchoredPosition.y, 20, 0.5);

  pointer->StartTutorial(nullptr);  // no target: nothing shows
  EXPECT_FALSE(pointer->gmo_pointerGroup->activeSelf());
}

TEST_F(TutorialTest, PointerAnimationLoopsFromItsFirstActivation) {
  engine::GameObject* object = engine::GameObject::Create("Hint");
  object->SetActive(false);
  auto* animation = object->AddComponent<Common::PointerAnimation>();
  animation->rtr_pointer = engine::GameObject::Create("Hand", object)->AddComponent<engine::RectTransform>();
  animation->rtr_pointer->anchoredPosition = {0, 5};
  animation->animationPos = {0, 100};
  // While the object is inactive Start does not run, so the hand has to rest at its place.
  engine::Loop::RunFrames(10);
  EXPECT_EQ(animation->rtr_pointer->anchoredPosition, (engine::Vector2{0, 5}));
  object->SetActive(true);
  // One frame for Start, then 48 for the way out from y = 5 to 5 + 100 = 105.
  engine::Loop::RunFrames(1 + 48);
  EXPECT_EQ(animation->startPos, (engine::Vector2{0, 5}));
  EXPECT_NEAR(animation->rtr_pointer->anchoredPosition.y, 105, 2);
  // Hold, way back and second hold take 18 + 48 + 18 = 84 frames, which closes the cycle at y = 5.
  engine::Loop::RunFrames(84);
  EXPECT_NEAR(animation->rtr_pointer->anchoredPosition.y, 5, 2);
}

TEST_F(TutorialTest, SpeechBubbleSitsAboveOrBelowWithItsTailAndLocalisedText) {
  // Imports a one-row table, so the expected message depends on the key lookup and not on the
  // product's own texts.
  engine::Localization::ImportCsv("Key,English\ntutorial_tap_led,Tap the LED\n");
  ASSERT_TRUE(engine::Localization::SetCurrentLanguage("English"));
  engine::GameObject* target = engine::GameObject::Create("Target");
  target->transform()->SetPosition({0, 0, 6});
  auto* bubble = Make<SpeechBubbleTutorial>("Bubble", [](SpeechBubbleTutorial* b) {
    engine::GameObject* root = b->gameObject();
    b->gmo_sppechBubbleGroup = engine::GameObject::Create("Group", root);
    b->gmo_upTail = engine::GameObject::Create("UpTail", root);
    b->gmo_downTail = engine::GameObject::Create("DownTail", root);
    b->tr_sppechBubble = engine::GameObject::Create("Place", root)->transform();
    b->txt_message = engine::GameObject::Create("Message", root)->AddComponent<KIVO::Typography>();
    // Has to be set inside fill, as Awake binds EndTutorial to this button when Make activates the
    // object.
    b->btn_endTutorial = engine::GameObject::Create("End", root)->AddComponent<DesignSystem::CustomButton>();
    b->gmo_sppechBubbleGroup->SetActive(false);
  });
  const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(target->transform()->position());

  // Below the target: the offset is subtracted, giving y - 332, and the down tail replaces the up
  // tail.
  bubble->StartTutorial(target->transform(), "tutorial_tap_led", false);
  EXPECT_FALSE(bubble->isUp);
  EXPECT_EQ(bubble->tr_sppechBubble->position(), p - engine::Vector3(0, 332, 0));
  EXPECT_FALSE(bubble->gmo_upTail->activeSelf());
  EXPECT_TRUE(bubble->gmo_downTail->activeSelf());
  EXPECT_EQ(bubble->txt_message->text, "Tap the LED");
  EXPECT_TRUE(bubble->gmo_sppechBubbleGroup->activeSelf());

  // Started again without hiding first: position and both tails must switch over, not just add to
  // the earlier state.
  bubble->StartTutorial(target->transform(), "tutorial_tap_led", true);
  EXPECT_EQ(bubble->tr_sppechBubble->position(), p + engine::Vector3(0, 332, 0));
  EXPECT_TRUE(bubble->gmo_upTail->activeSelf());
  EXPECT_FALSE(bubble->gmo_downTail->activeSelf());

  bubble->HideEndButton();
  EXPECT_FALSE(bubble->btn_endTutorial->gameObject()->activeSelf());
  bubble->ShowEndButton();
  EXPECT_TRUE(bubble->btn_endTutorial->gameObject()->activeSelf());
  bubble->HideTutorial();
  EXPECT_FALSE(bubble->gmo_sppechBubbleGroup->activeSelf());
  // Showing, hiding and toggling the end button leave the script where it is; only EndTutorial
  // advances it.
  EXPECT_EQ(nexts, 0);

  bubble->StartTutorial(target->transform(), "tutorial_tap_led", true);
  bubble->btn_endTutorial->onClick.Invoke();  // bound at creation: hide and next
  EXPECT_FALSE(bubble->gmo_sppechBubbleGroup->activeSelf());
  EXPECT_EQ(nexts, 1);

  // The group was hidden by the click above and must stay so, since the call returns before it
  // reaches the group.
  bubble->StartTutorial(nullptr, "tutorial_tap_led", true);  // no target: nothing shows
  EXPECT_FALSE(bubble->gmo_sppechBubbleGroup->activeSelf());
}

TEST_F(TutorialTest, ButtonHintsShowTheirGroupAndTheirButtonOnlyAdvances) {
  auto* coding = Make<CodingIconButtonTutorial>("CodingHint", [](CodingIconButtonTutorial* t) {
    t->gmo_codingIconGroup = engine::GameObject::Create("Group", t->gameObject());
    t->btn_codingIcon = engine::GameObject::Create("Icon", t->gmo_codingIconGroup.Get())->AddComponent<DesignSystem::CustomButton>();
  });
  auto* serial = Make<SerialMonitorTutorial>("SerialHint", [](SerialMonitorTutorial* t) {
    t->gmo_serialGroup = engine::GameObject::Create("Group", t->gameObject());
    t->btn_serialMonitor = engine::GameObject::Create("Icon", t->gmo_serialGroup.Get())->AddComponent<DesignSystem::CustomButton>();
  });
  // The group is created active, so EndTutorial is checked first, and StartTutorial then has a
  // visible change to make.
  coding->EndTutorial();
  EXPECT_FALSE(coding->gmo_codingIconGroup->activeSelf());
  coding->StartTutorial();
  EXPECT_TRUE(coding->gmo_codingIconGroup->activeSelf());
  coding->btn_codingIcon->onClick.Invoke();
  EXPECT_EQ(nexts, 1);
  // Both hints share the counter, so the serial hint's click takes it from 1 to 2.
  serial->StartTutorial();
  serial->btn_serialMonitor->onClick.Invoke();
  EXPECT_EQ(nexts, 2);
  serial->EndTutorial();
  EXPECT_FALSE(serial->gmo_serialGroup->activeSelf());
}

// ---- the modal family ----

DesignSystem::CustomButton* Button(ModalTutorial* t, const std::string& name) {
  return engine::GameObject::Create(name, t->gameObject())->AddComponent<DesignSystem::CustomButton>();
}

engine::Slider* Slider(ModalTutorial* t) {
  auto* slider = engine::GameObject::Create("Slider", t->gameObject())->AddComponent<engine::Slider>();
  // Leaves room for the values the tests set, up to 900, which a smaller maximum could clip.
  slider->maxValue = 1023;
  slider->wholeNumbers = true;
  return slider;
}

using Press = void (*)(DesignSystem::CustomButton&);
// Down and Click raise the event directly on the button, without pointer input or a hit test, so
// just the binding is tested.
void Down(DesignSystem::CustomButton& b) { b.onPointerDown.Invoke(); }
void Click(DesignSystem::CustomButton& b) { b.onClick.Invoke(); }

// One control of a modal tutorial, its event, and whether it advances only while not done.
struct ModalCase {
  std::string name;
  // Builds the tutorial and hands the button back through the reference, because the field that
  // holds it has a different name and class in each case.
  std::function<ModalTutorial*(TutorialTest&, DesignSystem::CustomButton*&)> make;
  Press press;
  bool unlessDone;
};

// MakeModal is public because Case, a free function, cannot reach the protected Make.
class ModalTable : public TutorialTest {
 public:
  template <class T>
  T* MakeModal(const std::string& name, const std::function<void(T*)>& fill) {
    return Make<T>(name, fill);
  }
};

// The member pointer is a template argument, so one function covers tutorials whose button fields
// differ in class and name.
template <class T, engine::Ref<DesignSystem::CustomButton> T::*field>
ModalCase Case(const std::string& name, Press press, bool unlessDone) {
  return {name,
          [name](TutorialTest& test, DesignSystem::CustomButton*& button) -> ModalTutorial* {
            // The downcast holds only for a test that runs on the ModalTable fixture, as the table
            // below does. Capturing button by reference is fine because Make calls fill before it
            // returns.
            return static_cast<ModalTable&>(test).MakeModal<T>(name, [&button](T* t) {
              button = Button(t, "Control");
              t->*field = button;
            });
          },
          press, unlessDone};
}

TEST_F(ModalTable, EachControlAdvancesAsTheTableSays) {
  const std::vector<ModalCase> cases = {
      Case<CdsTutorial, &CdsTutorial::btn_handle>("Cds", Down, false),
      Case<Dht11Tutorial, &Dht11Tutorial::btn_temperature>("Dht11.temperature", Down, false),
      Case<Dht11Tutorial, &Dht11Tutorial::btn_humidity>("Dht11.humidity", Down, false),
      Case<IrSensorTutorial, &IrSensorTutorial::btn_handle>("IrSensor", Down, true),
      Case<JoystickTutorial, &JoystickTutorial::btn_joystick>("Joystick", Down, false),
      Case<PotentiometerTutorial, &PotentiometerTutorial::btn_dial>("Potentiometer", Down, false),
      Case<SoilMoistureSensorTutorial, &SoilMoistureSensorTutorial::btn_watering>("SoilMoisture", Click, true),
      Case<TiltSensorTutorial, &TiltSensorTutorial::btn_tiltSensor>("TiltSensor", Down, false),
      Case<UltrasonicSensorTutorial, &UltrasonicSensorTutorial::btn_handle>("Ultrasonic", Down, false),
      Case<WaterLevelSensorTutorial, &WaterLevelSensorTutorial::btn_handle>("WaterLevel", Down, false),
      Case<SerialModalTutorial, &SerialModalTutorial::btn_basicNext>("Serial.basicNext", Down, true),
  };
  for (const ModalCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The counter is shared by the whole loop and has to start at zero for each row.
    nexts = 0;
    DesignSystem::CustomButton* button = nullptr;
    ModalTutorial* tutorial = c.make(*this, button);
    ASSERT_NE(button, nullptr);
    c.press(*button);
    EXPECT_EQ(nexts, 0);  // unbound until Initialized
    tutorial->Initialized();
    c.press(*button);
    EXPECT_EQ(nexts, 1);
    // Picks the event the row does not name: a Down row is tried with Click and a Click row with
    // Down, and neither that nor the release may raise the count.
    Press other = c.press == Down ? Click : Down;
    other(*button);  // only the table's event counts
    button->onPointerUp.Invoke();
    EXPECT_EQ(nexts, 1);
    tutorial->isDone = true;
    c.press(*button);
    // With isDone set, a row marked unlessDone stays at 1, while the others count on to 2.
    EXPECT_EQ(nexts, c.unlessDone ? 1 : 2);
    // Cleared so that the unlessDone rows can advance again in the double-binding check.
    tutorial->isDone = false;
    tutorial->Initialized();  // bound twice: two nexts per press
    nexts = 0;
    c.press(*button);
    EXPECT_EQ(nexts, 2);
  }
}

// The threshold is inclusive: 499 does nothing and 500 advances. Further changes above it advance
// again, as 800 shows, until isDone blocks 900.
TEST_F(ModalTable, CdsSliderAdvancesFrom500UnlessDone) {
  auto* cds = Make<CdsTutorial>("Cds", [](CdsTutorial* t) { t->slider = Slider(t); });
  cds->Initialized();
  cds->slider->SetValue(499);
  EXPECT_EQ(nexts, 0);
  cds->slider->SetValue(500);
  EXPECT_EQ(nexts, 1);
  cds->slider->SetValue(800);
  EXPECT_EQ(nexts, 2);
  cds->isDone = true;
  cds->slider->SetValue(900);
  EXPECT_EQ(nexts, 2);
}

TEST_F(ModalTable, SoundCountsTwentyThenSixtyAndNeverResets) {
  auto* sound = Make<SoundSensorTutorial>("Sound", [](SoundSensorTutorial* t) { t->slider = Slider(t); });
  sound->Initialized();
  // The tutorial counts value changes, not loudness; each value differs from the one before, so 19
  // calls make 19 changes.
  for (int i = 1; i <= 19; ++i) sound->slider->SetValue(static_cast<float>(i));
  EXPECT_EQ(nexts, 0);
  sound->slider->SetValue(20);
  EXPECT_EQ(nexts, 1);
  EXPECT_FALSE(sound->isDone);
  // Brings the count from 20 to 59, one short of the second mark, with no advance in between.
  for (int i = 21; i <= 59; ++i) sound->slider->SetValue(static_cast<float>(i));
  EXPECT_EQ(nexts, 1);
  sound->slider->SetValue(60);
  EXPECT_EQ(nexts, 2);
  EXPECT_TRUE(sound->isDone);
  // Once done, a change neither advances nor counts, so count stays at 60.
  sound->slider->SetValue(61);
  EXPECT_EQ(nexts, 2);
  EXPECT_EQ(sound->count, 60);
  sound->isDone = false;  // the script's next step: counting goes on from 60
  // The count goes to 61, already past both marks, so clearing isDone alone brings no further
  // advance.
  sound->slider->SetValue(62);
  EXPECT_EQ(sound->count, 61);
  EXPECT_EQ(nexts, 2);
}

TEST_F(ModalTable, SerialSendAdvancesOnlyOnTheExactCommand) {
  auto* serial = Make<SerialModalTutorial>("Serial", [](SerialModalTutorial* t) {
    t->correctCommand = "LED ON";
    t->btn_masterSend = Button(t, "MasterSend");
    t->btn_bluetoothSend = Button(t, "BluetoothSend");
    t->btn_offMasterSend = Button(t, "OffMasterSend");
    t->btn_offBluetoothSend = Button(t, "OffBluetoothSend");
    // Loops over the addresses of the four Refs, so that each field receives an input of its own.
    for (auto* field : {&t->inputField_master, &t->inputField_bluetooth, &t->inputField_offMaster, &t->inputField_offBluetooth})
      *field = engine::GameObject::Create("Field", t->gameObject())->AddComponent<engine::InputField>();
  });
  serial->Initialized();
  serial->isDone = true;  // no test of it here
  // Pairs each send button with the field it must read; the fields are separate, so a button
  // reading the wrong one would miss its command.
  const std::vector<std::pair<DesignSystem::CustomButton*, engine::InputField*>> pairs = {
      {serial->btn_masterSend.Get(), serial->inputField_master.Get()},
      {serial->btn_bluetoothSend.Get(), serial->inputField_bluetooth.Get()},
      {serial->btn_offMasterSend.Get(), serial->inputField_offMaster.Get()},
      {serial->btn_offBluetoothSend.Get(), serial->inputField_offBluetooth.Get()}};
  int expected = 0;
  for (auto [button, field] : pairs) {
    // Near misses that a looser comparison would accept: other case, a trailing space, a doubled
    // space, and an empty field.
    for (const std::string text : {"led on", "LED ON ", "LED  ON", ""}) {
      field->SetText(text);
      button->onPointerUp.Invoke();
    }
    EXPECT_EQ(nexts, expected);
    field->SetText("LED ON");
    button->onPointerDown.Invoke();  // only the release sends
    EXPECT_EQ(nexts, expected);
    button->onPointerUp.Invoke();
    EXPECT_EQ(nexts, ++expected);
  }
  // Called directly, the check advances in the same way as through a button.
  serial->CheckCommand("LED ON");
  EXPECT_EQ(nexts, expected + 1);
}

TEST_F(ModalTable, OverlaysShowAndHideByIndexAndAnIndexOutsideIsLogged) {
  engine::LogCapture log;
  auto* tilt = Make<TiltSensorTutorial>("Tilt", [](TiltSensorTutorial* t) {
    for (int i = 0; i < 2; ++i) {
      t->tutorials.emplace_back(engine::GameObject::Create("Overlay" + std::to_string(i), t->gameObject()));
      // Both overlays start hidden, so an active one shows which index was used.
      t->tutorials.back()->SetActive(false);
    }
  });
  EXPECT_TRUE(tilt->IsFirst());
  EXPECT_FALSE(tilt->IsDone());
  tilt->SetCurrentIndex(1);
  tilt->OnCurrentTutorial();
  EXPECT_FALSE(tilt->tutorials[0]->activeSelf());
  EXPECT_TRUE(tilt->tutorials[1]->activeSelf());
  tilt->OffCurrentTutorial();
  EXPECT_FALSE(tilt->tutorials[1]->activeSelf());
  EXPECT_EQ(log.Count(engine::LogLevel::WARNING), 0u);

  // One past the end and one below zero. Showing and hiding each log a warning, so two indices
  // make 2 x 2 = 4.
  for (int index : {2, -1}) {
    tilt->SetCurrentIndex(index);
    tilt->OnCurrentTutorial();
    tilt->OffCurrentTutorial();
  }
  EXPECT_FALSE(tilt->tutorials[0]->activeSelf());
  EXPECT_FALSE(tilt->tutorials[1]->activeSelf());
  EXPECT_EQ(log.Count(engine::LogLevel::WARNING), 4u);
  tilt->Initialized();  // no button in the template: nothing bound, nothing breaks
}

}  // namespace
}  // namespace LearningCourse::Tutorials::testing
