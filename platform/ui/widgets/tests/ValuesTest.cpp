// Widget values: toggles and groups, sliders, dropdown items and scroll positions.
#include "platform/ui/driver/UiDriver.h"
#include "platform/ui/events/ExecuteEvents.h"
#include "platform/ui/testing/UiTestSupport.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Dropdown.h"
#include "platform/ui/widgets/ScrollRect.h"
#include "platform/ui/widgets/Slider.h"
#include "platform/ui/widgets/Toggle.h"

namespace engine::testing {
namespace {

using ValuesTest = UiTest;

// A is switched on by code and B by a click, and the log must show A's "off" before B's "on";
// checking the final states alone would not show that order.
TEST_F(ValuesTest, GroupTurnsOldToggleOffBeforeNewOn) {
  auto* group = GameObject::Create("Group")->AddComponent<ToggleGroup>();
  std::vector<std::string> events;
  std::vector<Toggle*> toggles;
  for (const char* name : {"A", "B"}) {
    auto* t = MakeImageBox(name, root(), {100, 100}, {name[0] == 'A' ? -200.0f : 200.0f, 0})
                  ->gameObject()->AddComponent<Toggle>();
    t->SetGroup(group);
    // name is captured by value because the loop variable is gone when the listener runs; events
    // outlives the clicks and is captured by reference.
    t->onValueChanged.AddListener([&events, name](bool on) { events.push_back(std::string(name) + (on ? " on" : " off")); });
    toggles.push_back(t);
  }
  toggles[0]->SetIsOn(true);
  ASSERT_TRUE(ui::Click("B"));
  EXPECT_EQ(events, (std::vector<std::string>{"A on", "A off", "B on"}));
  EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{toggles[1]});
  // The same value raises nothing; the last one on stays on without switch-off.
  events.clear();
  toggles[1]->SetIsOn(true);
  // B is the only one on and the group still forbids switching off, so this request is refused
  // without an event.
  toggles[1]->SetIsOn(false);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(toggles[1]->isOn());
  group->allowSwitchOff = true;
  // With switch-off allowed, B can go off and leave the group with none on; the silent setter must
  // do that without reaching the listener.
  toggles[1]->SetIsOnWithoutNotify(false);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ValuesTest, SliderClampsRoundsAndRaisesOnlyOnChange) {
  auto* slider = MakeImageBox("Slider", root(), {400, 40})->gameObject()->AddComponent<Slider>();
  slider->minValue = 0;
  slider->maxValue = 10;
  std::vector<float> raised;
  slider->onValueChanged.AddListener([&](float v) { raised.push_back(v); });
  // Each row writes to the slider as the row before left it, so the order matters: 12 is clamped
  // to 10, -3 to 0, 3.6 rounds to 4, 4.2 rounds to 4 again and 7.25 passes unchanged. Five writes
  // therefore raise four events.
  const struct {
    float write;
    bool whole;
    float read;
  } cases[] = {{12, false, 10}, {-3, false, 0}, {3.6f, true, 4}, {4.2f, true, 4}, {7.25f, false, 7.25f}};
  for (const auto& c : cases) {
    slider->wholeNumbers = c.whole;
    slider->SetValue(c.write);
    EXPECT_FLOAT_EQ(slider->value(), c.read);
  }
  EXPECT_EQ(raised, (std::vector<float>{10, 0, 4, 7.25f}));  // 4.2 rounds to the current 4
  slider->SetValueWithoutNotify(1);
  EXPECT_EQ(raised.size(), 4u);
  // A press at three quarters of the box sets three quarters of the range.
  slider->wholeNumbers = false;
  ASSERT_TRUE(ui::Press("Slider"));
  // 5 is the middle of the range 0 to 10, and it differs from the 1 set silently before, so the
  // press itself must have moved the slider.
  EXPECT_FLOAT_EQ(slider->value(), 5);
}

TEST_F(ValuesTest, NonInteractableGroupChangesNothing) {
  RectTransform* panel = MakeBox("Panel", root(), {1920, 1080});
  panel->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
  auto* button = MakeImageBox("Button", panel, {200, 100})->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  // The click still has to find its target and return true; otherwise a count of zero would prove
  // nothing about the group.
  ASSERT_TRUE(ui::Click("Panel/Button"));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->currentSelectionState(), SelectionState::DISABLED);
}

