// The second unit-card design, which no list builds: its widgets by child path, the picture's
// proportions and the complete mark.
#include <gtest/gtest.h>

#include <memory>

#include "curriculum/catalogue/lists/LearningCards.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/GameObject.h"

namespace Curriculum {
namespace {

// Returns the new child, so calls can be nested or have a component added directly.
engine::GameObject* Child(engine::GameObject* parent, const char* name) { return engine::GameObject::Create(name, parent); }

TEST(CurriculumUnitCard, BindsItsWidgetsKeepsThePictureProportionsAndShowsTheCompleteMark) {
  // Reset at both ends, so the test neither starts with loop state from another test nor leaves
  // its own behind.
  engine::Loop::Reset();
  engine::GameObject* root = engine::GameObject::Create("Card");
  engine::GameObject* button = Child(root, "Button_Unit");
  button->AddComponent<engine::Image>();
  button->AddComponent<DesignSystem::CustomButton>();
  Child(root, "Text_Title")->AddComponent<engine::Text>();
  engine::GameObject* active = Child(button, "Image_UnitActive");
  active->AddComponent<engine::Image>();
  active->AddComponent<engine::AspectRatioFitter>();
  Child(button, "Image_UnitInactive");
  Child(Child(button, "Image_Cover"), "Image_Complete");
  // Added last on purpose: the widgets are checked right after this with no further call, so the
  // children and their components must already exist for the card to find them by path.
  auto* card = root->AddComponent<CurriculumUnitCard>();

  int clicks = 0;
  card->OnClickCurriculumUnitCard = [&] { ++clicks; };
  ASSERT_TRUE(card->button_unit && card->text_title && card->image_unit && card->imageFitter);
  card->button_unit->onClick.Invoke();
  EXPECT_EQ(clicks, 1);
  card->SetTitle("Hello, LED");
  EXPECT_EQ(card->text_title->text, "Hello, LED");
  auto sprite = std::make_shared<engine::Sprite>();
  // 300 wide and 200 high gives the ratio 1.5 expected below.
  sprite->rect = engine::Rect(0, 0, 300, 200);
  card->SetImage(sprite);
  EXPECT_EQ(card->image_unit->sprite, sprite);
  EXPECT_FLOAT_EQ(card->imageFitter->aspectRatio, 1.5f);
  // Hidden first, then shown, so both directions are seen to change the object.
  card->SetCompleteState(false);
  EXPECT_FALSE(card->image_complete->activeSelf());
  card->SetCompleteState(true);
  EXPECT_TRUE(card->image_complete->activeSelf());
  // Follows a ratio of 1.5, so a card that merely kept its old proportions would fail.
  card->SetImage(nullptr);
  EXPECT_FLOAT_EQ(card->imageFitter->aspectRatio, 1.0f) << "no picture: square";
  engine::Loop::Reset();
}

}  // namespace
}  // namespace Curriculum
