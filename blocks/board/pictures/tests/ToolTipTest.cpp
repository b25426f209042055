// Tool tips on the virtual clock (create, show, hide, the slide and the rest position, callbacks one
// frame later, swipes to dismiss), the part-information popup's arguments and the trigger relay.
#include "blocks/board/pictures/ToolTips.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/popups/testing/PopupTestSupport.h"
#include "blocks/board/Arduino.h"
#include "blocks/board/modules/ArduinoLed.h"
#include "blocks/board/modules/ArduinoLight.h"
#include "blocks/board/modules/Buttons.h"
#include "blocks/board/modules/Buzzer.h"
#include "blocks/board/modules/DotMatrix.h"
#include "blocks/board/modules/LCD.h"
#include "blocks/board/modules/LED.h"
#include "blocks/board/modules/MP3.h"
#include "blocks/board/modules/Motors.h"
#include "blocks/board/modules/NeoPixel.h"
#include "blocks/board/modules/RGBLED.h"
#include "blocks/board/modules/Sensors.h"
#include "blocks/board/modules/ServoMotor.h"
#include "blocks/board/pictures/CircuitItem.h"
#include "blocks/runner/CourseState.h"
#include "blocks/runner/Execution.h"
#include "blocks/runner/pads/ColorPads.h"
#include "blocks/runner/pads/InputPads.h"
#include "blocks/runner/pads/ScreenWidgets.h"
#include "blocks/runner/widgets/Block.h"
#include "blocks/runner/widgets/CurriculumBlocks.h"
#include "blocks/runner/widgets/DragAndDrop.h"
#include "blocks/runner/widgets/Zones.h"
#include "blocks/board/dino/GoogleDinoGameController.h"
#include "blocks/board/panels/ColorSensorView.h"
#include "blocks/board/panels/ModuleChapterSensorMonitorContainer.h"
#include "blocks/board/panels/SensorValueSlider.h"
#include "blocks/board/panels/TimerIf.h"
#include "blocks/nodes/display/SimulationNeopixel.h"
#include "blocks/board/display/DisplayHelpers.h"
#include "blocks/board/instrument/BopliController.h"
#include "blocks/board/instrument/BopliTypePopup.h"
#include "blocks/board/kit/Kit.h"
#include "blocks/board/pictures/CircuitModuleItemContainer.h"
#include "blocks/board/pictures/ModuleItem.h"
#include "blocks/board/pictures/PartInformationPopupOpener.h"
#include "blocks/board/pictures/testing/ModuleInformationStandIn.h"
#include "platform/assets/AssetTypes.h"
#include "platform/assets/Assets.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/ui/driver/UiDriver.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/widgets/ScrollRect.h"
#include "platform/world/physics2d/Collider2D.h"

