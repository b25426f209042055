// The maker-space popups from their shipped templates: the parts list under 96 (also from the guided
// lesson's parts button), and the assembled part and the alert under the stand-in keys a host would
// give them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/resources/ResourceManager.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/ui/kit/text/Typography.h"
#include "circuits/assembly3d/fingers/MoveCircuitFingers.h"
#include "circuits/editor2d/commands/CircuitView.h"
#include "circuits/editor2d/input/DraggingCircuitComponent.h"
#include "circuits/editor2d/model/Boards.h"
#include "circuits/editor2d/model/JumperWire.h"
#include "circuits/editor2d/model/JumperWireLine.h"
#include "circuits/editor2d/model/JumperWirePoint.h"
#include "circuits/editor2d/model/Parts.h"
#include "circuits/editor2d/model/Pin.h"
#include "circuits/assembly3d/input/AssemblingController.h"
#include "circuits/assembly3d/input/CameraHandler.h"
#include "circuits/assembly3d/input/InputController.h"
#include "circuits/assembly3d/input/MoveHandlers.h"
#include "circuits/assembly3d/page/Controller_3DSimulation.h"
#include "circuits/assembly3d/page/FreeCircuitAssembleData.h"
#include "circuits/assembly3d/page/Page_3DSimulation.h"
#include "circuits/assembly3d/page/SimulationPartsList.h"
#include "circuits/assembly3d/parts/CircuitComponent.h"
#include "circuits/assembly3d/parts/ColorSetter.h"
#include "circuits/assembly3d/parts/ScreenMarkers.h"
#include "circuits/assembly3d/parts/StaticCircuitComponent.h"
#include "circuits/assembly3d/settings/ColorSetting.h"
#include "circuits/assembly3d/settings/PotentiometerSetting.h"
#include "circuits/assembly3d/settings/ResistorSetting.h"
#include "circuits/lesson/page/Controller_CircuitAssemble.h"
#include "circuits/lesson/page/Model_CircuitAssemble.h"
#include "circuits/lesson/page/Page_CircuitAssemble.h"
#include "circuits/lesson/page/WiringInfoRow.h"
#include "circuits/lesson/players/AnimationPlayer.h"
#include "circuits/lesson/players/CircuitAnimationPlayer.h"
#include "circuits/lesson/players/CircuitAssemble.h"
#include "circuits/editor2d/page/Page_Simulator.h"
#include "circuits/editor2d/page/SceneHelpers.h"
#include "circuits/editor2d/page/SimulatorView.h"
#include "makerspace/exploring/catalogue/ExploringContentCard.h"
#include "makerspace/exploring/catalogue/ExploringContentsContainer.h"
#include "makerspace/exploring/catalogue/ExploringMain.h"
#include "makerspace/exploring/project/ExploringContent.h"
#include "makerspace/exploring/kit/KivoKit.h"
#include "makerspace/steps/cards/MakingAssemblyCard.h"
#include "makerspace/steps/cards/MakingAssemblyTray.h"
#include "makerspace/steps/cards/PartModeling.h"
#include "makerspace/steps/targets/TargetPartModeling.h"
#include "makerspace/steps/viewing/ExaminingTarget.h"
#include "makerspace/steps/viewing/Showcase.h"
#include "makerspace/steps/viewing/TouchButtons.h"
#include "makerspace/making/popups/AlertMakerSpace.h"
#include "makerspace/making/popups/AssemblingComplete.h"
#include "makerspace/making/popups/AssemblyParts.h"
#include "makerspace/making/play/MakingContentResult.h"
#include "makerspace/play/base/PlayTarget.h"
#include "makerspace/play/candy/CandyDispenser.h"
#include "makerspace/play/tutorials/Tutorials.h"
#include "makerspace/steps/base/AssembleStep.h"
#include "makerspace/steps/base/MakingContentStep.h"
#include "makerspace/making/progress/MakingLoading.h"
#include "makerspace/making/progress/MakingProgressBar.h"
#include "makerspace/making/assemble/MakingContentAssemble.h"
#include "makerspace/play/props/Props.h"
#include "makerspace/play/smartfarm/SmartFarm.h"
#include "makerspace/making/dialogue/Dialogue.h"
#include "makerspace/play/dice/ElectronicDice.h"
#include "makerspace/play/rsp/RockScissorsPaper.h"
#include "makerspace/play/trashcan/SmartTrashCan.h"
#include "makerspace/exploring/kitcourse/KivoKitContent.h"
#include "makerspace/exploring/parts/PartsView.h"
#include "makerspace/exploring/robot/RovikViews.h"
#include "makerspace/making/pages/MakingContentPages.h"
#include "makerspace/exploring/kitmission/KitCodingMission.h"
#include "makerspace/testing/MakerSpaceWorld.h"
#include "platform/core/device/Screen.h"
#include "platform/core/objects/GameObject.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/driver/UiDriver.h"

