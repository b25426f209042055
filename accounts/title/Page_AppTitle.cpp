/*
 * Finds the title page's widgets by child path, joins their events to the slots, and switches or
 * slides between the area roots. Initialize has to run first, because the later methods work on
 * the fields it fills. A widget that was not found leaves its field empty, and the methods that
 * use it skip it. Plain switches go through ShowOnly; the animated ones wrap the same Show methods
 * in a tween sequence, so both leave the same area active. What a click means is decided by
 * whoever fills the slots.
 */
#include "accounts/title/Page_AppTitle.h"

#include "accounts/title/ViewActions.h"
#include "app/util/GameObjectExtension.h"
#include "platform/core/device/Screen.h"
#include "platform/tween/TweenTargets.h"

namespace KIVO {
namespace {

// The button object of each language, in the order of LanguageNames().
constexpr const char* LANGUAGE_BUTTON_PATHS[] = {
    "tr_languageSelection/btn_english",    "tr_languageSelection/btn_korean",     "tr_languageSelection/btn_russian",
    "tr_languageSelection/btn_spanish",    "tr_languageSelection/btn_chinese",    "tr_languageSelection/btn_vietnamese",
    "tr_languageSelection/btn_japanese",   "tr_languageSelection/btn_malay",      "tr_languageSelection/btn_indonesian",
    "tr_languageSelection/btn_hindi",      "tr_languageSelection/btn_german",     "tr_languageSelection/btn_french",
    "tr_languageSelection/btn_portuguese"};

// Accepts an empty reference, so a page without the object is left as it is.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

// The position in this list is the only link between a name and its button: index 4 is "Chinese"
// here and btn_chinese in LANGUAGE_BUTTON_PATHS. Initialize loops over this list's size and
// indexes the path array with it, so a name added here needs its path at the same position there.
const std::vector<std::string>& Page_AppTitle::LanguageNames() {
  static const std::vector<std::string> names = {"English", "Korean",     "Russian", "Spanish", "Chinese",
                                                 "Vietnamese", "Japanese", "Malay",   "Indonesian", "Hindi",
                                                 "German",  "French",     "Portuguese"};
  return names;
}

// Hands over the member pointer, not the function held in the slot at this moment, so a slot may
// be filled after Initialize.
void Page_AppTitle::BindButton(engine::Ref<engine::Button>& field, const char* path,
                               std::function<void()> Page_AppTitle::*slot) {
  Accounts::BindButton(this, path, field, slot);
}

void Page_AppTitle::Initialize() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkGameObject(root, "tr_languageSelection", tr_languageSelection);
  GameObjectExtension::LinkGameObject(root, "tr_welcome", tr_welcome);
  GameObjectExtension::LinkGameObject(root, "tr_signIn", tr_signIn);
  GameObjectExtension::LinkGameObject(root, "tr_signUp", tr_signUp);
  GameObjectExtension::LinkGameObject(root, "tr_signInClassCode", tr_signInClassCode);
  GameObjectExtension::LinkGameObject(root, "tr_inputNickname", tr_inputNickname);
  GameObjectExtension::LinkGameObject(root, "gmo_loader", gmo_loader);
  GameObjectExtension::LinkComponent(root, "WebView", webView);
  // The same two children as above, now as rectangles: the GameObject is switched on and off, the
  // RectTransform is what the slides move and measure.
  GameObjectExtension::LinkComponent(root, "tr_languageSelection", rct_languageSelection);
  GameObjectExtension::LinkComponent(root, "tr_welcome", rct_welcome);