namespace KIVO::testing {
namespace {

// Puts a tool tip container inside a scroll list for each test, then drives tool tips through the
// container, their buttons or made-up pointer events. Time moves only through Frames, Seconds and
// RunUntil, so slides and deferred callbacks can be checked at exact moments. Callbacks push text
// into calls, and comparing that list shows what ran, how often and in what order. Create relies
// on the template that SetUp waits for. The last two tests leave tool tips aside: one opens the
// part popup from its button, the other moves colliders past a trigger relay.
class ToolTipTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    // Asset addresses resolve under the source tree, so the tests do not depend on the working
    // directory.
    engine::Assets::SetRoot(std::string(KIVO_SOURCE_DIR) + "/assets");
    UseModuleInformationStandIn();
    // Keys are a prefix plus the part name: explain_simulation_ feeds the tool tips, title_module_
    // and summary_module_ feed the popup. The tests compare against these exact sentences.
    engine::Localization::ImportCsv(
        "Key,English\nexplain_simulation_LED,Connect the long leg to pin 13\n"
        "explain_simulation_Buzzer,The buzzer sounds\ntitle_module_LCD,LCD display\n"
        "summary_module_LCD,Shows two rows of text\n");
    engine::Localization::SetCurrentLanguage("English");
    // The page's scroll list holds the container, whose first child is the page's own header.
    engine::GameObject* list = engine::GameObject::Create("ScrollList", engine::GameObject::Find("MainCanvas"));
    auto* listBox = list->AddComponent<engine::RectTransform>();
    listBox->sizeDelta = {1000, 1000};
    engine::GameObject* tips = engine::GameObject::Create("Tooltips", list);
    auto* tipsBox = tips->AddComponent<engine::RectTransform>();
    // At 2000 high inside a list of 1000, the content has room to scroll.
    tipsBox->sizeDelta = {1000, 2000};
    engine::GameObject::Create("Header", tips)->AddComponent<engine::RectTransform>();
    scroll = list->AddComponent<engine::ScrollRect>();
    scroll->content = tipsBox;
    scroll->horizontal = false;
    container = tips->AddComponent<ToolTipContainer>();
    // Waits for the template to load, up to the limit of 60. The first test asserts that it did.
    engine::Loop::RunUntil([this] { return container->IsTemplateLoaded(); }, 60);
  }

  // The part's tool tip, created with a callback that counts.
  InGameToolTip* Create(const std::string& part) {
    // The part name is captured by value because the callback runs a frame later, when this
    // function's argument may be gone.
    container->CreateToolTip(part, [this, part] { calls.push_back("shown " + part); });
    return container->ToolTipOf(part);
  }
  static engine::PointerEventData At(float x, float y) {
    engine::PointerEventData data;
    data.position = {x, y};
    return data;
  }
  // A swipe handled by the tool tip itself: begin at (900, 500), then the steps.
  static void Swipe(InGameToolTip* tip, const std::vector<engine::Vector2>& steps) {
    engine::PointerEventData data = At(900, 500);
    tip->OnBeginDrag(data);
    for (engine::Vector2 step : steps) {
      // Each step is an offset from the starting point, not from the step before: {-20, 0} then
      // {-41, 0} ends at x 859, not 839.
      data.position = engine::Vector2{900, 500} + step;
      tip->OnDrag(data);
    }
    tip->OnEndDrag(data);
  }

  engine::ScrollRect* scroll = nullptr;
  ToolTipContainer* container = nullptr;
  std::vector<std::string> calls;
};

TEST_F(ToolTipTest, ACreatedToolTipShowsAtOnceAndCallsBackOneFrameLater) {
  ASSERT_TRUE(container->IsTemplateLoaded());
  EXPECT_FALSE(container->IsToolTipCreated("LED"));
  InGameToolTip* tip = Create("LED");
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(container->IsToolTipCreated("LED"));
  EXPECT_TRUE(tip->gameObject()->activeSelf());
  // Index 0 belongs to the page's header, so 1 is the first place a tool tip can take.
  EXPECT_EQ(tip->transform()->GetSiblingIndex(), 1);
  EXPECT_EQ(tip->text_explain->text, "Connect the long leg to pin 13");
  // The callback must not run inside the create call, so a caller can finish its own work before
  // hearing back.
  EXPECT_TRUE(calls.empty());
  Frames(1);
  EXPECT_EQ(calls, std::vector<std::string>{"shown LED"});

  Create("Buzzer");
  EXPECT_EQ(container->ToolTipOf("Buzzer")->transform()->GetSiblingIndex(), 1) << "the newest first";
  EXPECT_EQ(container->OpenToolTips(), (std::vector<std::string>{"Buzzer", "LED"}));
}