namespace KIVO::testing {
namespace {

using LearningCourse::Common::Parts;

// A part of the lesson's picture sheet.
Parts Part(const std::string& key, int count, const std::string& sprite) {
  // The sprite name serves twice, as the end of the asset path and as the sprite inside the sheet:
  // "part_led" gives "circuits/lesson/Images/part_led" with the sub-object "part_led".
  return {key, count, {"circuits/lesson/Images/" + sprite, sprite}};
}

// What a made card displays. The picture is a bare pointer that owns nothing, so it is compared
// while the popup still holds the sprite; null means no picture.
struct Card {
  std::string name, count;
  const engine::Sprite* picture;
};

class MakingPopups : public MakerSpaceWorld {
 protected:
  void SetUp() override {
    MakerSpaceWorld::SetUp();
    UseStandInKeys();
  }
  // The topmost popup as a P, or null both when the stack is empty and when another type is on
  // top. That lets it serve as a condition to poll.
  template <class P>
  static P* Top() {
    std::vector<Frame*> popups = Manager().PopupStack();
    return popups.empty() ? nullptr : dynamic_cast<P*>(popups.back());
  }
  // Opening is asynchronous, so the call is started and then polled until a P is on top. If none
  // comes, the expectation fails and null is returned, which is why the tests assert the result
  // before using it.
  template <class P>
  P* Open(FRAME_KEY key, engine::Args args) {
    Manager().OpenPopupAsync(key, std::move(args)).Forget();
    EXPECT_TRUE(Until([] { return Top<P>() != nullptr; }));
    return Top<P>();
  }
  // Reads the cards back from their widgets, not from partsInfos, with the same positions
  // CreatePartCard fills. at() throws when the template has too few texts or images, where
  // CreatePartCard would quietly skip them.
  static std::vector<Card> Cards(Popup_AssemblyParts* popup) {
    std::vector<Card> cards;
    for (engine::GameObject* card : popup->Cards()) {
      auto texts = card->GetComponentsInChildren<Typography>(true);
      auto images = card->GetComponentsInChildren<engine::Image>(true);
      cards.push_back({texts.at(0)->text, texts.at(1)->text, images.at(2)->sprite.get()});
    }
    return cards;
  }
};

TEST_F(MakingPopups, PartsGiveOneCardEachCentredBelowSixAndLeftAlignedWithPaddingFromSix) {
  Start();
  // Each count is the part's place in the list, so a card showing "Jumper wire" with "x3" proves
  // that name and count came from the same entry.
  const std::vector<Parts> six = {Part("text_part_led", 1, "part_led"), Part("text_part_resistor", 2, "part_resistor"),
                                  Part("text_part_jumperWire", 3, "part_wire"), Part("text_part_led", 4, "part_led"),
                                  Part("text_part_resistor", 5, "part_resistor"), Part("text_part_jumperWire", 6, "part_wire")};
  // Five and six lie on the two sides of the limit in LoadPartsInfo. The second pass also shows
  // that no cards remain from the first: leftovers would make it 11 instead of 6.
  for (size_t n : {5u, 6u}) {
    SCOPED_TRACE(n);
    auto* popup = Open<Popup_AssemblyParts>(FRAME_KEY::POPUP_CIRCUIT_ASSEMBLE_PARTS,
                                            {std::vector<Parts>(six.begin(), six.begin() + n)});
    ASSERT_TRUE(popup);
    EXPECT_EQ(TopPopupKey(), "POPUP_CIRCUIT_ASSEMBLE_PARTS");
    Seconds(0.2);
    std::vector<Card> cards = Cards(popup);
    ASSERT_EQ(cards.size(), n);
    EXPECT_EQ(cards[0].name, "LED");
    EXPECT_EQ(cards[1].name, "Resistor");
    EXPECT_EQ(cards[2].name, "Jumper wire");
    EXPECT_EQ(cards[2].count, "x3");
    ASSERT_TRUE(cards[2].picture);
    EXPECT_EQ(cards[2].picture->name, "part_wire");
    const engine::HorizontalLayoutGroup* group = popup->layoutGroup();
    ASSERT_TRUE(group);
    if (n == 5) {
      EXPECT_EQ(popup->rtr_ContentRect->pivot, (engine::Vector2{0.5f, 0.5f}));
    } else {
      EXPECT_EQ(popup->rtr_ContentRect->pivot, (engine::Vector2{0.f, 0.5f}));
      // Written as a number and not as LAYOUT_PADDING, so that a change of the constant shows up
      // here.
      EXPECT_EQ(group->padding.left, 138);
      EXPECT_EQ(group->padding.right, 138);
    }
    { auto r = engine::ui::Click("Popup_AssemblyParts/Window/button_close"); ASSERT_TRUE(r.ok) << r.message; }
    // The stack has to be empty before the next pass, or Top would find the old popup at once and
    // Open would return that one.
    EXPECT_TRUE(Until([] { return Manager().PopupStack().empty(); }));
  }
  // Any other first argument reads as none.
  auto* popup = Open<Popup_AssemblyParts>(FRAME_KEY::POPUP_CIRCUIT_ASSEMBLE_PARTS, {std::string("LED")});
  ASSERT_TRUE(popup);
  Seconds(0.2);
  EXPECT_TRUE(popup->Cards().empty());
}

// The sprites come one after the other; no card shows before the last has arrived, and one that
// fails or names no sprite of a sheet leaves its card without a picture.
TEST_F(MakingPopups, NoCardBeforeEverySpriteAndAFailingSpriteGivesACardWithoutPicture) {
  // At 100 bytes a frame the first sprite needs 30 frames and the last one 6. At 60 frames a
  // second the first alone takes half a second, so the check after 0.4 s falls within its load.
  RemoteSprite("circuits/lesson/Images/part_led", "part_led", 3000);
  RemoteSprite("circuits/lesson/Images/part_wire", "part_wire", 600);
  assets.source->SetBytesPerFrame(100);
  Start();
  // The two middle parts fail in different ways: the second names a sprite that does not exist, so
  // its load throws, while the third has an empty sub-object name and is turned away before any
  // load.
  const std::vector<Parts> parts = {Part("text_part_led", 1, "part_led"), Part("text_part_resistor", 1, "no_such_part"),
                                    {"text_part_resistor", 2, {"circuits/lesson/Images/part_resistor", ""}},
                                    Part("text_part_jumperWire", 3, "part_wire")};
  auto* popup = Open<Popup_AssemblyParts>(FRAME_KEY::POPUP_CIRCUIT_ASSEMBLE_PARTS, {parts});
  ASSERT_TRUE(popup);
  Seconds(0.4);  // the first sprite is still on its way
  EXPECT_TRUE(popup->Cards().empty());
  ASSERT_TRUE(Until([&] { return !popup->Cards().empty(); }, 3));
  std::vector<Card> cards = Cards(popup);
  ASSERT_EQ(cards.size(), 4u);
  ASSERT_TRUE(cards[0].picture);
  EXPECT_EQ(cards[0].picture->name, "part_led");
  EXPECT_FALSE(cards[1].picture);
  EXPECT_FALSE(cards[2].picture);
  // The second and third cards share a name and both lack a picture; the count tells them apart
  // and shows that the order was kept.
  EXPECT_EQ(cards[2].count, "x2");
  ASSERT_TRUE(cards[3].picture);
  EXPECT_EQ(cards[3].picture->name, "part_wire");
  // Both failures log the part's key, not its localised name, and begin with the same words, so
  // one search finds the two lines.
  EXPECT_EQ(LogLines("Controller_AssemblyParts: the picture of \"text_part_resistor\""), 2);
}

// The guided lesson's parts button opens this popup under 96 with the shipped practice's parts.
TEST_F(MakingPopups, TheLessonsPartsButtonShowsItsPartsInThisPopup) {
  Start();
  engine::Task<> scene = ResourceManager::Instance()->LoadSceneAsync("Scenes/CircuitAssembleScene", nullptr);
  // The test body is no coroutine, so it polls the tasks to completion; Result() further down is
  // read only after that.
  ASSERT_TRUE(Until([&] { return scene.IsCompleted(); }));
  engine::Task<std::shared_ptr<LearningCourse::Common::CircuitAssemble>> load =
      ResourceManager::Instance()->LoadAssetAsync<LearningCourse::Common::CircuitAssemble>(
          "circuits/lesson/Practice_LedCircuit");
  ASSERT_TRUE(Until([&] { return load.IsCompleted(); }));
  Manager().OpenPageAsync(FRAME_KEY::PAGE_CIRCUIT_ASSEMBLE, {load.Result(), 3, true}).Forget();
  ASSERT_TRUE(Until([] { return dynamic_cast<Page_CircuitAssemble*>(Manager().CurrentPage()) != nullptr; }));
  Seconds(0.5);
  ASSERT_TRUE(engine::ui::Click("btn_allParts").ok);
  ASSERT_TRUE(Until([] { return Top<Popup_AssemblyParts>() != nullptr; }));
  Seconds(0.2);
  std::vector<Card> cards = Cards(Top<Popup_AssemblyParts>());
  ASSERT_EQ(cards.size(), 3u);
  // Name and count are compared as a pair, in order, so swapped cards fail even when the set of
  // parts is right.
  const std::vector<std::pair<std::string, std::string>> expected = {{"LED", "x1"}, {"Resistor", "x1"}, {"Jumper wire", "x3"}};
  for (size_t i = 0; i < cards.size(); ++i) {
    EXPECT_EQ(std::make_pair(cards[i].name, cards[i].count), expected[i]) << i;
    EXPECT_TRUE(cards[i].picture) << i;
  }
}

class AlertMakerSpace : public MakingPopups {
 protected:
  Popup_AlertMakerSpace* OpenAlert(engine::Args args) {
    return Open<Popup_AlertMakerSpace>(ALERT_MAKER_SPACE_KEY, std::move(args));
  }
  // Looks at the whole hierarchy, so a button that is active itself but sits under a hidden parent
  // counts as not shown.
  static bool Shown(const engine::Ref<DesignSystem::CustomButton>& button) {
    return button && button->gameObject()->activeInHierarchy();
  }
};

TEST_F(AlertMakerSpace, ButtonsLabelsAndActionsFollowTheArguments) {
  Start();
  int oks = 0;
  const std::function<void()> ok = [&] { ++oks; };
  // One opening of the alert: its arguments and what the buttons and labels should then be.
  struct Case {
    const char* what;
    engine::Args args;
    bool cancelShown;
    std::string okLabel, cancelLabel;
  };
  // The second case has an ok action alone, which is enough to show Cancel. The last has five
  // entries but two null actions, so Cancel stays hidden while the label "Go" is still applied.
  // The cancel label is expected in each case, even where its button is hidden.
  const std::vector<Case> cases = {
      {"title and message", {std::string("Title"), std::string("Message")}, false, "OK", "Cancel"},
      {"an ok action", {std::string("Title"), std::string("Message"), ok}, true, "OK", "Cancel"},
      {"labels", {std::string("Title"), std::string("Message"), ok, nullptr, std::string("Go"), std::string("Stay")}, true, "Go", "Stay"},
      {"no action", {std::string("Title"), std::string("Message"), nullptr, nullptr, std::string("Go")}, false, "Go", "Cancel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The arguments are copied out of the case, since the case is const and Open moves what it
    // receives.
    Popup_AlertMakerSpace* alert = OpenAlert(c.args);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text_title->text, "Title");
    EXPECT_EQ(alert->text_message->text, "Message");
    EXPECT_TRUE(Shown(alert->button_OK));
    EXPECT_EQ(Shown(alert->button_cancel), c.cancelShown);
    EXPECT_EQ(alert->text_okButtonLabel->text, c.okLabel);
    EXPECT_EQ(alert->text_cancelButtonLabel->text, c.cancelLabel);
    // Cancel (where shown) closes; without an ok action, OK closes.
    const char* closer = c.cancelShown ? "Window/Buttons/Button_Cancel" : "Window/Buttons/Button_OK";
    ASSERT_TRUE(engine::ui::Click(std::string("Popup_AlertMakerSpace/") + closer).ok);
    EXPECT_TRUE(Until([] { return Manager().PopupStack().empty(); }));
  }
  // Three of the four passes closed without an ok action to run or through Cancel, and none may
  // have called it; the count would show a Cancel wired to the wrong action.
  EXPECT_EQ(oks, 0);
  // A given ok action runs in place of the close.
  ASSERT_TRUE(OpenAlert({std::string("Title"), std::string("Message"), ok}));
  ASSERT_TRUE(engine::ui::Click("Popup_AlertMakerSpace/Window/Buttons/Button_OK").ok);
  EXPECT_EQ(oks, 1);
  // The alert is still on the stack: an ok action that wants it gone has to close it itself.
  EXPECT_EQ(Manager().PopupStack().size(), 1u);
}

TEST_F(AlertMakerSpace, InPortraitTheMatchIsPortraitsUntilTheAlertCloses) {
  Start();
  // Turned before the opening, so that the alert comes up in portrait.
  engine::Screen::SetOrientation(engine::ScreenOrientation::PORTRAIT);
  Popup_AlertMakerSpace* alert = OpenAlert({std::string("Title"), std::string("Message")});
  ASSERT_TRUE(alert);
  // Held as a Ref so that it can be tested after the close. The assertion there shows that the
  // scaler outlives the closing and that its value can still be read.
  engine::Ref<engine::CanvasScaler> scaler(alert->GetComponent<engine::CanvasScaler>());
  ASSERT_TRUE(scaler);
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.585f);
  Manager().CloseFrame(false);
  ASSERT_TRUE(scaler);
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0);
  // The orientation belongs to the static Screen and not to the fixture, so it is set back for the
  // tests that follow.
  engine::Screen::SetOrientation(engine::ScreenOrientation::LANDSCAPE_LEFT);
}

