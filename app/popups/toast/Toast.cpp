/*
 * Runs a toast from its argument list to its own destruction. The controller's OnOpen fills the
 * view and, for most kinds, schedules ClosePopup; a tap or a swipe reaches the same ClosePopup
 * through the view's OnClickWindow, so both ways share one guard and one animation. ClosePopup
 * destroys the object when the view's close animation ends, while OnClose only drops the pending
 * timer and the shared record. The model keeps that record in a static reference, through which a
 * new toast finds the one before it.
 */
#include "app/popups/toast/Toast.h"

#include "app/popups/PopupCommon.h"
#include "app/ui/palette/KIVOColor.h"
#include "app/util/GameObjectExtension.h"
#include "platform/core/log/Log.h"
#include "platform/tween/TweenTargets.h"

namespace KIVO {
namespace {

constexpr engine::Vector2 HIDDEN_POSITION{0, 130};
constexpr engine::Vector2 SHOWN_POSITION{0, -70};
// Invoke and CancelInvoke are matched by this name, so both must use the same constant.
constexpr const char* CLOSE_INVOKE = "ClosePopup";

}  // namespace

// ---- view ----

void Popup_Toast::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "btn_window/txt_message", txt_message);
  // The image, the button and the drag handler sit on the same child, hence one path for three
  // fields.
  GameObjectExtension::LinkComponent(transform(), "btn_window", img_window);
  GameObjectExtension::LinkComponent(transform(), "btn_window", btn_window);
  GameObjectExtension::LinkComponent(transform(), "btn_window", draggable);
  GameObjectExtension::LinkGameObject(transform(), "btn_window/gmo_icon", gmo_icon);
  GameObjectExtension::LinkGameObject(transform(), "btn_window/gmo_icon/gmo_successIcon", gmo_successIcon);
  GameObjectExtension::LinkGameObject(transform(), "btn_window/gmo_icon/gmo_warningIcon", gmo_warningIcon);
  GameObjectExtension::LinkGameObject(transform(), "btn_window/gmo_icon/gmo_errorIcon", gmo_errorIcon);
  GameObjectExtension::LinkGameObject(transform(), "btn_window/gmo_icon/gmo_infoIcon", gmo_infoIcon);
  GameObjectExtension::LinkGameObject(transform(), "btn_window/gmo_icon/gmo_networkIcon", gmo_networkIcon);
  canvasGroup = engine::Ref<engine::CanvasGroup>(GetComponent<engine::CanvasGroup>());
  rectTransform = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
  // Must come after the links, since it reads btn_window. It hands over the member, not its
  // present value, so the controller can supply the callback separately.
  Popups::BindClick(btn_window.Get(), this, &Popup_Toast::OnClickWindow);
  if (draggable) {
    engine::Ref<Popup_Toast> self(this);
    // The listener holds a Ref, which turns null with the toast, and tests the callback too,
    // because calling an empty std::function throws.
    draggable->onSwipeOut.AddListener([self] {
      if (self && self->OnClickWindow) self->OnClickWindow();
    });
  }
}

void Popup_Toast::SetMessage(const std::string& message) { Popups::SetText(txt_message, message); }

void Popup_Toast::SetIconState(TOAST_CODE code) {
  auto show = [](const engine::Ref<engine::GameObject>& icon) {
    if (icon) icon->SetActive(true);
  };
  switch (code) {
    case TOAST_CODE::SUCCESS: show(gmo_successIcon); break;
    case TOAST_CODE::WARNING: show(gmo_warningIcon); break;
    case TOAST_CODE::ERROR: show(gmo_errorIcon); break;
    case TOAST_CODE::INFO: show(gmo_infoIcon); break;
    case TOAST_CODE::NETWORK_ERROR: show(gmo_networkIcon); break;
    case TOAST_CODE::NONE:
      // Switching off the parent hides all five kind icons at once.
      if (gmo_icon) gmo_icon->SetActive(false);
      if (txt_message) txt_message->color = KIVOColor::success_500();
      // Near black at about half opacity: 12/255 is 0.047 and 128/255 is 0.502.
      if (img_window) img_window->color = engine::Color(12 / 255.0f, 12 / 255.0f, 12 / 255.0f, 128 / 255.0f);
      break;
  }
}