  BindButton(btn_back, "btn_back", &Page_AppTitle::OnClickBack);
  BindButton(btn_emailSignIn, "tr_signIn/btn_emailSignIn", &Page_AppTitle::OnClickEmailSignIn);
  BindButton(btn_googleSignIn, "tr_signIn/btn_googleSignIn", &Page_AppTitle::OnClickGoogleSignIn);
  BindButton(btn_microsoftSignIn, "tr_signIn/btn_microsoftSignIn", &Page_AppTitle::OnClickMicrosoftSignIn);
  BindButton(btn_appleSignIn, "tr_signIn/btn_appleSignIn", &Page_AppTitle::OnClickAppleSignIn);
  BindButton(btn_findPassword, "tr_signIn/btn_findPassword", &Page_AppTitle::OnClickFindPassword);
  BindButton(btn_clearSignInPassword, "tr_signIn/btn_clearSignInPassword", &Page_AppTitle::OnClickClearSignInPassword);
  BindButton(btn_signUp, "tr_signUp/btn_signUp", &Page_AppTitle::OnClickSignUp);
  // The social buttons of the sign-up area raise the same slots as those of the sign-in area, so a
  // handler cannot tell which area was tapped.
  BindButton(btn_googleSignUp, "tr_signUp/btn_googleSignUp", &Page_AppTitle::OnClickGoogleSignIn);
  BindButton(btn_microsoftSignUp, "tr_signUp/btn_microsoftSignUp", &Page_AppTitle::OnClickMicrosoftSignIn);
  BindButton(btn_appleSignUp, "tr_signUp/btn_appleSignUp", &Page_AppTitle::OnClickAppleSignIn);
  BindButton(btn_clearSignUpPassword, "tr_signUp/btn_clearSignUpPassword", &Page_AppTitle::OnClickClearSignUpPassword);
  BindButton(btn_usingFirst, "tr_welcome/btn_usingFirst", &Page_AppTitle::OnClickUsingFirst);
  BindButton(btn_alreadyMaker, "tr_welcome/btn_alreadyMaker", &Page_AppTitle::OnClickAlreadyMaker);
  BindButton(btn_classCodeSignIn, "tr_welcome/btn_classCodeSignIn", &Page_AppTitle::OnClickClassCodeSignIn);
  BindButton(btn_anonymous, "tr_welcome/btn_anonymous", &Page_AppTitle::OnClickAnonymous);
  BindButton(btn_verifyingClassCode, "tr_signInClassCode/btn_verifyingClassCode", &Page_AppTitle::OnClickVerifyingClassCode);
  BindButton(btn_complete, "tr_inputNickname/btn_complete", &Page_AppTitle::OnClickComplete);

  GameObjectExtension::LinkComponent(root, "tr_signIn/inputField_signInEmail", inputField_signInEmail);
  GameObjectExtension::LinkComponent(root, "tr_signIn/inputField_signInPassword", inputField_signInPassword);
  GameObjectExtension::LinkComponent(root, "tr_signUp/inputField_signUpEmail", inputField_signUpEmail);
  GameObjectExtension::LinkComponent(root, "tr_signUp/inputField_signUpPassword", inputField_signUpPassword);
  GameObjectExtension::LinkComponent(root, "tr_signInClassCode/inputField_classCode", inputField_classCode);
  GameObjectExtension::LinkComponent(root, "tr_inputNickname/inputField_nickname", inputField_nickname);

  // The listeners below hold this reference and test it before each call, then test the slot,
  // since calling an empty std::function throws.
  engine::Ref<Page_AppTitle> self(this);
  GameObjectExtension::LinkComponent(root, "tr_signIn/toggle_signInPasswordState", toggle_signInPasswordState);
  // The toggle's new value is dropped: the slot takes no argument, and FlipPasswordState works
  // from the field's content type instead.
  if (toggle_signInPasswordState)
    toggle_signInPasswordState->onValueChanged.AddListener([self](bool) {
      if (self && self->OnClickSignInPasswordState) self->OnClickSignInPasswordState();
    });
  GameObjectExtension::LinkComponent(root, "tr_signUp/toggle_signUpPasswordState", toggle_signUpPasswordState);
  if (toggle_signUpPasswordState)
    toggle_signUpPasswordState->onValueChanged.AddListener([self](bool) {
      if (self && self->OnClickSignUpPasswordState) self->OnClickSignUpPasswordState();
    });
  if (inputField_classCode)
    inputField_classCode->onValueChanged.AddListener([self](const std::string& text) {
      if (self && self->OnClassCodeChanged) self->OnClassCodeChanged(text);
    });

