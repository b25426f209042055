/*
 * Binds the widgets of the game page to its child objects, then changes and animates them on
 * request. Initialize comes first, as it measures the resting positions and the belt width that
 * later animations compute from. A lookup that fails leaves an empty reference, so the methods
 * test a widget before using it. Tweens take the page's game object as their target, which lets
 * OnDestroy end them together. Callbacks that run later hold references and test them, because the
 * page or a picture can be gone by then.
 */
#include "games/hamburger/screens/Page_HamburgerGame.h"

#include <cmath>
#include <string>

#include "app/audio/AudioManager.h"
#include "app/util/BindClick.h"
#include "platform/core/device/Screen.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTargets.h"

namespace KIVO {
namespace {

// A missing child and a child without the component end the same way: the path is logged and the
// reference comes back empty, so one bad path does not stop the rest from binding.
template <class T>
engine::Ref<T> Bind(engine::Transform* root, const std::string& path) {
  engine::Transform* child = root->Find(path);
  T* found = child ? child->gameObject()->GetComponent<T>() : nullptr;
  if (!found) engine::Log::Error("Hamburger game page: no " + path);
  return engine::Ref<T>(found);
}

engine::Ref<engine::Transform> BindTransform(engine::Transform* root, const std::string& path) {
  engine::Transform* child = root->Find(path);
  if (!child) engine::Log::Error("Hamburger game page: no " + path);
  return engine::Ref<engine::Transform>(child);
}

// The picture's place for the countdown and the tutorial-clear pulse: the middle, a little high.
engine::Vector3 CentreHigh() {
  // The halving comes before the factor, and the inner cast drops the fraction: a height of 1080
  // gives 540, then 594.
  return {static_cast<float>(engine::Screen::width() / 2), static_cast<float>(static_cast<int>(engine::Screen::height() / 2 * 1.1)), 0};
}

void SetY(engine::Transform* t, float y) {
  engine::Vector3 at = t->localPosition();
  at.y = y;
  t->SetLocalPosition(at);
}

}  // namespace

void Page_HamburgerGame::Initialize() {
  engine::Transform* root = transform();
  const std::string machine = "Area_OrderView/Image_OrderMachineInner/Mask_OrderHamburger/";
  button_back = Bind<DesignSystem::CustomButton>(root, "Button_Back");
  button_submit = Bind<DesignSystem::CustomButton>(root, "Button_Submit");
  button_deleteAll = Bind<DesignSystem::CustomButton>(root, "Button_DeleteAll");
  button_tutorialClear = Bind<DesignSystem::CustomButton>(root, "Button_TutorialClear");
  image_tutorialClear = Bind<engine::Image>(root, "Button_TutorialClear/Image_TutorialClear");
  text_time = Bind<engine::Text>(root, "Image_Info/Text_Time");
  text_score = Bind<engine::Text>(root, "Image_Info/Text_Money");
  slider_time = Bind<engine::Slider>(root, machine + "TimeBar");
  orderArea = BindTransform(root, "Area_Order");
  for (int i = 0; i < 2; ++i) {
    orderHamburgerArea[i] = BindTransform(root, machine + "Area_OrderHamburger_" + std::to_string(i));
    userHamburgerArea[i] = BindTransform(root, "Area_UserHamburger_" + std::to_string(i));
  }
  blockCodingSpace = Bind<HamburgerBlockDropSpace>(root, "Area_BlockCodingSpace/BlockDropSpace");
  blockCodingBox = BindTransform(root, "Area_BlockCodingSpace/BlockDropSpace/Blocks");
  for (int i = 0; i < 4; ++i) conveyorBelts[i] = BindTransform(root, "Area_OrderView/Conveyor/Belt_" + std::to_string(i));
  for (int i = 0; i < 5; ++i) conveyorWheels[i] = BindTransform(root, "Area_OrderView/Conveyor/Wheel_" + std::to_string(i));
  image_success = Bind<engine::Image>(root, "Image_HappyFace");
  image_failed = Bind<engine::Image>(root, "Image_ThrowUpFace");
  image_gameStart = Bind<engine::Image>(root, "Image_GameStart");
  if (engine::Transform* stopper = root->Find("Area_ingredients/Image_block")) clickStopper = engine::Ref<engine::GameObject>(stopper->gameObject());
  comboView.Bind(root);

  BindClick(button_back.Get(), this, &Page_HamburgerGame::OnClickBack);
  BindClick(button_submit.Get(), this, &Page_HamburgerGame::OnClickSubmit);
  BindClick(button_deleteAll.Get(), this, &Page_HamburgerGame::OnClickDeleteAll);
  BindClick(button_tutorialClear.Get(), this, &Page_HamburgerGame::OnClickTutorialClear);

  LayOutConveyor();
  // The resting x is taken before the conveyor has moved the slot, since ResetUserArea puts it
  // back there.
  if (userHamburgerArea[0]) userHamburgerAreaPosX = userHamburgerArea[0]->localPosition().x;
  // The y as loaded is where an order is shown, so it must be read before the slot is raised. With
  // y 0 and a height of 300 the slot waits at 300. Without a RectTransform the height stays 0 and
  // nothing is raised.
  if (engine::Transform* slot = orderHamburgerArea[0].Get()) {
    orderHamburgerAreaPosY = slot->localPosition().y;
    if (auto* rect = slot->gameObject()->GetComponent<engine::RectTransform>()) orderHamburgerAreaHeight = rect->rect().height;
    SetY(slot, orderHamburgerAreaPosY + orderHamburgerAreaHeight);
  }
}

// Spaces the belts one width apart, so belts of equal width join without gaps: a width of 800 puts
// them at 2000, 1200, 400 and -400. Nothing is laid out when belt 0 is missing.
void Page_HamburgerGame::LayOutConveyor() {
  if (!conveyorBelts[0]) return;
  if (auto* rect = conveyorBelts[0]->gameObject()->GetComponent<engine::RectTransform>()) conveyerWidth = rect->rect().width;
  const float factors[4] = {2.5f, 1.5f, 0.5f, -0.5f};
  for (int i = 0; i < 4; ++i)
    if (engine::Transform* belt = conveyorBelts[i].Get())
      belt->SetLocalPosition({factors[i] * conveyerWidth, belt->localPosition().y, 0});
}

void Page_HamburgerGame::OnDestroy() {
  engine::Tweens::Kill(gameObject());
  if (clearAnimTween) clearAnimTween->Kill();
  comboView.KillComboEffect();
}

void Page_HamburgerGame::SetTime(const std::string& text) {
  if (text_time) text_time->text = text;
}

void Page_HamburgerGame::SetScore(int score) {
  if (text_score) text_score->text = std::to_string(score);
}

// The stopper works the other way round: it is active while the buttons are off. The back button
// is not touched by this switch.
void Page_HamburgerGame::SetGameButtonsInteractable(bool interactable) {
  if (clickStopper) clickStopper->SetActive(!interactable);
  if (button_deleteAll) button_deleteAll->SetInteractable(interactable);
  if (button_submit) button_submit->SetInteractable(interactable);
}

// Ends an earlier pulse first, so that two tweens do not work on one scale. The loop count of -1
// keeps the new one running until HideTutorial, OnDestroy or another call kills it.
void Page_HamburgerGame::PlayTutorialClearAnim() {
  if (!image_tutorialClear) return;
  engine::Transform* picture = image_tutorialClear->transform();
  picture->SetPosition(CentreHigh());
  picture->SetLocalScale(engine::Vector3::one);
  if (clearAnimTween) clearAnimTween->Kill();
  clearAnimTween = engine::tween::Scale(picture, 1.1f, 0.5f).SetLoops(-1, engine::LoopType::YOYO).SetTarget(gameObject());
}

// The page can be destroyed during the half-second fade, so a reference is made before the wait
// and the members are reached through it afterwards. The pulse goes on during the fade and is
// killed at the end.
engine::Task<> Page_HamburgerGame::HideTutorial() {
  if (!image_tutorialClear) co_return;
  engine::Ref<Page_HamburgerGame> self(this);
  engine::Tween fade = engine::tween::Fade(image_tutorialClear.Get(), 0, 0.5f).SetTarget(gameObject());
  engine::Task<> fading = fade.AwaitCompletion();
  co_await fading;
  if (!self) co_return;
  if (self->button_tutorialClear) self->button_tutorialClear->gameObject()->SetActive(false);
  if (self->clearAnimTween) self->clearAnimTween->Kill();
}

// Builds the countdown and hands it to the caller. The fades end at 0.5, 1.0, 1.5 and 2.0 s, and
// the exit adds 0.3 s, which makes 2.3 s. Without the picture the sequence has no steps and plays
// no sounds.
engine::Sequence Page_HamburgerGame::PlayGameStartAnim() {
  engine::Sequence sequence = engine::Sequence::Create();
  if (!image_gameStart) return sequence;
  engine::Image* picture = image_gameStart.Get();
  picture->gameObject()->SetActive(true);
  picture->transform()->SetPosition(CentreHigh());
  picture->transform()->SetLocalScale(engine::Vector3::one);
  engine::Ref<engine::Image> ref(picture);
  auto setAlpha = [ref](float a) {
    if (!ref) return;
    engine::Color c = ref->color;
    c.a = a;
    ref->color = c;
  };
  setAlpha(0);
  for (int beat = 0; beat < 3; ++beat) {
    sequence.Append(engine::tween::Fade(picture, 1, COUNTDOWN_BEAT));
    // Alpha returns to 0 after the sound, or the next fade to 1 would start at 1 and show nothing.
    sequence.AppendCallback([setAlpha] {
      AudioManager::Instance()->PlaySfx(UI_SFX_TYPE::GAME_HAMBURGER_COUNTDOWN_READY);
      setAlpha(0);
    });
  }
  sequence.Append(engine::tween::Fade(picture, 1, COUNTDOWN_BEAT));
  sequence.AppendCallback([] { AudioManager::Instance()->PlaySfx(UI_SFX_TYPE::GAME_HAMBURGER_COUNTDOWN_START); });
  // Inserted at 1.5 s, so the picture grows while the fourth fade runs; appended, it would start
  // at 2.0 s and delay the exit.
  sequence.Insert(3 * COUNTDOWN_BEAT, engine::tween::Scale(picture->transform(), 1.5f, COUNTDOWN_BEAT).SetEase(engine::Ease::IN_OUT_BACK));
  sequence.Append(engine::tween::MoveX(picture->transform(), 2.0f * static_cast<float>(engine::Screen::width()), 0.3f)
                      .SetEase(engine::Ease::IN_OUT_BACK));
  sequence.SetTarget(gameObject());
  return sequence;
}

// The index must be 0 or 1, since the other slot is 1 - index. With a shown y of 0 and a height of
// 300, the new order slides from 300 to 0 while the old one goes from 0 to -300, then jumps to 300
// to wait.
void Page_HamburgerGame::PlayOrderAnim(int index) {
  engine::Transform* slot = orderHamburgerArea[index].Get();
  engine::Transform* other = orderHamburgerArea[1 - index].Get();
  if (slot) engine::tween::LocalMoveY(slot, orderHamburgerAreaPosY, ORDER_SLIDE_SECONDS).SetEase(engine::Ease::IN_OUT_BACK).SetTarget(gameObject());
  if (!other) return;
  engine::Ref<engine::Transform> away(other);
  const float above = orderHamburgerAreaPosY + orderHamburgerAreaHeight;
  engine::tween::LocalMoveY(other, orderHamburgerAreaPosY - orderHamburgerAreaHeight, ORDER_SLIDE_SECONDS)
      .SetEase(engine::Ease::IN_OUT_BACK)
      .SetTarget(gameObject())
      .OnComplete([away, above] {
        if (away) SetY(away.Get(), above);
      });
}

// Runs one step of the conveyor and carries the user's slot along. The flag goes up at once and
// comes down when the slot's tween completes, or before returning when there is no slot.
void Page_HamburgerGame::PlayConveyorAnim(int index) {
  isPlayingConveyerAnim = true;
  for (const auto& wheel : conveyorWheels) {
    if (!wheel) continue;
    engine::Vector3 angles = wheel->localEulerAngles();
    angles.z -= 180;
    engine::tween::LocalRotate(wheel.Get(), angles, CONVEYOR_SECONDS, engine::RotateMode::FAST_BEYOND_360).SetTarget(gameObject());
  }
  for (const auto& belt : conveyorBelts) {
    if (!belt) continue;
    engine::Vector3 at = belt->localPosition();
    // A belt past the screen width is put back three belt widths before it moves. With a belt of
    // 800 and a screen of 1920, one at 2000 jumps to -400 and slides to 400.
    if (at.x > static_cast<float>(engine::Screen::width())) {
      at.x -= 3 * conveyerWidth;
      belt->SetLocalPosition(at);
    }
    engine::tween::LocalMoveX(belt.Get(), at.x + conveyerWidth, CONVEYOR_SECONDS).SetTarget(gameObject());
  }
  engine::Ref<Page_HamburgerGame> self(this);
  engine::Transform* slot = userHamburgerArea[index].Get();
  if (!slot) {
    isPlayingConveyerAnim = false;
    return;
  }
  // The target is counted from the current x, so repeated runs without ResetUserArea carry the
  // slot further each time. A belt width of 600 moves it by 400.
  engine::tween::LocalMoveX(slot, slot->localPosition().x + conveyerWidth / 1.5f, CONVEYOR_SECONDS)
      .SetTarget(gameObject())
      .OnComplete([self] {
        if (self) self->isPlayingConveyerAnim = false;
      });
}

void Page_HamburgerGame::ResetUserArea(int index) {
  if (engine::Transform* slot = userHamburgerArea[index].Get())
    slot->SetLocalPosition({userHamburgerAreaPosX, slot->localPosition().y, 0});
}

// Alpha goes to 1 first, because a finished earlier showing has left it at 0.
void Page_HamburgerGame::PlayFace(engine::Image* face) {
  if (!face) return;
  engine::Color c = face->color;
  c.a = 1;
  face->color = c;
  engine::tween::Fade(face, 0, FACE_SECONDS).SetTarget(gameObject());
}

}  // namespace KIVO
