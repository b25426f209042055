/*
 * Passes the hub's button clicks on to its callbacks and fades out the foreground. The running
 * fade is kept in gameSequence, shared by the method that starts it and by OnDestroy.
 */
#include "games/hub/Page_CodingGameWorld.h"

#include "app/util/BindClick.h"
#include "platform/core/objects/GameObject.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/canvas/Canvas.h"

namespace KIVO {

void Page_CodingGameWorld::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("btn_back", btn_back);
  v.Field("btn_paintGame", btn_paintGame);
  v.Field("btn_algorithmTravelGame", btn_algorithmTravelGame);
  v.Field("btn_hamburgerGame", btn_hamburgerGame);
  v.Field("img_foreground", img_foreground);
}

void Page_CodingGameWorld::Initialize() {
  BindClick(btn_back.Get(), this, &Page_CodingGameWorld::OnClickBack);
  BindClick(btn_paintGame.Get(), this, &Page_CodingGameWorld::OnClickPaintGame);
  BindClick(btn_algorithmTravelGame.Get(), this, &Page_CodingGameWorld::OnClickAlgorithmTravel);
  BindClick(btn_hamburgerGame.Get(), this, &Page_CodingGameWorld::OnclickHamburger);
  SetAlpahHitThresholds();
}

void Page_CodingGameWorld::OnDestroy() {
  // Emptying the optional does not stop the tween, so it is killed first; otherwise it could go on
  // fading a group that is being destroyed.
  if (gameSequence) gameSequence->Kill();
  gameSequence.reset();
}

void Page_CodingGameWorld::SetAlpahHitThresholds() {
  for (const auto& button : {btn_paintGame, btn_algorithmTravelGame})
    if (button)
      if (auto* image = button->gameObject()->GetComponent<engine::Image>())
        image->alphaHitTestMinimumThreshold = ALPHA_HIT_THRESHOLD;
}

void Page_CodingGameWorld::PlayForegroundImageAnimation() {
  // A second call ends the earlier fade, so two never work on the same alpha.
  if (gameSequence) gameSequence->Kill();
  // Created even when the foreground or its canvas group is missing; the sequence is then simply
  // empty.
  gameSequence = engine::Sequence::Create();
  engine::CanvasGroup* group = img_foreground ? img_foreground->gameObject()->GetComponent<engine::CanvasGroup>() : nullptr;
  if (group) gameSequence->Append(engine::tween::Fade(group, 0, FOREGROUND_FADE_SECONDS));
}

}  // namespace KIVO
