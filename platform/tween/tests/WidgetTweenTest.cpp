// Colour and value tweens of widgets, renderers and materials.
#include "platform/core/objects/GameObject.h"
#include "platform/device/render/Material.h"
#include "platform/device/render/Renderer.h"
#include "platform/tween/TweenTargets.h"
#include "platform/tween/tests/TweenTestSupport.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/graphics/Graphic.h"

namespace engine::testing {
namespace {

using WidgetTweens = TweenTest;

TEST_F(WidgetTweens, FadeAndColourReachTheirEnds) {
  GameObject* go = GameObject::Create("Panel");
  auto* group = go->AddComponent<CanvasGroup>();
  auto* image = GameObject::Create("Icon", go)->AddComponent<Image>();
  auto* sprite = GameObject::Create("Mascot")->AddComponent<SpriteRenderer>();
  auto* line = GameObject::Create("Wire")->AddComponent<LineRenderer>();
  auto material = std::make_shared<Material>();
  material->SetColor(Color::white);
  // Starts transparent, so that the fade to 1 has a distance to cover.
  image->color = Color(1, 1, 1, 0);

  tween::Fade(group, 0, 0.2f);
  tween::Fade(image, 1, 0.2f);
  tween::Color(sprite, Color::red, 0.2f);
  tween::Color(line, Color::green, Color::blue, 0.2f);
  // The fade and the offset run on the same material at once, so each must leave the other's
  // property alone.
  tween::Fade(material, 0.5f, 0.2f);
  tween::MaterialOffset(material, {0.25f, 0}, 0.2f);
  tween::FillAmount(image, 0.3f, 0.2f);
  // Ten frames of 0.02 s are exactly the shared 0.2 s duration, so every tween is due to end on
  // the last frame.
  Loop::RunFrames(10, 0.02);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_FLOAT_EQ(image->color.a, 1);
  EXPECT_TRUE(sprite->color == Color::red);
  EXPECT_TRUE(line->startColor == Color::green);
  EXPECT_TRUE(line->endColor == Color::blue);
  EXPECT_FLOAT_EQ(material->color().a, 0.5f);
  EXPECT_TRUE(material->mainTextureOffset() == Vector2(0.25f, 0));
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.3f);
}

TEST_F(WidgetTweens, KillByObjectReachesItsWidgetsAndNullTargetsDoNothing) {
  GameObject* go = GameObject::Create("Panel");
  auto* group = go->AddComponent<CanvasGroup>();
  tween::Fade(group, 0, 1.0f);
  // The tween was made on the CanvasGroup but is killed through its GameObject; the result is the
  // number of tweens killed.
  EXPECT_EQ(Tweens::Kill(go), 1);
  // A tenth of the fade's duration, enough for a surviving tween to have lowered the alpha from 1.
  Loop::RunFrames(5, 0.02);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  // The cast picks the CanvasGroup overload, since a bare nullptr would name no target type. A
  // missing target yields an inactive handle, which callers can hold like any other.
  EXPECT_FALSE(tween::Fade(static_cast<CanvasGroup*>(nullptr), 0, 1).IsActive());
  EXPECT_FALSE(tween::Color(std::shared_ptr<Material>(), Color::red, 1).IsActive());
}

}  // namespace
}  // namespace engine::testing