TEST_F(ValuesTest, DropdownItemsFollowOptionOrder) {
  RectTransform* box = MakeImageBox("Dropdown", root(), {300, 60});
  auto* dropdown = box->gameObject()->AddComponent<Dropdown>();
  dropdown->options = {{"Red", nullptr}, {"Green", nullptr}, {"Blue", nullptr}};
  std::vector<int> raised;
  dropdown->onValueChanged.AddListener([&](int v) { raised.push_back(v); });
  dropdown->Show();
  GameObject* content = GameObject::Find("Canvas/Dropdown/Dropdown List/Content");
  ASSERT_NE(content, nullptr);
  ASSERT_EQ(content->transform()->childCount(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Transform* item = content->transform()->GetChild(i);
    EXPECT_EQ(item->GetSiblingIndex(), i);
    EXPECT_EQ(item->gameObject()->name, "Item " + std::to_string(i) + ": " + dropdown->options[i].text);
    // Only the item of the current value, 0 at the start, shows as on.
    EXPECT_EQ(item->gameObject()->GetComponent<Toggle>()->isOn(), i == 0);
  }
  ASSERT_TRUE(ui::Click("Content/Item 2: Blue"));
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(raised, std::vector<int>{2});
  EXPECT_FALSE(dropdown->isShown());
  dropdown->SetValue(9);  // clamped to the last option, already current
  EXPECT_EQ(raised, std::vector<int>{2});
}

// Passes its drags on to the enclosing scroll view, as list items in the app do.
class DragForwarder : public Behaviour, public IBeginDrag, public IDrag, public IEndDrag {
 public:
  void OnBeginDrag(PointerEventData& e) override { Forward(e, ExecuteEvents::beginDragHandler); }
  void OnDrag(PointerEventData& e) override { Forward(e, ExecuteEvents::dragHandler); }
  void OnEndDrag(PointerEventData& e) override { Forward(e, ExecuteEvents::endDragHandler); }

 private:
  template <class H>
  void Forward(PointerEventData& e, EventFunction<H> fn) {
    // Dispatch begins at the parent because this object handles the same events itself and would
    // get them back.
    ExecuteEvents::ExecuteHierarchy(transform()->parent()->gameObject(), e, fn);
  }
};

// Sets up a 400 high view over 1200 high content, which leaves 800 of scroll travel; the expected
// positions in the tests follow from that number.
class ScrollTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    eventSystem->pixelDragThreshold = 20;
    RectTransform* view = MakeImageBox("Scroll", root(), {400, 400});
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    content = MakeBox("Content", view, {400, 1200});
    // With anchor and pivot on the top edge, anchoredPosition.y equals the distance scrolled: 0 at
    // the top, 800 at the bottom.
    content->anchorMin = content->anchorMax = content->pivot = Vector2(0.5f, 1);
    content->anchoredPosition = Vector2(0, 0);  // top edge on the view's top edge
    scroll->content = content;
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::CLAMPED;
    // Without inertia the content stops where the drag ends, so the position can be checked
    // directly.
    scroll->inertia = false;
    RectTransform* item = MakeImageBox("Item", content, {400, 100}, {0, -250});
    item->gameObject()->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
    item->gameObject()->AddComponent<DragForwarder>();
  }

  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  int clicks = 0;
};

TEST_F(ScrollTest, ForwardedDragScrollsTheViewAndDoesNotClick) {
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);
  ASSERT_TRUE(ui::Drag("Content/Item", {0, 200}, 4));
  // Steps of 50: the drag begins at the first (past the 20 px threshold) and follows from there.
  EXPECT_NEAR(content->anchoredPosition.y, 150, 1e-3f);
  // 1 is the top, so 150 of 800 scrolled gives 1 - 150 / 800 = 0.8125.
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.8125f, 1e-4f);
  EXPECT_EQ(clicks, 0);
  ASSERT_TRUE(ui::Click("Content/Item"));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollTest, NormalizedPositionIsClampedAndReported) {
  std::vector<float> reported;
  scroll->onValueChanged.AddListener([&](Vector2 v) { reported.push_back(v.y); });
  // -2 is clamped to 0, the bottom, which puts the content at its full travel of 800; 0.5 then
  // gives half of it, 400.
  scroll->SetVerticalNormalizedPosition(-2);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
  EXPECT_NEAR(content->anchoredPosition.y, 800, 1e-3f);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->anchoredPosition.y, 400, 1e-3f);
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_NEAR(reported[1], 0.5f, 1e-4f);
}

}  // namespace
}  // namespace engine::testing