class AssemblingComplete : public MakingPopups {
 protected:
  void SetUp() override {
    MakingPopups::SetUp();
    Start();
  }
  static engine::GameObject* Model() {
    engine::GameObject* model = engine::GameObject::Create("AssembledModel");
    // Any scale other than 1 would do; it makes the controller's reset to 1 visible.
    model->transform()->SetLocalScale({3, 3, 3});
    return model;
  }
  // Without a done action the list holds the model alone, which also covers the opening where
  // OnComplete stays empty.
  Popup_AssemblingComplete* OpenWith(engine::GameObject* model, std::function<void()> done = nullptr) {
    engine::Args args{engine::Ref<engine::GameObject>(model)};
    if (done) args.emplace_back(std::move(done));
    return Open<Popup_AssemblingComplete>(ASSEMBLING_COMPLETE_KEY, std::move(args));
  }
  // One axis is enough, as the code under test scales all three alike.
  static float ScaleOf(const engine::Ref<engine::Transform>& t) { return t->localScale().x; }
};

TEST_F(AssemblingComplete, EachOpeningRestartsFromScaleZeroThenShakesAndPunchesWithinBounds) {
  // The second pass matters most: the first leaves the elements at full scale with loops running,
  // and the opening has to bring them back to 0.
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    // Made anew for each pass, because the click on next destroys it.
    engine::GameObject* model = Model();
    Popup_AssemblingComplete* popup = OpenWith(model);
    ASSERT_TRUE(popup);
    EXPECT_EQ(model->transform()->parent(), popup->transform());
    EXPECT_EQ(model->transform()->localScale(), (engine::Vector3{1, 1, 1}));
    for (auto* t : {&popup->getText, &popup->starsParent, &popup->getEffect, &popup->next}) EXPECT_EQ(ScaleOf(*t), 0);
    Seconds(0.4);  // the first half second waits
    EXPECT_EQ(ScaleOf(popup->getText), 0);
    // Now 1.4 s in, past the sequence's end at 1.2 s, so the text and stars are at full size and
    // the completion has filled starEffects.
    Seconds(1.0);
    EXPECT_FLOAT_EQ(ScaleOf(popup->getText), 1);
    EXPECT_FLOAT_EQ(ScaleOf(popup->starsParent), 1);
    ASSERT_GT(popup->stars.size(), 1u);
    EXPECT_EQ(popup->stars[0].Get(), popup->starsParent.Get());
    // One less than stars, since the parent in entry 0 gets no punch.
    EXPECT_EQ(popup->starEffects.size(), popup->stars.size() - 1);
    // At 2.0 s the next button is done too: its half second began when the sequence ended, at
    // about 1.2 s.
    Seconds(0.6);
    EXPECT_FLOAT_EQ(ScaleOf(popup->next), 1);
    // 360 frames are 6 s, longer than the 5 s shake and the longest punch, so the check spans at
    // least one turn of each loop. The 1e-4 allows for float rounding.
    for (int frame = 0; frame < 360; ++frame) {
      Seconds(1.0 / 60);
      const float effect = ScaleOf(popup->getEffect);
      ASSERT_LE(std::abs(effect - 1), 0.1f + 1e-4f) << frame;
      for (size_t i = 1; i < popup->stars.size(); ++i) {
        const float star = ScaleOf(popup->stars[i]);
        // A star may only swell: from 1 up to 1.02, the popup's scale of 0.02 added, and not below
        // its resting size.
        ASSERT_GE(star, 1 - 1e-4f) << frame;
        ASSERT_LE(star, 1.02f + 1e-4f) << frame;
      }
    }
    ASSERT_TRUE(engine::ui::Click("Popup_AssemblingComplete/contents/next/button_next").ok);
    EXPECT_TRUE(Until([] { return Manager().PopupStack().empty(); }));
  }
}

