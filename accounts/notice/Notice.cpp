/*
 * Fills a popup with one text block per database message, each a copy of a template text object
 * that is itself hidden on opening. Opening starts a read in the model, which hands over each
 * message through one callback and reports the end through another; the controller turns the first
 * into blocks and uses the second to lift the loading blocker. openCount_ ties a read to the
 * opening that began it, so late results are dropped.
 */
#include "accounts/notice/Notice.h"

#include <cstdio>

#include "accounts/title/SignInRoad.h"
#include "app/cloud/FirebaseManager.h"
#include "app/ui/kit/text/Typography.h"
#include "app/ui/palette/KIVOColor.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "platform/core/device/Application.h"
#include "platform/core/log/Log.h"
#include "platform/core/text/DateTime.h"
#include "platform/device/i18n/Localization.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/templates/Instantiate.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/text/Text.h"

namespace KIVO {

void Popup_Notice::Initialize() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "Window/Content/ScrollRect_Notice", scrollRect);
  GameObjectExtension::LinkComponent(root, "Window/Content/Button_Close", button_close);
  GameObjectExtension::LinkComponent(root, "Window/Button_NotShowToday", button_notShowToday);
  GameObjectExtension::LinkGameObject(root, "Window/Content/ScrollRect_Notice/Content/Typography", baseTextObject);
  GameObjectExtension::LinkGameObject(root, "Image_Background", background);
  GameObjectExtension::LinkGameObject(root, "Window/Content/ContentLoadingBlocker", loadingBlocker);
  GameObjectExtension::LinkComponent(root, "Window", canvasGroup);
  BindClick(button_close.Get(), this, &Popup_Notice::OnClickClose);
  BindClick(button_notShowToday.Get(), this, &Popup_Notice::OnClickNotShowToday);
}

std::optional<engine::Sequence> Popup_Notice::PlayOpenAnimation() {
  if (background) background->SetActive(true);
  engine::Sequence sequence = engine::Sequence::Create();
  engine::CanvasGroup* group = canvasGroup.Get();
  if (!group) return sequence;
  // The start values go in before the tweens run, so the window does not flash up fully visible.
  // It grows from 0.85 to 0.95 and rests there, short of full scale.
  group->alpha = 0;
  group->transform()->SetLocalScale(engine::Vector3::one * START_SCALE);
  sequence.Append(engine::tween::Fade(group, 1, ANIMATION_SECONDS));
  // Join runs beside the fade, not after it, so the opening takes 0.15 seconds rather than 0.3.
  sequence.Join(engine::tween::Scale(group->transform(), END_SCALE, ANIMATION_SECONDS));
  return sequence;
}

void Popup_Notice::SetBaseTextObject(bool active) {
  if (baseTextObject) baseTextObject->SetActive(active);
}

engine::Transform* Popup_Notice::GetScrollRectTransform() const {
  return baseTextObject ? baseTextObject->transform()->parent() : nullptr;
}

void Popup_Notice::SetLoadingBlocker(bool active) {
  if (loadingBlocker) loadingBlocker->SetActive(active);
}

void Model_Notice::Initialize() {
  if (FirebaseManager::Instance().RootReference)
    rootReference = FirebaseManager::Instance().RootReference;
  else if (engine::cloud::RealtimeDatabase* database = engine::cloud::RealtimeDatabase::DefaultInstance())
    rootReference = database->RootReference();
}

std::string Model_Notice::Suffix() { return engine::Localization::currentLanguage() == "Korean" ? "ko" : "en"; }

// The callbacks are taken by value so that the coroutine holds its own copies through the wait,
// after OnOpen has returned.
engine::Task<> Model_Notice::LoadNoticeContent(std::function<void(const std::string&)> createMessage,
                                               std::function<void(bool)> onComplete) {
  // Tries once more, since neither source may have been ready when the model was initialized.
  if (!rootReference) Initialize();
  if (!rootReference) {
    engine::Log::Error("Model_Notice: the realtime database is not available; no notice is read");
    co_return;
  }
  engine::cloud::DataSnapshot snapshot;
  try {
    engine::Task<engine::cloud::DataSnapshot> reading = rootReference->Child("notice-" + Suffix()).GetValueAsync();
    snapshot = co_await reading;
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("Model_Notice: the notice read failed: ") + error.what());
    co_return;
  }
  // Past the wait only locals and parameters are used, so the model itself is no longer needed.
  // With no messages the loop does nothing and onComplete still lifts the blocker.
  for (const engine::cloud::DataSnapshot& message : snapshot.Child("messages").Children) createMessage(message.Value);
  onComplete(false);
}