std::optional<engine::Sequence> Popup_Toast::PlayOpenAnimation() {
  if (!canvasGroup || !rectTransform) return std::nullopt;
  // The start state is set at once rather than by the tween, so the toast is not seen at its final
  // place before the slide.
  canvasGroup->alpha = 0;
  rectTransform->anchoredPosition = HIDDEN_POSITION;
  engine::Sequence sequence = engine::Sequence::Create();
  sequence.Append(engine::tween::Fade(canvasGroup.Get(), 1, ANIMATION_SECONDS));
  // Join runs the slide beside the fade; a second Append would play it afterwards and take 0.30 s
  // in all.
  sequence.Join(engine::tween::AnchorPos(rectTransform.Get(), SHOWN_POSITION, ANIMATION_SECONDS));
  return sequence;
}

std::optional<engine::Sequence> Popup_Toast::PlayCloseAnimation() {
  if (!canvasGroup || !rectTransform) return std::nullopt;
  // Only the alpha is set; the position stays as it is, so a close during the opening slide does
  // not first jump to the shown place.
  canvasGroup->alpha = 1;
  engine::Sequence sequence = engine::Sequence::Create();
  sequence.Append(engine::tween::Fade(canvasGroup.Get(), 0, ANIMATION_SECONDS));
  sequence.Join(engine::tween::AnchorPos(rectTransform.Get(), HIDDEN_POSITION, ANIMATION_SECONDS));
  return sequence;
}

// ---- model ----

void Model_Toast::Initialize() {
  // At once and without its close animation: the newer toast takes the place.
  if (engine::GameObject* previous = currentToastPopup.Get(); previous && previous != gameObject())
    engine::Object::Destroy(previous);
  // Recorded last, because the check above needs the reference to the toast before this one.
  currentToastPopup = engine::Ref<engine::GameObject>(gameObject());
}

// ---- controller ----

void Controller_Toast::Initialize() {
  if (Popup_Toast* view = popup_Toast()) {
    engine::Ref<Controller_Toast> self(this);
    view->OnClickWindow = [self] {
      if (self) self->ClosePopup();
    };
  }
}

void Controller_Toast::OnOpen(const engine::Args& objects) {
  Popup_Toast* view = popup_Toast();
  if (!view) return;
  isClosing_ = false;
  view->SetMessage(ArgOf<std::string>(objects, 0).value_or(""));
  std::optional<TOAST_CODE> code = EnumArgOf<TOAST_CODE>(objects, 1);
  // There are three outcomes: a readable code sets the icon, a null entry is logged as an error,
  // and an entry that is there but unreadable gets neither.
  if (code)
    view->SetIconState(*code);
  else if (objects.IsNull(1))
    engine::Log::Error("Controller_Toast: the toast has no TOAST_CODE (entry 1); it closes after 4 s");
  // A toast without a readable code still goes by itself: only NONE stays.
  if (code != TOAST_CODE::NONE) {
    // An empty optional compares unequal to NONE, which is how a toast without a code gets the
    // timer as well.
    engine::Ref<Controller_Toast> self(this);
    Invoke([self] {
      if (self) self->ClosePopup();
    }, CLOSE_SECONDS, CLOSE_INVOKE);
  }
}

void Controller_Toast::OnClose() {
  CancelInvoke(CLOSE_INVOKE);
  Model_Toast::SetCurrentToastPopupNull();
}

void Controller_Toast::ClosePopup() {
  // A tap during the animation, or the timer after a tap, would otherwise start a second animation
  // and a second destroy.
  if (isClosing_) return;
  isClosing_ = true;
  CancelInvoke(CLOSE_INVOKE);
  // The callback runs only when the animation ends, and by then a newer toast or the manager may
  // have destroyed the object. It therefore holds a Ref to the object and checks it, and does not
  // touch the controller.
  engine::Ref<engine::GameObject> object(gameObject());
  auto destroy = [object] {
    if (object) engine::Object::Destroy(object.Get());
  };
  Popup_Toast* view = popup_Toast();
  // Without a view, or with its canvas group or rect transform unlinked, there is no animation and
  // the toast is destroyed straight away.
  std::optional<engine::Sequence> animation = view ? view->PlayCloseAnimation() : std::nullopt;
  if (animation)
    animation->OnComplete(destroy);
  else
    destroy();
}

}  // namespace KIVO