TEST_F(ToolTipTest, ShowingAShownToolTipCallsNothingBackAndASecondCreateShowsTheFirst) {
  InGameToolTip* tip = Create("LED");
  Frames(2);
  // Drops the entry left by Create, so anything found below comes from the second show.
  calls.clear();
  container->ShowToolTip("LED", [this] { calls.push_back("again"); });
  // Three frames are more than the one a callback needs, so an empty list means the callback was
  // dropped and not merely late.
  Frames(3);
  EXPECT_TRUE(calls.empty());

  // Counted while the LED tool tip exists, so the number must be the same after the second create.
  const int children = container->transform()->childCount();
  container->HideToolTip("LED");
  Frames(30);
  EXPECT_FALSE(tip->gameObject()->activeSelf());
  // Creating a part that already has a hidden tool tip shows the same object again, yet still runs
  // the new callback, once. The hide above passed no callback and adds nothing to the list.
  Create("LED");
  EXPECT_EQ(container->transform()->childCount(), children) << "no second tool tip for one part";
  EXPECT_EQ(container->ToolTipOf("LED"), tip);
  EXPECT_TRUE(tip->gameObject()->activeSelf());
  Frames(1);
  EXPECT_EQ(calls, std::vector<std::string>{"shown LED"});
}

TEST_F(ToolTipTest, HidingSlidesOutBy1000In03SecondsThenRestsAndCallsBack) {
  InGameToolTip* tip = Create("LED");
  Frames(1);
  const float x = tip->transform()->localPosition().x;
  container->HideToolTip("LED", [this] { calls.push_back("hidden"); });
  // The part leaves the open list as soon as hiding starts, although its object stays active until
  // the slide ends.
  EXPECT_TRUE(container->OpenToolTips().empty());
  // Half of the 0.3 seconds. The bounds only ask for a shift between 100 and 1000 to the left, so
  // the test does not depend on the easing curve.
  Seconds(0.15);
  EXPECT_LT(tip->transform()->localPosition().x, x - 100);
  EXPECT_GT(tip->transform()->localPosition().x, x - 1000);
  EXPECT_TRUE(tip->gameObject()->activeSelf());
  Seconds(0.15);
  EXPECT_FALSE(tip->gameObject()->activeSelf());
  // Once hidden, the tool tip is put back at its rest position instead of staying 1000 to the
  // left, so the next show starts from a known place.
  const engine::Vector3 rest = tip->transform()->localPosition();
  EXPECT_FLOAT_EQ(rest.x, 60);
  EXPECT_FLOAT_EQ(rest.y, tip->GetPrefferedHeight() + 24);
  // The slide is over, but the hide callback still waits for the next frame, just as the create
  // callback does.
  EXPECT_EQ(calls, std::vector<std::string>{"shown LED"});
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"shown LED", "hidden"}));

  container->ShowToolTip("LED", [this] { calls.push_back("back"); });
  EXPECT_TRUE(tip->gameObject()->activeSelf());
  EXPECT_EQ(tip->image->color, InGameToolTip::TOOLTIP_ORIGIN_COLOR) << "the template's colour";
  Frames(1);
  EXPECT_EQ(calls.back(), "back");
}

TEST_F(ToolTipTest, ASwipeOf39SnapsBackAnd41Closes) {
  InGameToolTip* tip = Create("LED");
  Frames(1);
  const engine::Vector3 start = tip->transform()->localPosition();
  engine::PointerEventData data = At(900, 500);
  tip->OnBeginDrag(data);
  EXPECT_FALSE(scroll->vertical) << "the list holds still while the direction is open";
  // 20 to the left with no vertical movement fixes the direction as horizontal and gives the
  // picture its selected colour.
  data.position = {880, 500};
  tip->OnDrag(data);
  EXPECT_EQ(tip->FixedDirection(), InGameToolTip::Direction::HORIZONTAL);
  EXPECT_EQ(tip->image->color, InGameToolTip::TOOLTIP_SELECTED_COLOR);
  // 900 to 861 is 39 to the left with 2 upwards; the tool tip follows the 39 and ignores the 2.
  data.position = {861, 502};
  tip->OnDrag(data);
  EXPECT_FLOAT_EQ(tip->transform()->localPosition().x, start.x - 39);
  EXPECT_FLOAT_EQ(tip->transform()->localPosition().y, start.y) << "y stays";
  tip->OnEndDrag(data);
  // 39 is too short to close, so position, colour and list scrolling all return to what they were.
  // Together with the 41 below, this pins the limit to within two units.
  EXPECT_EQ(tip->transform()->localPosition(), start);
  EXPECT_EQ(tip->image->color, InGameToolTip::TOOLTIP_ORIGIN_COLOR);
  EXPECT_TRUE(scroll->vertical);
  EXPECT_EQ(container->OpenToolTips(), std::vector<std::string>{"LED"});

  // The first step fixes the direction and the second passes the limit. The part counts as closed
  // when the drag ends, while the object needs the 0.3 seconds of the slide to go inactive.
  Swipe(tip, {{-20, 0}, {-41, 0}});
  EXPECT_TRUE(container->OpenToolTips().empty()) << "closed";
  Seconds(0.3);
  EXPECT_FALSE(tip->gameObject()->activeSelf());
}