void Controller_Notice::Initialize() {
  Popup_Notice* popup = popup_Notice.Get();
  if (!popup) return;
  engine::Ref<Controller_Notice> self(this);
  popup->OnClickClose = [self] {
    if (self) Accounts::CloseOwnFrame(self->GetFrame(), false);
  };
  popup->OnClickNotShowToday = [self] {
    if (self) self->OnClickNotShowToday();
  };
}

void Controller_Notice::OnOpen(const engine::Args&) {
  Popup_Notice* popup = popup_Notice.Get();
  Model_Notice* model = model_Notice.Get();
  if (!popup || !model) return;
  // A read that ends after this opening (the popup closed or opened again) adds nothing.
  const int opening = ++openCount_;
  engine::Ref<Controller_Notice> self(this);
  auto current = [self, opening] { return self && self->openCount_ == opening && Accounts::IsOnScreen(self->GetFrame()); };
  model
      ->LoadNoticeContent(
          [self, current](const std::string& message) {
            if (current()) self->CreateNoticeMessage(message);
          },
          [self, current](bool isLoading) {
            if (current() && self->popup_Notice) self->popup_Notice->SetLoadingBlocker(isLoading);
          })
      .Forget();
  popup->SetBaseTextObject(false);
}

std::optional<std::string> Controller_Notice::LinkAddress(const std::string& message) {
  if (message.rfind("link", 0) != 0) return std::nullopt;
  size_t first = message.find('_');
  if (first == std::string::npos) return std::nullopt;
  size_t second = message.find('_', first + 1);
  // For "link_X_Y" first is 4 and second is 6, so this takes 6 - 4 - 1 = 1 character from position
  // 5, "X". Without a second underscore it runs to the end.
  std::string address = message.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  // The test is case-sensitive and looks at the scheme alone. A link message with another scheme
  // is then shown whole, as plain text.
  if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0) return std::nullopt;
  return address;
}

void Controller_Notice::CreateNoticeMessage(const std::string& message) {
  Popup_Notice* popup = popup_Notice.Get();
  if (!popup || !popup->GetBaseTextObject()) return;
  engine::GameObject* copy = engine::Instantiate(popup->GetBaseTextObject(), popup->GetScrollRectTransform());
  engine::Text* text = copy->GetComponent<engine::Text>();
  std::optional<std::string> address = LinkAddress(message);
  if (text) text->text = address ? *address : message;
  if (address) {
    if (text) {
      text->color = KIVOColor::information();
      // The text has to receive pointer hits for the button on the same object to be clicked.
      text->raycastTarget = true;
    }
    engine::Button* button = copy->GetComponent<engine::Button>();
    if (!button) button = copy->AddComponent<engine::Button>();
    std::string url = *address;
    // The listener outlives this call, so it captures its own copy of the address.
    button->onClick.AddListener([url] { engine::Application::OpenURL(url); });
  }
  // OnOpen hides the template and a copy starts out in the same state, so each block is switched
  // on here, once it is complete.
  copy->SetActive(true);
}

std::string Controller_Notice::TodayText() {
  engine::DateTime today = engine::DateTime::Today();
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", today.year(), today.month(), today.day());
  return text;
}

void Controller_Notice::OnClickNotShowToday() {
  // Stores the day instead of a flag, so the value stops matching TodayText() when the date
  // changes.
  engine::Prefs::SetString(NOT_SHOW_DATE_KEY, TodayText());
  Accounts::CloseOwnFrame(GetFrame(), false);
}

}  // namespace KIVO