  // Starts from an empty map, so no button of an earlier call stays in it.
  languageButtons.clear();
  for (size_t i = 0; i < LanguageNames().size(); ++i) {
    engine::Ref<engine::Button> button;
    GameObjectExtension::LinkComponent(root, LANGUAGE_BUTTON_PATHS[i], button);
    // A language without a button gets no map entry, and the remaining ones are still bound.
    if (!button) continue;
    // A copy for the listener to capture, so each button reports its own language after the loop
    // has moved on.
    std::string name = LanguageNames()[i];
    languageButtons[name] = button;
    button->onClick.AddListener([self, name] {
      if (self && self->OnClickLanguage) self->OnClickLanguage(name);
    });
  }
}

// Compares each linked root with the wanted one, so a single pass both shows and hides. If the
// wanted root was not linked, area is null, no root matches it, and every linked area ends up
// hidden.
void Page_AppTitle::ShowOnly(engine::GameObject* area) {
  for (const engine::Ref<engine::GameObject>* root :
       {&tr_languageSelection, &tr_welcome, &tr_signIn, &tr_signUp, &tr_signInClassCode, &tr_inputNickname})
    if (*root) (*root)->SetActive(root->Get() == area);
}

// This area and the welcome area leave btn_back as it was; PlayLanguageToWelcome and
// PlayWelcomeToLanguage change it at the moment that suits the slide.
void Page_AppTitle::ShowLanguageArea() { ShowOnly(tr_languageSelection.Get()); }
void Page_AppTitle::ShowWelcomeArea() { ShowOnly(tr_welcome.Get()); }
void Page_AppTitle::ShowSignInArea() {
  ShowOnly(tr_signIn.Get());
  ShowBackButton();
}
void Page_AppTitle::ShowSignUpArea() {
  ShowOnly(tr_signUp.Get());
  ShowBackButton();
}
void Page_AppTitle::ShowClassCodeSignInArea() {
  ShowOnly(tr_signInClassCode.Get());
  ShowBackButton();
}
void Page_AppTitle::ShowInputNicknameArea() {
  ShowOnly(tr_inputNickname.Get());
  ShowBackButton();
}
void Page_AppTitle::ShowBackButton() {
  if (btn_back) btn_back->gameObject()->SetActive(true);
}
void Page_AppTitle::HideBackButton() {
  if (btn_back) btn_back->gameObject()->SetActive(false);
}
void Page_AppTitle::ShowLoader() { SetActive(gmo_loader, true); }
void Page_AppTitle::HideLoader() { SetActive(gmo_loader, false); }

// Showing the area is a step of the sequence and not a direct call, because the Play methods build
// both slides at once: a direct call would switch to the incoming area before the outgoing one had
// moved.
engine::Sequence Page_AppTitle::Slide(void (Page_AppTitle::*showArea)(), std::optional<engine::Tween> motion) {
  engine::Sequence sequence = engine::Sequence::Create();
  engine::Ref<Page_AppTitle> self(this);
  sequence.AppendCallback([self, showArea] {
    if (self) (self.Get()->*showArea)();
  });
  // Without a motion the sequence holds just the callback, so the area still changes, only without
  // sliding.
  if (motion) sequence.Append(*motion);
  return sequence;
}

// Moves the list to x = screen width, for example 1080 on a screen 1080 wide, fast at first and
// slowing towards the end.
engine::Sequence Page_AppTitle::ShowLanguageAreaAnimation() {
  std::optional<engine::Tween> motion;
  if (rct_languageSelection)
    motion = engine::tween::MoveX(rct_languageSelection.Get(), static_cast<float>(engine::Screen::width()), SLIDE_SECONDS)
                 .SetEase(engine::Ease::OUT_QUART);
  return Slide(&Page_AppTitle::ShowLanguageArea, motion);
}

// Slides out in local coordinates to the rectangle's width plus the screen's: 1080 + 1080 = 2160.
// It starts with ShowLanguageArea because the list must be active to be seen leaving; the list is
// switched off only when another area is shown.
engine::Sequence Page_AppTitle::HideLanguageAreaAnimation() {
  std::optional<engine::Tween> motion;
  if (rct_languageSelection)
    motion = engine::tween::LocalMoveX(rct_languageSelection.Get(),
                                       rct_languageSelection->rect().width + static_cast<float>(engine::Screen::width()),
                                       SLIDE_SECONDS)
                 .SetEase(engine::Ease::IN_QUART);
  return Slide(&Page_AppTitle::ShowLanguageArea, motion);
}

// Uses the same target, duration and ease as the language list's entry.
engine::Sequence Page_AppTitle::ShowWelcomeAreaAnimation() {
  std::optional<engine::Tween> motion;
  if (rct_welcome)
    motion = engine::tween::MoveX(rct_welcome.Get(), static_cast<float>(engine::Screen::width()), SLIDE_SECONDS)
                 .SetEase(engine::Ease::OUT_QUART);
  return Slide(&Page_AppTitle::ShowWelcomeArea, motion);
}

// Unlike the language list, this adds only half of the rectangle's width: 1080 * 0.5 + 1080 =
// 1620. As there, the area stays active at the end of the slide.
engine::Sequence Page_AppTitle::HideWelcomeAreaAnimation() {
  std::optional<engine::Tween> motion;
  if (rct_welcome)
    motion = engine::tween::LocalMoveX(rct_welcome.Get(),
                                       rct_welcome->rect().width * 0.5f + static_cast<float>(engine::Screen::width()),
                                       SLIDE_SECONDS)
                 .SetEase(engine::Ease::IN_QUART);
  return Slide(&Page_AppTitle::ShowWelcomeArea, motion);
}

// With both rectangles linked, the list leaves from 0 to 1.0 s, the gap lasts until 1.2 s, and the
// welcome area arrives at 2.2 s. The back button comes last, so it cannot be tapped while the
// areas move.
void Page_AppTitle::PlayLanguageToWelcome() {
  engine::Ref<Page_AppTitle> self(this);
  engine::Sequence sequence = engine::Sequence::Create();
  sequence.Append(HideLanguageAreaAnimation());
  sequence.AppendInterval(SLIDE_GAP_SECONDS);
  sequence.Append(ShowWelcomeAreaAnimation());
  sequence.AppendCallback([self] {
    if (self) self->ShowBackButton();
  });
  sequence.SetTarget(gameObject());
}

void Page_AppTitle::PlayWelcomeToLanguage() {
  // Runs at once, before the sequence is built, so the button is already gone during the whole
  // slide.
  HideBackButton();
  engine::Sequence sequence = engine::Sequence::Create();
  sequence.Append(HideWelcomeAreaAnimation());
  sequence.AppendInterval(SLIDE_GAP_SECONDS);
  sequence.Append(ShowLanguageAreaAnimation());
  sequence.SetTarget(gameObject());
}

// Sets every button, not just the named one, so the language disabled before becomes selectable
// again. A name that is not in the map leaves them all interactable.
void Page_AppTitle::SetInactiveLanguageButton(const std::string& languageName) {
  for (auto& [name, button] : languageButtons)
    if (button) button->SetInteractable(name != languageName);
}

// Covers the buttons of both the sign-in and the sign-up area, so the two cannot disagree.
void Page_AppTitle::SetAppleSignInButton(bool isShown) {
  if (btn_appleSignIn) btn_appleSignIn->gameObject()->SetActive(isShown);
  if (btn_appleSignUp) btn_appleSignUp->gameObject()->SetActive(isShown);
}

// Sets the text without raising onValueChanged, so OnClassCodeChanged can correct the text through
// this method without being called again.
void Page_AppTitle::SetClassCode(std::string text) {
  if (inputField_classCode) inputField_classCode->SetTextWithoutNotify(std::move(text));
}

// Without a field the answer is PASSWORD, the hidden form.
Page_AppTitle::ContentType Page_AppTitle::SignInPasswordType() const {
  return inputField_signInPassword ? inputField_signInPassword->contentType : ContentType::PASSWORD;
}
void Page_AppTitle::SetSignInPasswordType(ContentType type) {
  if (inputField_signInPassword) inputField_signInPassword->contentType = type;
}
Page_AppTitle::ContentType Page_AppTitle::SignUpPasswordType() const {
  return inputField_signUpPassword ? inputField_signUpPassword->contentType : ContentType::PASSWORD;
}
void Page_AppTitle::SetSignUpPasswordType(ContentType type) {
  if (inputField_signUpPassword) inputField_signUpPassword->contentType = type;
}

// A field of some third content type becomes PASSWORD on the first call and STANDARD on the
// second, and does not get its first type back.
void Page_AppTitle::FlipPasswordState(engine::InputField* field) {
  if (!field) return;
  field->contentType = field->contentType == ContentType::PASSWORD ? ContentType::STANDARD : ContentType::PASSWORD;
  field->ForceLabelUpdate();
}

void Page_AppTitle::ClearPassword(engine::InputField* field) {
  if (!field) return;
  field->Select();
  field->SetText("");
}

}  // namespace KIVO