TEST_F(ToolTipTest, AVerticalSwipeScrollsTheListAndADragThatFixesNoDirectionGivesScrollingBack) {
  InGameToolTip* tip = Create("LED");
  Frames(1);
  const engine::Vector3 start = tip->transform()->localPosition();
  Swipe(tip, {{12, 15}});  // both over 10 in one step: vertical wins, the picture keeps the selected colour
  EXPECT_EQ(tip->transform()->localPosition(), start);
  EXPECT_EQ(tip->image->color, InGameToolTip::TOOLTIP_SELECTED_COLOR);
  EXPECT_TRUE(scroll->vertical);

  // Neither axis passes 10: 3 and 4, then 6 and 8. Beginning the drag stopped vertical scrolling,
  // so the end of the drag has to restore it even though no direction was chosen.
  Swipe(tip, {{3, 4}, {-6, 8}});  // no direction fixed
  EXPECT_TRUE(scroll->vertical) << "mended: scrolling comes back";
  EXPECT_EQ(tip->transform()->localPosition(), start);
}

TEST_F(ToolTipTest, ATapOnAToolTipNamesItsPartAndTheCloseButtonHidesIt) {
  InGameToolTip* tip = Create("LED");
  Frames(1);
  std::vector<std::string> tapped;
  // The event carries the part name, so one listener on the container can tell its tool tips
  // apart.
  container->OnClickToolTip.AddListener([&](std::string part) { tapped.push_back(part); });
  tip->button->Press();
  EXPECT_EQ(tapped, std::vector<std::string>{"LED"});
  tip->button_close->Press();
  // Covers the slide, then the one extra frame after which the callback runs.
  Seconds(0.3);
  Frames(1);
  EXPECT_FALSE(tip->gameObject()->activeSelf());
  // The first entry comes from creating and the second from closing.
  EXPECT_EQ(calls, (std::vector<std::string>{"shown LED", "shown LED"})) << "the close passes the create callback";
}