TEST_F(AssemblingComplete, NextDestroysTheModelClosesAndRunsTheAction) {
  int done = 0;
  // The Ref turns false once the object is destroyed, which a bare pointer could not show.
  engine::Ref<engine::GameObject> model(Model());
  ASSERT_TRUE(OpenWith(model.Get(), [&] { ++done; }));
  Seconds(2);
  ASSERT_TRUE(engine::ui::Click("Popup_AssemblingComplete/contents/next/button_next").ok);
  // Checked with no time passing after the click, so the action has to run within the click
  // itself; destruction and closing get a moment more below.
  EXPECT_EQ(done, 1);
  Seconds(0.1);
  EXPECT_FALSE(model);
  EXPECT_TRUE(Manager().PopupStack().empty());
}

TEST_F(AssemblingComplete, WithoutAModelItLogsAndCloses) {
  // Opened directly and not through Open, which would wait for a popup on top while this one
  // closes itself. The string is an argument of the wrong type, so the controller gets an empty
  // model.
  Manager().OpenPopupAsync(ASSEMBLING_COMPLETE_KEY, {std::string("model")}).Forget();
  Seconds(0.5);
  EXPECT_TRUE(Manager().PopupStack().empty());
  EXPECT_EQ(LogLines("Controller_AssemblingComplete: opened without a model"), 1);
}

}  // namespace
}  // namespace KIVO::testing
