/*
 * Implements the gesture hints that loop a finger, arrow or slider image until the learner has
 * made the move. A start shows the object, places its images and launches endless tweens; a stop
 * kills them and hides it. Tweens given to Keep are ended by the base class, while those held in a
 * hint's own members must be killed by that hint. The zoom-out hint has its own start and stop and
 * stores no done mark.
 */
#include "makerspace/play/tutorials/Tutorials.h"

#include <cmath>
#include <utility>

#include "platform/tween/TweenTargets.h"

namespace KIVO {

namespace tween = engine::tween;
using engine::Vector2;
using engine::Vector3;

namespace {

// Changes the alpha alone and keeps the tint; a missing graphic is ignored.
void SetAlpha(engine::Graphic* graphic, float alpha) {
  if (!graphic) return;
  engine::Color c = graphic->color;
  c.a = alpha;
  graphic->color = c;
}

// Yields an empty reference when the rect is missing or carries no graphic, which FadeInWhite
// skips.
engine::Ref<engine::Graphic> GraphicOf(const engine::Ref<engine::RectTransform>& rect) {
  return engine::Ref<engine::Graphic>(rect ? rect->gameObject()->GetComponent<engine::Graphic>() : nullptr);
}

void Place(const engine::Ref<engine::RectTransform>& rect, Vector2 at) {
  if (rect) rect->anchoredPosition = at;
}

// Clearing after the kill keeps finished tweens from piling up over repeated starts.
void KillAll(std::vector<engine::Tween>& tweens) {
  for (engine::Tween& t : tweens) t.Kill();
  tweens.clear();
}

}  // namespace

// ---- DragTutorial ----

void DragTutorial::Fields(engine::FieldVisitor& v) {
  Tutorial::Fields(v);
  v.Field("dragFinger", dragFinger);
  v.Field("DRAG_FINGER_TRANSFORM", DRAG_FINGER_TRANSFORM);
}

void DragTutorial::StartTutorialDetail() {
  Show();
  // Passing the tween through Keep is what lets EndOwnMotion stop this endless loop.
  if (dragFinger) Keep(tween::AnchorPos(dragFinger.Get(), DRAG_FINGER_TRANSFORM, 1.5f)).SetLoops(-1);
}

void DragTutorial::StopTutorialDetail() { EndOwnMotion(); }

// ---- FoldTutorial ----

void FoldTutorial::Fields(engine::FieldVisitor& v) {
  Tutorial::Fields(v);
  v.Field("moveDistance", moveDistance);
}

void FoldTutorial::StartTutorialDetail() {
  Show();
  // A second start would otherwise begin where the running loop had carried the hint.
  if (!hasStartX_) {
    startX_ = transform()->position().x;
    hasStartX_ = true;
  }
  // The old loop has to die before x is put back, or it would go on writing its own x. With a
  // start at 100 and a distance of 50, a restart at 130 returns to 100 and again runs to 150. Only
  // x is restored; y and z stay as they are.
  tutorialTween.Kill();
  Vector3 at = transform()->position();
  at.x = startX_;
  transform()->SetPosition(at);
  tutorialTween = tween::MoveX(transform(), startX_ + moveDistance, 1);
  tutorialTween.SetLoops(-1);
}

void FoldTutorial::StopTutorialDetail() {
  // This tween was never given to Keep, so KillOwnTweens would not reach it.
  tutorialTween.Kill();
  Hide();
}

// ---- IndicatorWithArrowTutorial ----

void IndicatorWithArrowTutorial::Fields(engine::FieldVisitor& v) {
  Tutorial::Fields(v);
  v.Field("indicator", indicator);
  v.Field("arrow", arrow);
  v.Field("textBox", textBox);
  v.Field("tutorialText", tutorialText);
  v.Field("fingerMoveVector", fingerMoveVector);
  v.Field("DURATION_FIRST_IMAGE_FADE_IN", DURATION_FIRST_IMAGE_FADE_IN);
  v.Field("DURATION_GENERAL", DURATION_GENERAL);
}

// Looks up the image and locator of each part on every start, then hands over to FirstAnimation.
// Initialize comes first because FirstAnimation calls SetPosition on the same locators.
void IndicatorWithArrowTutorial::StartTutorialDetail() {
  Show();
  auto take = [](const engine::Ref<engine::RectTransform>& rect, engine::Ref<engine::Image>& image,
                 engine::Ref<UIRocaterWith3D>& rocater) {
    if (!rect) return;
    image = engine::Ref<engine::Image>(rect->gameObject()->GetComponent<engine::Image>());
    rocater = engine::Ref<UIRocaterWith3D>(rect->gameObject()->GetComponent<UIRocaterWith3D>());
    if (rocater) rocater->Initialize();
  };
  take(indicator, indicatorImage, indicatorRocater);
  take(arrow, arrowImage, arrowRocater);
  take(textBox, textBoxImage, textBoxRocater);
  FirstAnimation();
}

// Stops motion and fades where they stand; alpha and position are left at their current values.
void IndicatorWithArrowTutorial::StopAnimations() {
  sequence.Kill();
  KillAll(tweens);
}

void IndicatorWithArrowTutorial::FirstAnimation() {
  if (!gameObject()->activeInHierarchy()) return;
  KillAll(tweens);
  // The parts are put in place before the indicator's position is read below, so the end point of
  // the loop is measured from the fresh spot and not from wherever an earlier loop had carried it.
  for (const engine::Ref<UIRocaterWith3D>& rocater : {indicatorRocater, arrowRocater, textBoxRocater})
    if (rocater) rocater->SetPosition();
  sequence.Kill();
  for (engine::Graphic* g : {static_cast<engine::Graphic*>(indicatorImage.Get()), static_cast<engine::Graphic*>(arrowImage.Get()),
                             static_cast<engine::Graphic*>(textBoxImage.Get()), static_cast<engine::Graphic*>(tutorialText.Get())})
    if (g) tweens.push_back(tween::Fade(g, 1, DURATION_FIRST_IMAGE_FADE_IN));
  if (indicator) {
    sequence = tween::Move(indicator.Get(), indicator->position() + fingerMoveVector, DURATION_GENERAL);
    // The delay equals the fade-in time, so the finger starts to move once the images are fully
    // visible.
    sequence.SetDelay(DURATION_FIRST_IMAGE_FADE_IN).SetLoops(-1);
  }
}

// Fades the parts out but leaves the object active, so FirstAnimation can bring them back later.
// Running fades are killed first, since a fade to 1 and a fade to 0 on one graphic would compete.
void IndicatorWithArrowTutorial::OnPointerDownAnimation() {
  if (!gameObject()->activeInHierarchy()) return;
  StopAnimations();
  for (engine::Graphic* g : {static_cast<engine::Graphic*>(indicatorImage.Get()), static_cast<engine::Graphic*>(arrowImage.Get()),
                             static_cast<engine::Graphic*>(textBoxImage.Get()), static_cast<engine::Graphic*>(tutorialText.Get())})
    if (g) tweens.push_back(tween::Fade(g, 0, DURATION_GENERAL));
}

// ---- PlayLaunchTutorial ----

void PlayLaunchTutorial::Fields(engine::FieldVisitor& v) {
  Tutorial::Fields(v);
  v.Field("woodStick", woodStick);
  v.Field("playLaunchFinger", playLaunchFinger);
  v.Field("playLaunchArrow", playLaunchArrow);
  v.Field("playLaunchRectangle", playLaunchRectangle);
  v.Field("playLaunchText", playLaunchText);
}

void PlayLaunchTutorial::StartTutorialDetail() {
  Show();
  // A restart during the fade-in would otherwise leave two fades running, and each would add its
  // own finger loop at the end.
  KillOwnTweens();
  StopAllCoroutines();
  const Vector2 p = ScreenPointOf(woodStick.Get());
  // Offsets are in canvas units from the stick's screen point. For a stick at (960, 540) the
  // finger goes to (960, 467), the arrow to (941, 416) and the rectangle to (1009, 663). The point
  // is read once per start, so later camera moves are not followed.
  Place(playLaunchFinger, {p.x, p.y - 73});
  Place(playLaunchArrow, {p.x - 19, p.y - 124});
  Place(playLaunchRectangle, {p.x + 49, p.y + 123});
  // The callback runs only after the fade, 12 steps of 0.03 s or about 0.36 s later, so it checks
  // this reference before using the hint.
  engine::Ref<PlayLaunchTutorial> self(this);
  // The finger's stroke ends 240 below its starting place: for p.y = 540 it goes from 467 down to
  // 227.
  const float fingerY = p.y - 73 - 240;
  StartCoroutine(FadeInWhite({GraphicOf(playLaunchFinger), GraphicOf(playLaunchArrow), GraphicOf(playLaunchRectangle),
                              engine::Ref<engine::Graphic>(playLaunchText.Get())},
                             [self, fingerY] {
                               if (self && self->playLaunchFinger)
                                 self->Keep(tween::AnchorPosY(self->playLaunchFinger.Get(), fingerY, 1.5f)).SetLoops(-1);
                             }));
}

void PlayLaunchTutorial::StopTutorialDetail() { EndOwnMotion(); }

// ---- PlayRotationTutorial ----

void PlayRotationTutorial::Fields(engine::FieldVisitor& v) {
  Tutorial::Fields(v);
  v.Field("lever", lever);
  v.Field("playRotationFinger", playRotationFinger);
  v.Field("playRotationFingerTransform", playRotationFingerTransform);
  v.Field("playRotationArrow", playRotationArrow);
  v.Field("playRotationRectangle", playRotationRectangle);
  v.Field("playRotationText", playRotationText);
}

void PlayRotationTutorial::StartTutorialDetail() {
  Show();
  KillOwnTweens();
  StopAllCoroutines();
  const Vector2 p = ScreenPointOf(lever.Get());
  Place(playRotationFinger, {p.x + 88, p.y - 163});
  Place(playRotationArrow, {p.x - 100, p.y - 100});
  Place(playRotationRectangle, {p.x + 30, p.y + 30});
  std::vector<Vector3> path;
  if (playRotationFingerTransform) {
    const Vector3 at = playRotationFingerTransform->position();
    // The arc is fixed before the fade as offsets from the finger's current position. From (500,
    // 400) it passes (371, 285) and (244, 409) and ends at (328, 537): down to the left, further
    // left, then up.
    path = {at + Vector3{-129, -115, 0}, at + Vector3{-256, 9, 0}, at + Vector3{-172, 137, 0}};
  }
  engine::Ref<PlayRotationTutorial> self(this);
  StartCoroutine(FadeInWhite({GraphicOf(playRotationFinger), GraphicOf(playRotationArrow), GraphicOf(playRotationRectangle),
                              engine::Ref<engine::Graphic>(playRotationText.Get())},
                             [self, path = std::move(path)] {
                               // The path is empty when there was no finger transform at the
                               // start, so there is nothing to follow even if one has been set
                               // since.
                               if (!self || !self->playRotationFingerTransform || path.empty()) return;
                               self->Keep(tween::Path(self->playRotationFingerTransform.Get(), path, 1.5f,
                                                      engine::PathType::CATMULL_ROM, 10))
                                   .SetEase(engine::Ease::OUT_SINE)
                                   .SetLoops(-1);
                             }));
}

void PlayRotationTutorial::StopTutorialDetail() { EndOwnMotion(); }

// ---- RotationTutorial ----

void RotationTutorial::Fields(engine::FieldVisitor& v) {
  Tutorial::Fields(v);
  v.Field("rotationFinger", rotationFinger);
}

void RotationTutorial::StartTutorialDetail() {
  Show();
  KillOwnTweens();
  // Without a finger the hint is still shown, just without motion.
  if (!rotationFinger) return;
  // The tween takes over its list of points, so each start makes a new copy and leaves the
  // constant whole.
  std::vector<Vector3> points(ROTATION_FINGER_TRANSFORMS.begin(), ROTATION_FINGER_TRANSFORMS.end());
  Keep(tween::Path(rotationFinger.Get(), std::move(points), 1.5f, engine::PathType::CATMULL_ROM, 10))
      .SetEase(engine::Ease::OUT_SINE)
      .SetLoops(-1);
}

void RotationTutorial::StopTutorialDetail() { EndOwnMotion(); }

// ---- ShakeDiceTutorial ----

void ShakeDiceTutorial::Fields(engine::FieldVisitor& v) {
  Tutorial::Fields(v);
  v.Field("shakeDiceFinger", shakeDiceFinger);
  v.Field("shakeDiceRectangle", shakeDiceRectangle);
  v.Field("shakeDiceWave", shakeDiceWave);
  v.Field("shakeDiceText", shakeDiceText);
  v.Field("dice", dice);
  v.Field("DURATION_FIRST_IMAGE_FADE_IN", DURATION_FIRST_IMAGE_FADE_IN);
  v.Field("DURATION_GENERAL", DURATION_GENERAL);
}

// Places the parts around the dice's screen point, then lets FirstAnimation start the motion.
// FirstAnimation sets the finger again relative to the wave, so the finger position given here
// lasts only if the hint is inactive in the hierarchy.
void ShakeDiceTutorial::StartTutorialDetail() {
  Show();
  const Vector2 p = ScreenPointOf(dice.Get());
  Place(shakeDiceFinger, {p.x + 100, p.y - 163});
  Place(shakeDiceRectangle, {p.x + 400, p.y + 317});
  Place(shakeDiceWave, {p.x, p.y + 200});
  auto image = [](const engine::Ref<engine::RectTransform>& rect) {
    return engine::Ref<engine::Image>(rect ? rect->gameObject()->GetComponent<engine::Image>() : nullptr);
  };
  fingerImage = image(shakeDiceFinger);
  rectangleImage = image(shakeDiceRectangle);
  waveImage = image(shakeDiceWave);
  FirstAnimation();
}

// Read anew on each call, so it gives the wave's present place, or the origin when there is no
// wave.
Vector3 ShakeDiceTutorial::WavePosition() const { return shakeDiceWave ? shakeDiceWave->position() : Vector3{}; }

void ShakeDiceTutorial::StopAnimations() {
  KillAll(tweens);
  sequence.Kill();
}

void ShakeDiceTutorial::FirstAnimation() {
  if (!gameObject()->activeInHierarchy()) return;
  // Stopped before the wave is read, so no old tween can move it away from the position used
  // below.
  StopAnimations();
  const Vector3 w = WavePosition();
  if (shakeDiceFinger) shakeDiceFinger->SetPosition(w + Vector3{100, -163, 0});
  for (engine::Graphic* g : {static_cast<engine::Graphic*>(fingerImage.Get()), static_cast<engine::Graphic*>(rectangleImage.Get()),
                             static_cast<engine::Graphic*>(shakeDiceText.Get()), static_cast<engine::Graphic*>(waveImage.Get())})
    if (g) tweens.push_back(tween::Fade(g, 1, DURATION_FIRST_IMAGE_FADE_IN));
  // The images still fade in when the finger or the wave is missing; only the shaking is left out.
  if (!shakeDiceFinger || !shakeDiceWave) return;
  engine::Sequence shake = engine::Sequence::Create();
  // Append waits for the step before it, and Join runs alongside the last one appended. With w.x =
  // 900 the finger goes from 1000 to 900, then finger and wave move together to 700 and on to
  // 1100. One round takes three times DURATION_GENERAL.
  shake.Append(tween::Move(shakeDiceFinger.Get(), w + Vector3{0, -10, 0}, DURATION_GENERAL));
  shake.Append(tween::MoveX(shakeDiceFinger.Get(), w.x - 200, DURATION_GENERAL));
  shake.Join(tween::MoveX(shakeDiceWave.Get(), w.x - 200, DURATION_GENERAL));
  shake.Append(tween::MoveX(shakeDiceFinger.Get(), w.x + 200, DURATION_GENERAL));
  shake.Join(tween::MoveX(shakeDiceWave.Get(), w.x + 200, DURATION_GENERAL));
  shake.SetLoops(-1);
  sequence = shake;
}

// Swaps the shaking for a press: the finger rests on the wave, the rectangle and text fade out,
// and the wave grows. The finger is not faded here; OnTouchDone does that.
void ShakeDiceTutorial::OnPointerDownAnimation() {
  if (!gameObject()->activeInHierarchy()) return;
  StopAnimations();
  const Vector3 w = WavePosition();
  if (shakeDiceFinger) shakeDiceFinger->SetPosition(w + Vector3{0, -10, 0});
  for (engine::Graphic* g : {static_cast<engine::Graphic*>(rectangleImage.Get()), static_cast<engine::Graphic*>(shakeDiceText.Get())})
    if (g) tweens.push_back(tween::Fade(g, 0, DURATION_GENERAL));
  // The fade-in may have been cut off half-way by StopAnimations, so the wave is made fully opaque
  // before it grows.
  SetAlpha(waveImage.Get(), 1);
  if (!shakeDiceWave) return;
  engine::Sequence grow = engine::Sequence::Create();
  // Plays once, doubling the wave over twice the general duration, as no loop is set.
  grow.Append(tween::Scale(shakeDiceWave.Get(), 2.0f, 2 * DURATION_GENERAL));
  sequence = grow;
}

// Fades all four parts out without hiding the object or storing the done mark.
void ShakeDiceTutorial::OnTouchDone() {
  if (!gameObject()->activeInHierarchy()) return;
  StopAnimations();
  for (engine::Graphic* g : {static_cast<engine::Graphic*>(fingerImage.Get()), static_cast<engine::Graphic*>(waveImage.Get()),
                             static_cast<engine::Graphic*>(shakeDiceText.Get()), static_cast<engine::Graphic*>(rectangleImage.Get())})
    if (g) tweens.push_back(tween::Fade(g, 0, DURATION_GENERAL));
}

// ---- SlideTutorial ----

void SlideTutorial::Fields(engine::FieldVisitor& v) {
  Tutorial::Fields(v);
  v.Field("targetSlider", targetSlider);
  v.Field("image_indexer", image_indexer);
  v.Field("BlockInteractabeObjects", BlockInteractabeObjects);
  v.Field("onTutorialDone", onTutorialDone);
  v.Field("targetValue", targetValue);
}

// Locks the listed widgets, flashes the indexer and waits for the slider to reach its target. The
// hint ends itself through OnSliderValue.
void SlideTutorial::StartTutorialDetail() {
  for (const engine::Ref<engine::Selectable>& widget : BlockInteractabeObjects)
    if (widget) widget->SetInteractable(false);
  Show();
  if (image_indexer) image_indexer->gameObject()->SetActive(true);
  // A second start must not add a second listener: listener_ holds just one handle, so the earlier
  // one could no longer be removed.
  if (targetSlider && !listening_) {
    engine::Ref<SlideTutorial> self(this);
    listener_ = targetSlider->onValueChanged.AddListener([self](float value) {
      if (self) self->OnSliderValue(value);
    });
    listening_ = true;
  }
  indexerFlashTween.Kill();
  if (image_indexer) {
    indexerFlashTween = tween::Fade(image_indexer.Get(), 0, 0.5f);
    // Half a second out and half a second back makes one blink per second.
    indexerFlashTween.SetLoops(-1, engine::LoopType::YOYO);
  }
}

void SlideTutorial::OnSliderValue(float value) {
  // Values are floats, so the match allows a gap strictly below TOLERANCE on either side. The two
  // calls then do the same work, in the same order, as StopTutorial.
  if (std::fabs(value - targetValue) < TOLERANCE) {
    StopTutorialDetail();
    SetTutorialDone();
  }
}

// Undoes the start and tells the listeners. Every listed widget becomes interactable, whatever its
// state was before the hint.
void SlideTutorial::StopTutorialDetail() {
  for (const engine::Ref<engine::Selectable>& widget : BlockInteractabeObjects)
    if (widget) widget->SetInteractable(true);
  indexerFlashTween.Kill();
  if (image_indexer) image_indexer->gameObject()->SetActive(false);
  if (listening_ && targetSlider) targetSlider->onValueChanged.RemoveListener(listener_);
  // Cleared so that a later start listens to the slider again.
  listening_ = false;
  // Fires on every stop, not only when the target was reached. The done mark is stored after this
  // method returns, so on a first run a listener asking IsTutorialDone here still gets false.
  onTutorialDone.Invoke();
  Hide();
}

// ---- ZoominTutorial ----

void ZoominTutorial::Fields(engine::FieldVisitor& v) {
  Tutorial::Fields(v);
  v.Field("curledFinger", curledFinger);
  v.Field("openFinger", openFinger);
  v.Field("zoominLeftArrow", zoominLeftArrow);
  v.Field("zoominRightArrow", zoominRightArrow);
  v.Field("ZOOMIN_LEFT_ARROW_X_VALUE", ZOOMIN_LEFT_ARROW_X_VALUE);
  v.Field("ZOOMIN_RIGHT_ARROW_X_VALUE", ZOOMIN_RIGHT_ARROW_X_VALUE);
}

void ZoominTutorial::StartTutorialDetail() {
  // Once stopped, isPlay is false, so even a forced start returns here without showing anything.
  if (!isPlay) return;
  Show();
  KillOwnTweens();
  if (!zoominLeftArrow || !zoominRightArrow) return;
  // The callbacks hold references to the two images themselves and so don't need the hint object.
  engine::Ref<engine::Image> curled = curledFinger, open = openFinger;
  const float left = static_cast<float>(ZOOMIN_LEFT_ARROW_X_VALUE), right = static_cast<float>(ZOOMIN_RIGHT_ARROW_X_VALUE);
  engine::Sequence zoom = engine::Sequence::Create();
  // Each round shows the open finger while the arrows move apart for a second, then the curled one
  // while they come back. With rest positions -120 and 120 they go to -220 and 220 and return, two
  // seconds in all.
  zoom.AppendCallback([curled, open] {
    SetAlpha(curled.Get(), 0);
    SetAlpha(open.Get(), 1);
  });
  zoom.Append(tween::AnchorPosX(zoominLeftArrow.Get(), left - 100, 1));
  zoom.Join(tween::AnchorPosX(zoominRightArrow.Get(), right + 100, 1));
  zoom.AppendCallback([curled, open] {
    SetAlpha(curled.Get(), 1);
    SetAlpha(open.Get(), 0);
  });
  zoom.Append(tween::AnchorPosX(zoominLeftArrow.Get(), left, 1));
  zoom.Join(tween::AnchorPosX(zoominRightArrow.Get(), right, 1));
  zoom.SetLoops(-1);
  Keep(zoom);
}

void ZoominTutorial::StopTutorialDetail() {
  EndOwnMotion();
  isPlay = false;
}

// ---- ZoomoutTutorial ----

void ZoomoutTutorial::Fields(engine::FieldVisitor& v) {
  v.Field("zoomoutFinger", zoomoutFinger);
  v.Field("zoomoutLeftArrow", zoomoutLeftArrow);
  v.Field("zoomoutRightArrow", zoomoutRightArrow);
  v.Field("ZOOMOUT_LEFT_ARROW_VALUE", ZOOMOUT_LEFT_ARROW_VALUE);
  v.Field("ZOOMOUT_RIGHT_ARROW_VALUE", ZOOMOUT_RIGHT_ARROW_VALUE);
  v.Field("ZOOMOUT_FINGER_SIZE", ZOOMOUT_FINGER_SIZE);
}

// Asks for no done mark, so it plays each time it is called. The arrows and the finger's size
// change together over one second, and the loop then starts over from their initial values.
void ZoomoutTutorial::StartZoomoutTutorial() {
  gameObject()->SetActive(true);
  sequence_.Kill();
  // All three parts are needed for the loop; with one missing, the object is shown but stays
  // still.
  if (!zoomoutFinger || !zoomoutLeftArrow || !zoomoutRightArrow) return;
  engine::Sequence zoom = engine::Sequence::Create();
  zoom.Append(tween::AnchorPosX(zoomoutLeftArrow.Get(), static_cast<float>(ZOOMOUT_LEFT_ARROW_VALUE), 1));
  zoom.Join(tween::AnchorPosX(zoomoutRightArrow.Get(), static_cast<float>(ZOOMOUT_RIGHT_ARROW_VALUE), 1));
  zoom.Join(tween::SizeDelta(zoomoutFinger.Get(), ZOOMOUT_FINGER_SIZE, 1));
  zoom.SetLoops(-1);
  sequence_ = zoom;
}

// Ends the loop and hides the hint but stores nothing, so the next start plays it again.
void ZoomoutTutorial::StopTutorial() {
  sequence_.Kill();
  gameObject()->SetActive(false);
}

}  // namespace KIVO