TEST_F(ToolTipTest, ThePartInformationButtonOpensThePopupWithTheLcdTextsAndPicture) {
  // A part picture: "Part/Image" beside "Part/Header/Button_Info".
  engine::GameObject* part = engine::GameObject::Create("Part", engine::GameObject::Find("MainCanvas"));
  part->AddComponent<engine::RectTransform>()->sizeDelta = {400, 400};
  engine::GameObject* image = engine::GameObject::Create("Image", part);
  image->AddComponent<engine::RectTransform>()->sizeDelta = {300, 300};
  auto* picture = image->AddComponent<engine::Image>();
  // An empty sprite is enough, because the popup check below compares only which sprite object is
  // shown.
  picture->sprite = std::make_shared<engine::Sprite>();
  engine::GameObject* header = engine::GameObject::Create("Header", part);
  header->AddComponent<engine::RectTransform>();
  engine::GameObject* info = engine::GameObject::Create("Button_Info", header);
  // The button stays inactive while its components and part name are set, so that the opener first
  // becomes active with everything in place.
  info->SetActive(false);
  info->AddComponent<engine::RectTransform>()->sizeDelta = {60, 60};
  info->AddComponent<engine::Image>();
  info->AddComponent<DesignSystem::CustomButton>();
  auto* opener = info->AddComponent<PartInformationPopupOpener>();
  opener->arduinoPartName = PartName::LCD;
  info->SetActive(true);
  // By the end of activation the opener has found the picture, which is neither its parent nor its
  // child but lies beside its parent Header.
  EXPECT_EQ(opener->_Image_Module.Get(), picture);

  // PartName::LCD leads to title_module_LCD and summary_module_LCD, whose texts were imported in
  // SetUp.
  const PartInformation information = opener->GetPartInformation();
  EXPECT_EQ(information.partTitle, "LCD display");
  EXPECT_EQ(information.partMessage, "Shows two rows of text");

  info->GetComponent<DesignSystem::CustomButton>()->Press();
  // Opening takes a number of frames that is not fixed here, so the loop runs until a popup is on
  // the stack or the limit is reached.
  engine::Loop::RunUntil([] { return !Manager().PopupStack().empty(); }, 60);
  // Asserted because back() on an empty stack would be undefined; the captured log is printed to
  // help explain a failure.
  ASSERT_EQ(PopupKeys(), std::vector<FRAME_KEY>{FRAME_KEY::POPUP_MODULE_INFORMATION}) << ::testing::PrintToString(log.Texts());
  auto* popup = dynamic_cast<Popup_ModuleInformationStandIn*>(Manager().PopupStack().back());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(TextOf(popup->text_moduleName), "LCD display");
  EXPECT_EQ(TextOf(popup->text_moduleInformation), "Shows two rows of text");
  EXPECT_EQ(popup->image_moduleImage->sprite, picture->sprite);
  Click(popup->button_close);
  Frames(2);
  EXPECT_TRUE(PopupKeys().empty());
}

TEST_F(ToolTipTest, ATriggerThatEndsWithOnlyAnExitHandlerRaisesThatHandler) {
  engine::GameObject* dragged = engine::GameObject::Create("DraggedImage");
  auto* zone = dragged->AddComponent<engine::BoxCollider2D>();
  zone->isTrigger = true;
  auto* relay = dragged->AddComponent<DraggedImageCollider>();
  engine::GameObject* slot = engine::GameObject::Create("Slot");
  // At x 5 the slot is clear of the trigger, and at 0.5 it overlaps it. The test moves it between
  // these two places.
  slot->transform()->SetPosition({5, 0, 0});
  slot->AddComponent<engine::BoxCollider2D>();
  std::vector<std::string> exits;
  relay->OnTriggerExitEvent.AddListener([&](engine::Collider2D* other) { exits.push_back(other->gameObject()->name); });
  // Lets the colliders settle apart first, so the move that follows counts as an entry.
  Frames(2);
  slot->transform()->SetPosition({0.5f, 0, 0});
  Frames(3);
  // Entering with no enter listener must pass quietly and must not be reported as an exit.
  EXPECT_TRUE(exits.empty());
  slot->transform()->SetPosition({5, 0, 0});
  Frames(3);
  // The event hands over the other collider, so the name is Slot and not DraggedImage.
  EXPECT_EQ(exits, std::vector<std::string>{"Slot"});

  std::vector<std::string> enters;
  // A listener added later takes part from the next overlap on.
  relay->OnTriggerEnterEvent.AddListener([&](engine::Collider2D* other) { enters.push_back(other->gameObject()->name); });
  slot->transform()->SetPosition({0.5f, 0, 0});
  Frames(3);
  EXPECT_EQ(enters, std::vector<std::string>{"Slot"});
}

}  // namespace
}  // namespace KIVO::testing
