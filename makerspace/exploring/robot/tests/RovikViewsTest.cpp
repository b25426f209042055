// The robot-kit views on hand-built widget trees with the child paths they look for: paging of the
// parts popup's grids, the button colours, the warning popup's setters and the manual's pages.
#include <gtest/gtest.h>

#include "app/ui/palette/KIVOColor.h"
#include "makerspace/exploring/robot/RovikViews.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/ui/testing/UiTestSupport.h"

namespace KIVO {
namespace {

using engine::testing::MakeBox;

// Builds the widget trees by hand, with the names and nesting that the views look up when they
// initialize. A box renamed or moved here is no longer found by its view, so these names have to
// change together with the view's paths.
class RovikViews : public engine::testing::UiTest {
 protected:
  static DesignSystem::CustomButton* Button(const std::string& name, engine::Transform* parent) {
    engine::RectTransform* box = MakeBox(name, parent, {100, 100});
    box->gameObject()->AddComponent<engine::Image>();
    return box->gameObject()->AddComponent<DesignSystem::CustomButton>();
  }
  // Assembles the popup while it is inactive and activates it only once the tree is whole and the
  // view attached, then calls Initialize itself. Both templates are left hidden, so a later check
  // that a created card is active proves that CreatePartCard switches its copy on.
  Popup_RovikParts* MakeParts() {
    engine::RectTransform* popup = MakeBox("Popup_RovikParts", root(), {1200, 800});
    popup->gameObject()->SetActive(false);
    engine::RectTransform* window = MakeBox("Window", popup, {1000, 700});
    Button("Btn_ic_Prev", window);
    MakeBox("Image_ic", window->Find("Btn_ic_Prev"), {40, 40})->gameObject()->AddComponent<engine::Image>();
    Button("Btn_ic_Next", window);
    MakeBox("Image_ic", window->Find("Btn_ic_Next"), {40, 40})->gameObject()->AddComponent<engine::Image>();
    Button("Btn_ic_none", window);
    MakeBox("Grid", window, {800, 500})->gameObject()->SetActive(false);
    engine::RectTransform* card = MakeBox("Rovik_PartCard", window, {200, 200});
    MakeBox("Image", card, {150, 150})->gameObject()->AddComponent<engine::Image>();
    MakeBox("Text", card, {150, 40})->gameObject()->AddComponent<engine::Text>();
    card->gameObject()->SetActive(false);
    auto* view = popup->gameObject()->AddComponent<Popup_RovikParts>();
    popup->gameObject()->SetActive(true);
    view->Initialize();
    return view;
  }
  // Counts direct children only: a card with its picture and text is one. The grid template is
  // built without children, so the number equals the cards added.
  static int Cards(engine::GameObject* grid) { return grid->transform()->childCount(); }
};

TEST_F(RovikViews, CardsFillTheCurrentGridAndANewGridStartsAPage) {
  Popup_RovikParts* popup = MakeParts();
  ASSERT_TRUE(popup->gridTemplate && popup->partCardTemplate && popup->image_prev && popup->button_close);
  auto sprite = std::make_shared<engine::Sprite>();
  popup->CreatePartCard(sprite, "Arduino Uno");
  ASSERT_EQ(popup->GetGridCount(), 1) << "the first card makes grid 1";
  // A missing picture is accepted: the card is still made, and it joins the existing grid instead
  // of starting another.
  popup->CreatePartCard(nullptr, "NeoPixel");
  EXPECT_EQ(popup->GetGridCount(), 1);
  engine::GameObject* first = popup->grids[0].Get();
  ASSERT_EQ(Cards(first), 2);
  engine::GameObject* card = first->transform()->GetChild(0)->gameObject();
  EXPECT_TRUE(card->activeSelf());
  EXPECT_EQ(card->GetComponentInChildren<engine::Text>(true)->text, "Arduino Uno");
  EXPECT_EQ(card->GetComponentInChildren<engine::Image>(true)->sprite, sprite);
  EXPECT_EQ(first->transform()->parent(), popup->gridTemplate->transform()->parent()) << "beside the template";

  popup->CreateNewGride();
  popup->CreatePartCard(nullptr, "Tact switch");
  popup->CreateNewGride();
  ASSERT_EQ(popup->GetGridCount(), 3);
  EXPECT_EQ(Cards(popup->grids[1].Get()), 1);
  popup->ShowGrid(1);
  EXPECT_FALSE(popup->grids[0]->activeSelf());
  EXPECT_TRUE(popup->grids[1]->activeSelf());
  EXPECT_FALSE(popup->grids[2]->activeSelf());

  engine::LogCapture log;
  popup->ShowGrid(7);
  EXPECT_TRUE(popup->grids[1]->activeSelf()) << "an index out of range changes nothing";
  EXPECT_TRUE(log.Contains("has no grid 7 of 3"));
  // With three grids the valid indexes are 0 to 2; 7 tests the upper bound and -1 the lower.
  popup->ShowGrid(-1);
  EXPECT_TRUE(popup->grids[1]->activeSelf());
}

// SetPrevButtonState and SetNextButtonState each change two things together, whether the button
// reacts and the colour of its icon: grey_100 when disabled, grey_500 when enabled.
TEST_F(RovikViews, ThePagingButtonsTakeTheirStateAndIconColour) {
  Popup_RovikParts* popup = MakeParts();
  popup->SetPrevButtonState(false);
  popup->SetNextButtonState(true);
  EXPECT_FALSE(popup->button_prev->interactable());
  EXPECT_EQ(popup->image_prev->color, KIVOColor::grey_100());
  EXPECT_TRUE(popup->button_next->interactable());
  EXPECT_EQ(popup->image_next->color, KIVOColor::grey_500());
  int closes = 0, nexts = 0;
  popup->OnClickClose = [&] { ++closes; };
  popup->OnClickNext = [&] { ++nexts; };
  popup->button_close->Press();
  popup->button_next->Press();
  popup->button_prev->Press();  // no action set, not interactable: nothing
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(nexts, 1);
}

TEST_F(RovikViews, TheWarningSetsItsTextPictureAndButton) {
  engine::RectTransform* popup = MakeBox("Popup_RovikWarning", root(), {1200, 800});
  engine::RectTransform* window = MakeBox("Window", popup, {1000, 700});
  MakeBox("Image", window, {300, 300})->gameObject()->AddComponent<engine::Image>();
  MakeBox("Typography_Explain", window, {600, 100})->gameObject()->AddComponent<engine::Text>();
  Button("Btn_ic_none", window);
  auto* view = popup->gameObject()->AddComponent<Popup_RovikWarning>();
  view->Initialize();
  ASSERT_EQ(view->window.Get(), window->gameObject());
  view->SetExplainText("Keep the wheels off the table");
  EXPECT_EQ(view->text_explain->text, "Keep the wheels off the table");
  auto sprite = std::make_shared<engine::Sprite>();
  view->SetMainImage(sprite);
  EXPECT_EQ(view->image_main->sprite, sprite);
  view->SetOKButtonInteractable(false);
  EXPECT_FALSE(view->button_close->interactable());
}

// Content's child order matters here. The two buttons and the number layout take children 0 to 2,
// which is what OWN_CHILDREN = 3 counts on, so the first manual becomes child 3 and the second
// child 4. Another child added to Content before the manuals would shift the pages.
TEST_F(RovikViews, TheManualShowsPagesAfterItsOwnChildrenAndTwoDigitNumbers) {
  engine::RectTransform* page = MakeBox("SubPage_RovikManual", root(), {1200, 800});
  engine::RectTransform* content = MakeBox("Content", page, {1000, 700});
  Button("Button_Previous", content);
  Button("Button_Next", content);
  engine::RectTransform* numbers = MakeBox("Layout_PageNumber", content, {200, 50});
  MakeBox("Typography_Current", numbers, {80, 50})->gameObject()->AddComponent<engine::Text>();
  MakeBox("Typography_Last", numbers, {80, 50})->gameObject()->AddComponent<engine::Text>();
  auto* view = page->gameObject()->AddComponent<SubPage_RovikManual>();
  view->Initialize();
  engine::RectTransform* manual = MakeBox("ManualPage", root(), {900, 600});
  // The same template serves twice, and each call has to give a separate object under Content;
  // otherwise hiding the second manual would hide the first too.
  engine::GameObject* first = view->CreateManual(manual->gameObject());
  engine::GameObject* second = view->CreateManual(manual->gameObject());
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->transform()->parent(), content);
  view->SetChildManual(1, false);
  EXPECT_FALSE(second->activeSelf()) << "manual 1 is child 4";
  EXPECT_TRUE(first->activeSelf());
  view->SetChildManual(0, false);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_TRUE(numbers->gameObject()->activeSelf()) << "the view's own children stay";
  engine::LogCapture log;
  // Two manuals make five children, 0 to 4, so page 2 would be child 5. Page -3 maps to an
  // existing child, so a check of the child index alone would let it through and hide the previous
  // button.
  view->SetChildManual(2, false);
  view->SetChildManual(-3, false);
  EXPECT_TRUE(view->button_previous->gameObject()->activeSelf()) << "-3 would be child 0";
  EXPECT_TRUE(log.Contains("has no page 2"));

  // Numbers are padded to at least two digits, not cut to two: 3 gives 03, while 123 keeps all
  // three digits.
  for (auto [number, shown] : {std::pair{3, "03"}, std::pair{12, "12"}, std::pair{0, "00"}, std::pair{123, "123"}}) {
    view->SetCurrentPageNumber(number);
    view->SetLastPageNumber(number);
    EXPECT_EQ(view->text_current->text, shown);
    EXPECT_EQ(view->text_last->text, shown);
  }
  // Unlike the parts popup, which greys its paging buttons, the manual removes them from view by
  // deactivating their objects.
  view->SetPreviousButton(false);
  view->SetNextButton(true);
  EXPECT_FALSE(view->button_previous->gameObject()->activeSelf());
  EXPECT_TRUE(view->button_next->gameObject()->activeSelf());
}

}  // namespace
}  // namespace KIVO
