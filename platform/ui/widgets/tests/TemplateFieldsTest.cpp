// UI components read their fields from templates: a small screen template arrives with its canvas,
// boxes, widgets, references and template listeners in place, and the dropdown copies its item.
#include <fmt/format.h>

#include "platform/templates/Instantiate.h"
#include "platform/ui/canvas/Layout.h"
#include "platform/ui/driver/UiDriver.h"
#include "platform/ui/testing/UiTestSupport.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Dropdown.h"
#include "platform/ui/widgets/InputField.h"
#include "platform/ui/widgets/ScrollRect.h"
#include "platform/ui/widgets/Slider.h"
#include "platform/ui/widgets/Toggle.h"

namespace engine::testing {

// Counts the calls a template listener makes.
class ClickCounter : public Behaviour {
 public:
  int clicks = 0;
  std::vector<int> shown;  // sibling index of each item that is shown (its OnEnable)
  void Count() { ++clicks; }
};
// The templates below name this type and its Count method as plain strings, so a rename here has
// to be repeated there.
KIVO_COMPONENT(ClickCounter);
KIVO_METHOD(ClickCounter, Count);

// On a dropdown item: notes where it sits among its siblings when it is shown.
class ItemProbe : public Behaviour {
 public:
  // The index is taken at the moment of showing, not afterwards, so it tells whether a copy
  // already stood in its final place when it was enabled. Find's result is used directly, so an
  // item may be shown only while the popup exists under its clone name.
  void OnEnable() override {
    if (auto* counter = GameObject::Find("Popup(Clone)")->GetComponent<ClickCounter>())
      counter->shown.push_back(transform()->GetSiblingIndex());
  }
};
KIVO_COMPONENT(ItemProbe);

namespace {

// One screen that feeds most of the tests below. References are paths from the popup's root, such
// as "Scroll/Content", and enum fields are written as numbers: the slider's direction 2 is
// BOTTOM_TO_TOP. Object names, sizes and values are repeated in the expectations, so change both
// together. The dropdown's Template is inactive, which keeps the ItemProbe inside it silent until
// copies of the item are shown.
constexpr const char* POPUP = R"({
  "name": "Popup",
  "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    {"type": "Canvas", "fields": {"renderMode": 0}},
    {"type": "CanvasScaler", "fields": {"referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.585}},
    {"type": "CanvasGroup", "fields": {"alpha": 0.5, "blocksRaycasts": true, "interactable": true}},
    {"type": "ClickCounter"}
  ],
  "children": [
    {"name": "Row", "components": [
       {"type": "RectTransform", "fields": {"sizeDelta": [600, 100], "anchoredPosition": [0, 300]}},
       {"type": "HorizontalLayoutGroup", "fields": {"padding": {"left": 20, "right": 10, "top": 5, "bottom": 5},
                                                     "spacing": 12, "childForceExpandWidth": false}}],
     "children": [{"name": "Cell", "components": [
       {"type": "RectTransform"},
       {"type": "LayoutElement", "fields": {"preferredWidth": 140, "minHeight": 30}}]}]},
    {"name": "Button_Ok", "components": [
       {"type": "RectTransform", "fields": {"sizeDelta": [300, 100], "anchoredPosition": [0, 100]}},
       {"type": "Image", "fields": {"color": "#00FF00", "alphaHitTestMinimumThreshold": 0.1}},
       {"type": "Button", "fields": {"targetGraphic": {"ref": "Button_Ok"},
                                     "colors": {"pressedColor": "#FF0000", "fadeDuration": 0.25},
                                     "onClick": [{"ref": "", "method": "Count"}]}}],
     "children": [{"name": "Label", "components": [
       {"type": "RectTransform"},
       {"type": "Text", "fields": {"text": "OK", "fontSize": 48, "fontStyle": 1, "overflowMode": 1,
                                   "raycastTarget": false}}]}]},
    {"name": "Group", "components": [{"type": "ToggleGroup", "fields": {"allowSwitchOff": true}}]},
    {"name": "Toggle_A", "components": [
       {"type": "RectTransform", "fields": {"sizeDelta": [80, 80], "anchoredPosition": [-400, 0]}},
       {"type": "Image"},
       {"type": "Toggle", "fields": {"isOn": true, "group": {"ref": "Group"}, "interactable": false}}]},
    {"name": "Slider", "components": [
       {"type": "RectTransform", "fields": {"sizeDelta": [400, 40], "anchoredPosition": [0, -100]}},
       {"type": "Image"},
       {"type": "Slider", "fields": {"minValue": 1, "maxValue": 5, "wholeNumbers": true, "value": 3.6,
                                     "direction": 2}}]},
    {"name": "Input", "components": [
       {"type": "RectTransform", "fields": {"sizeDelta": [400, 80], "anchoredPosition": [0, -200]}},
       {"type": "Image"},
       {"type": "InputField", "fields": {"text": "abc", "contentType": 7, "textComponent": {"ref": "Input/Text"}}}],
     "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
    {"name": "Scroll", "components": [
       {"type": "RectTransform", "fields": {"sizeDelta": [200, 200], "anchoredPosition": [400, 0]}},
       {"type": "ScrollRect", "fields": {"content": {"ref": "Scroll/Content"}, "horizontal": false,
                                         "movementType": 2, "inertia": false}}],
     "children": [{"name": "Content", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 600]}}]}]},
    {"name": "Dropdown", "components": [
       {"type": "RectTransform", "fields": {"sizeDelta": [300, 60], "anchoredPosition": [0, -350]}},
       {"type": "Image"},
       {"type": "Dropdown", "fields": {"template": {"ref": "Dropdown/Template"}, "captionText": {"ref": "Dropdown/Caption"},
                                       "itemText": {"ref": "Dropdown/Template/Viewport/Content/Item/Item Label"},
                                       "options": [{"text": "Red"}, {"text": "Green"}, {"text": "Blue"}], "value": 1}}],
     "children": [
       {"name": "Caption", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
       {"name": "Template", "active": false, "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 1],
                                               "sizeDelta": [0, 300]}},
          {"type": "Image"}],
        "children": [{"name": "Viewport", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
          "children": [{"name": "Content", "components": [
              {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
              {"type": "VerticalLayoutGroup", "fields": {"childForceExpandHeight": false}}],
            "children": [{"name": "Item", "components": [
                {"type": "RectTransform"},
                {"type": "Image"},
                {"type": "LayoutElement", "fields": {"preferredHeight": 60}},
                {"type": "Toggle"},
                {"type": "ItemProbe"}],
              "children": [{"name": "Item Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]}]}]}
  ]
})";

// Gives each test its own freshly built popup, so clicks, selections and edits made by one test do
// not reach the next.
class TemplateFieldsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvasObject->SetActive(false);  // the popup is the only canvas
    popupTemplate = Template::Parse(POPUP);
    // A failed parse has to end SetUp here, because the next line dereferences the template.
    ASSERT_NE(popupTemplate, nullptr);
    popup = Instantiate(*popupTemplate);
    // Runs the canvas pass now, so that tests can read laid-out rects without waiting for a frame.
    Canvas::ForceUpdateCanvases();
  }

  // Looks the component up by a path below the popup's root. Gives null both when the object is
  // not found and when it has no such component, so a test asserts on the result where a missing
  // widget should fail cleanly.
  template <class T>
  T* Get(const char* path) const {
    GameObject* obj = GameObject::Find(std::string("Popup(Clone)/") + path);
    return obj ? obj->GetComponent<T>() : nullptr;
  }

  std::shared_ptr<Template> popupTemplate;
  GameObject* popup = nullptr;
};

TEST_F(TemplateFieldsTest, CanvasAndLayoutFieldsArrive) {
  const auto* scaler = popup->GetComponent<CanvasScaler>();
  ASSERT_NE(scaler, nullptr);
  EXPECT_EQ(scaler->referenceResolution, Vector2(1080, 1920));
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.585f);
  EXPECT_FLOAT_EQ(popup->GetComponent<CanvasGroup>()->alpha, 0.5f);
  // The template's renderMode 0 arrives as this enumerator.
  EXPECT_EQ(popup->GetComponent<Canvas>()->renderMode, RenderMode::SCREEN_SPACE_OVERLAY);

  const auto* row = Get<HorizontalLayoutGroup>("Row");
  ASSERT_NE(row, nullptr);
  EXPECT_FLOAT_EQ(row->padding.left, 20);
  EXPECT_FLOAT_EQ(row->padding.right, 10);
  EXPECT_FLOAT_EQ(row->spacing, 12);
  EXPECT_FALSE(row->childForceExpandWidth);
  EXPECT_TRUE(row->childControlWidth);  // absent fields keep their defaults
  // The cell's own RectTransform has no fields in the template, so the size and place checked
  // below come from the layout pass and not from stored numbers.
  const auto* cell = Get<LayoutElement>("Row/Cell");
  EXPECT_FLOAT_EQ(cell->preferredWidth, 140);
  EXPECT_FLOAT_EQ(cell->minHeight, 30);
  // The layout pass uses what arrived: the cell sits after the left padding, at its preferred width.
  const auto* cellRect = dynamic_cast<RectTransform*>(cell->transform());
  // Without forced expansion the cell keeps its preferred 140, although the row has 600 - 20 - 10
  // = 570 to give.
  EXPECT_NEAR(cellRect->rect().width, 140, 1e-3f);
  // Position minus width times pivot is the cell's left edge. The row is 600 wide around its
  // centre, so its left edge is at -300 and the padding of 20 puts the cell at -280. With a pivot
  // of 0.5 the cell's x would be -210, and -210 - 70 = -280.
  EXPECT_NEAR(cellRect->localPosition().x - cellRect->rect().width * cellRect->pivot.x, 20 - 300, 1e-3f);
}

TEST_F(TemplateFieldsTest, WidgetFieldsReferencesAndListenersArrive) {
  auto* button = Get<Button>("Button_Ok");
  ASSERT_NE(button, nullptr);
  // The template's path names only an object; the reference must end at the Image on it, which is
  // the Graphic the button tints.
  EXPECT_EQ(button->targetGraphic.Get(), Get<Image>("Button_Ok"));
  EXPECT_TRUE(button->colors.pressedColor == Color::red);
  EXPECT_FLOAT_EQ(button->colors.fadeDuration, 0.25f);
  // Colours written as "#RRGGBB" text arrive fully opaque, equal to the named constant.
  EXPECT_TRUE(Get<Image>("Button_Ok")->color == Color::green);
  EXPECT_FLOAT_EQ(Get<Image>("Button_Ok")->alphaHitTestMinimumThreshold, 0.1f);
  const auto* label = Get<Text>("Button_Ok/Label");
  EXPECT_EQ(label->text, "OK");
  EXPECT_FLOAT_EQ(label->fontSize, 48);
  EXPECT_EQ(label->fontStyle, FontStyles::BOLD);
  EXPECT_EQ(label->overflowMode, TextOverflowModes::ELLIPSIS);
  EXPECT_FALSE(label->raycastTarget);

  const auto* toggle = Get<Toggle>("Toggle_A");
  EXPECT_TRUE(toggle->isOn());
  EXPECT_FALSE(toggle->interactable());
  ASSERT_NE(toggle->group(), nullptr);
  EXPECT_EQ(toggle->group(), Get<ToggleGroup>("Group"));
  EXPECT_TRUE(toggle->group()->allowSwitchOff);
  // toggles_ is filled only by SetGroup, so finding the toggle here proves that reading the field
  // really joined the group and did not just store a reference. The cast is needed because the
  // list holds non-const pointers.
  EXPECT_EQ(toggle->group()->ActiveToggles(), std::vector<Toggle*>{const_cast<Toggle*>(toggle)});

  const auto* slider = Get<Slider>("Slider");
  EXPECT_FLOAT_EQ(slider->value(), 4);  // clamped and rounded as it arrives
  // Enumerators count from 0, so 2 is the third one.
  EXPECT_EQ(slider->direction, Slider::Direction::BOTTOM_TO_TOP);

  const auto* input = Get<InputField>("Input");
  EXPECT_EQ(input->text(), "abc");
  EXPECT_EQ(input->contentType, InputField::ContentType::PASSWORD);
  // The field keeps "abc" as its text while the Text component it drives shows one asterisk for
  // each of the three characters.
  EXPECT_EQ(Get<Text>("Input/Text")->text, "***");

  const auto* scroll = Get<ScrollRect>("Scroll");
  // Scroll's content is a path two levels deep, and it must resolve to the very object in this
  // popup.
  EXPECT_EQ(scroll->content.Get(), GameObject::Find("Popup(Clone)/Scroll/Content")->transform());
  EXPECT_FALSE(scroll->horizontal);
  EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::CLAMPED);

  // The template listener reaches the counter on a click, and code cannot remove it.
  auto* counter = popup->GetComponent<ClickCounter>();
  // Done before the click, so the single count below can come only from the listener in the
  // template.
  button->onClick.RemoveAllListeners();
  ASSERT_TRUE(ui::Click("Popup(Clone)/Button_Ok"));
  EXPECT_EQ(counter->clicks, 1);
}

// Goes one step further than arrival from a template: an object already in the scene is copied,
// and the copy must carry its present field values and point at its own parts.
TEST_F(TemplateFieldsTest, WidgetsOfALiveCopyKeepTheirFieldsAndInnerReferences) {
  // A template of its own, with the button as root, so the listener's path "Label" starts there.
  // The colour is given as an array of numbers this time, the other form next to the hex text used
  // in the popup.
  auto t = Template::Parse(R"({"name": "Button_Ok", "components": [
      {"type": "RectTransform"},
      {"type": "Image", "fields": {"color": [0, 0.5, 1, 1], "fillAmount": 0.25, "raycastTarget": false}},
      {"type": "Button", "fields": {"interactable": false, "targetGraphic": {"ref": ""},
                                    "colors": {"pressedColor": "#00FF00"},
                                    "onClick": [{"ref": "Label", "method": "Count"}]}}],
    "children": [{"name": "Label", "components": [{"type": "Text", "fields": {"text": "OK", "fontSize": 24}},
                                                  {"type": "ClickCounter"}]}]})");
  GameObject* live = Instantiate(*t);
  auto* image = live->GetComponent<Image>();
  auto* button = live->GetComponent<Button>();
  ASSERT_NE(image, nullptr);
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(image->color == Color(0, 0.5f, 1, 1));
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
  EXPECT_FALSE(image->raycastTarget);
  EXPECT_FALSE(button->interactable());
  EXPECT_TRUE(button->colors.pressedColor == Color::green);
  // The reference resolves to the Image on the button's own object.
  EXPECT_EQ(button->targetGraphic.Get(), image);
  auto* text = live->transform()->Find("Label")->gameObject()->GetComponent<Text>();
  EXPECT_EQ(text->text, "OK");

  // Changed after the object was built, so the copy below passes only if it takes the live values.
  // One copied from the template's fields would still say "OK".
  text->text = "Next";
  image->color = Color::red;
  GameObject* copy = Instantiate(live);
  EXPECT_EQ(copy->transform()->Find("Label")->gameObject()->GetComponent<Text>()->text, "Next");
  EXPECT_TRUE(copy->GetComponent<Image>()->color == Color::red);
  // A reference that points inside the copied tree has to move to the matching component of the
  // copy. Were it kept as it was, the copy's button would tint the live object's image.
  EXPECT_EQ(copy->GetComponent<Button>()->targetGraphic.Get(), copy->GetComponent<Image>());
  // The event is raised directly, not through a click, so it runs although the button was loaded
  // with interactable false.
  copy->GetComponent<Button>()->onClick.Invoke();
  EXPECT_EQ(copy->transform()->Find("Label")->gameObject()->GetComponent<ClickCounter>()->clicks, 1);
  // The live counter staying at 0 shows that the copied listener targets the copy's own Label, not
  // the original's.
  EXPECT_EQ(live->transform()->Find("Label")->gameObject()->GetComponent<ClickCounter>()->clicks, 0);
}

TEST_F(TemplateFieldsTest, DropdownShowCopiesTheTemplateItemPerOption) {
  auto* dropdown = Get<Dropdown>("Dropdown");
  ASSERT_NE(dropdown, nullptr);
  // The value is an index into options, counted from 0, so 1 stands for "Green".
  EXPECT_EQ(dropdown->value(), 1);
  ASSERT_EQ(dropdown->options.size(), 3u);
  EXPECT_EQ(dropdown->options[2].text, "Blue");
  dropdown->RefreshShownValue();
  EXPECT_EQ(Get<Text>("Dropdown/Caption")->text, "Green");

  std::vector<int> raised;
  // Added after the popup was built, so it records only what happens from the opening of the list
  // onwards.
  dropdown->onValueChanged.AddListener([&](int v) { raised.push_back(v); });
  ASSERT_TRUE(ui::Click("Popup(Clone)/Dropdown"));
  ASSERT_TRUE(dropdown->isShown());
  // The open list is a separate object under the dropdown, named "Dropdown List", with the same
  // inner path as the template it was made from.
  Transform* content = GameObject::Find("Popup(Clone)/Dropdown/Dropdown List/Viewport/Content")->transform();
  // Three options give four children: the item they are copied from and one copy for each.
  ASSERT_EQ(content->childCount(), 4);
  // The item stays as the first, inactive child; the copies follow in option order.
  EXPECT_FALSE(content->GetChild(0)->gameObject()->activeSelf());
  const char* names[] = {"Red", "Green", "Blue"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Option i sits at child i + 1, because child 0 is the inactive item. Copies are named by
    // index and text, for example "Item 0: Red".
    Transform* item = content->GetChild(i + 1);
    EXPECT_EQ(item->gameObject()->name, fmt::format("Item {}: {}", i, names[i]));
    EXPECT_TRUE(item->gameObject()->activeInHierarchy());
    EXPECT_EQ(item->Find("Item Label")->gameObject()->GetComponent<Text>()->text, names[i]);
    // Only the copy for the current value, 1, is on.
    EXPECT_EQ(item->gameObject()->GetComponent<Toggle>()->isOn(), i == 1);
  }
  // Each copy was shown exactly once and already stood at its final index at that moment. A copy
  // enabled before it was placed, or the source item being enabled as well, would change this
  // list.
  EXPECT_EQ(popup->GetComponent<ClickCounter>()->shown, (std::vector<int>{1, 2, 3}));
  // The template itself is untouched.
  EXPECT_EQ(dropdown->transform()->Find("Template/Viewport/Content")->childCount(), 1);

  // A shortened path is enough here, since the item is named from its parent on and not from the
  // popup's root.
  ASSERT_TRUE(ui::Click("Content/Item 2: Blue"));
  EXPECT_EQ(dropdown->value(), 2);
  // A single entry also proves that opening the list, with its item for value 1 switched on,
  // raised nothing. Picking an item then closes the list.
  EXPECT_EQ(raised, std::vector<int>{2});
  EXPECT_FALSE(dropdown->isShown());
}

}  // namespace
}  // namespace engine::testing
