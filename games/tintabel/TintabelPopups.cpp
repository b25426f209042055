/*
 * Connects four popup views to the arguments they are opened with and to the actions behind their
 * buttons. Each view's Initialize wires its buttons to the view's own function members, and the
 * controllers fill those members, either once in Initialize or anew in OnOpen. OnOpen reads its
 * arguments by position, so callers must keep their order. A missing argument falls back to empty
 * text, zero stars or no action, and a controller without its view does nothing to it.
 */
#include "games/tintabel/TintabelPopups.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "app/framework/UIManager.h"
#include "app/util/UtilMethod.h"
#include "games/tintabel/TintabelWidgets.h"

namespace KIVO {
namespace {

using Action = std::function<void()>;

// The flag tells the frame manager whether the frame underneath should refresh; among these popups
// only the clear popup's next button passes true.
void CloseTop(bool isRefreshPrevious) { UIManager::Instance()->CloseFrame(isRefreshPrevious); }

}  // namespace

void Popup_TintabelAlert::Initialize() {
  // The address of the member is handed over, not its present value, because OnOpen assigns the
  // alert's actions separately from this wiring.
  WireTintabelButton(btn_ok, &OnClickOK);
  WireTintabelButton(btn_cancel, &OnClickCancel);
}
void Popup_TintabelAlert::SetTextMessage(const std::string& text) { SetTintabelText(txt_message, text); }
void Popup_TintabelAlert::SetOKButtonLabel(const std::string& text) { SetTintabelText(txt_okButtonLabel, text); }
void Popup_TintabelAlert::SetCacelButtonLabel(const std::string& text) { SetTintabelText(txt_cancelButtonLabel, text); }
void Popup_TintabelAlert::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("btn_ok", btn_ok);
  v.Field("btn_cancel", btn_cancel);
  v.Field("txt_message", txt_message);
  v.Field("txt_okButtonLabel", txt_okButtonLabel);
  v.Field("txt_cancelButtonLabel", txt_cancelButtonLabel);
}

void Popup_TintabelClear::Initialize() {
  WireTintabelButton(btn_replay, &OnClickReplay);
  WireTintabelButton(btn_next, &OnClickNext);
}
void Popup_TintabelClear::SetClearStar(int score) {
  // A score of 2 lights images 0 and 1 and leaves image 2 unlit; 0 or less lights none, and a
  // score above the number of images lights them all.
  for (size_t i = 0; i < starImages.size(); ++i)
    if (engine::Image* star = starImages[i].Get()) star->sprite = static_cast<int>(i) < score ? starOn : starOff;
}
void Popup_TintabelClear::SetClearMessage(const std::string& text) { SetTintabelText(txt_message, text); }
void Popup_TintabelClear::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("starOn", starOn);
  v.Field("starOff", starOff);
  v.Field("btn_replay", btn_replay);
  v.Field("btn_next", btn_next);
  v.Field("txt_message", txt_message);
  v.Field("starImages", starImages);
}

void Popup_TintabelFailed::Initialize() { WireTintabelButton(btn_replay, &OnClickReplay); }
void Popup_TintabelFailed::SetMessage(const std::string& text) { SetTintabelText(txt_message, text); }
void Popup_TintabelFailed::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("btn_replay", btn_replay);
  v.Field("txt_message", txt_message);
}

void Popup_TintabelLearningObjective::Initialize() { WireTintabelButton(btn_ok, &OnClickOk); }
void Popup_TintabelLearningObjective::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("btn_ok", btn_ok);
}

void Controller_TintabelAlert::OnOpen(const engine::Args& objects) {
  Popup_TintabelAlert* popup = popup_TintabelAlert.Get();
  if (!popup) return;
  popup->SetTextMessage(ArgOf<std::string>(objects, 0).value_or(""));
  popup->SetOKButtonLabel(ArgOf<std::string>(objects, 1).value_or(""));
  popup->SetCacelButtonLabel(ArgOf<std::string>(objects, 2).value_or(""));
  // Both actions are overwritten at every opening, so an opening without them does not keep those
  // of an earlier one.
  popup->OnClickOK = ArgOf<Action>(objects, 3).value_or(nullptr);
  popup->OnClickCancel = ArgOf<Action>(objects, 4).value_or(nullptr);
}

void Controller_TintabelClear::Initialize() {
  Popup_TintabelClear* popup = popup_TintabelClear.Get();
  if (!popup) return;
  // The handler reads ShowBlockRecommendedCount when the button is clicked, so setting it up once
  // is enough although OnOpen replaces the action each time.
  popup->OnClickReplay = [this] {
    Action show = ShowBlockRecommendedCount;  // kept apart: the close may retire this popup
    CloseTop(false);
    if (show) show();
  };
  popup->OnClickNext = [] { CloseTop(true); };
}

void Controller_TintabelClear::OnOpen(const engine::Args& objects) {
  // Stored before the view is checked, so the action always belongs to the latest opening.
  ShowBlockRecommendedCount = ArgOf<Action>(objects, 2).value_or(nullptr);
  Popup_TintabelClear* popup = popup_TintabelClear.Get();
  if (!popup) return;
  popup->SetClearStar(ArgOf<int32_t>(objects, 0).value_or(0));
  popup->SetClearMessage(ArgOf<std::string>(objects, 1).value_or(""));
}

std::string Controller_TintabelFailed::MessageKeyOf(const std::string& reason) {
  // The reasons are matched exactly, including the spelling "pallete", so callers must send the
  // same strings.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> keys = {{
      {"fail", "tintabel_result_failed"},
      {"pallete", "tintabel_result_no_block_in_pallete"},
      {"overGrid", "tintabel_result_over_grid"},
  }};
  auto it = std::find_if(keys.begin(), keys.end(), [&](const auto& entry) { return entry.first == reason; });
  // The empty result marks an unknown reason, and OnOpen depends on it to skip the text lookup.
  return it == keys.end() ? std::string() : std::string(it->second);
}

void Controller_TintabelFailed::Initialize() {
  // Replay only closes the popup, without a refresh; it starts no new run from here.
  if (Popup_TintabelFailed* popup = popup_TintabelFailed.Get()) popup->OnClickReplay = [] { CloseTop(false); };
}

void Controller_TintabelFailed::OnOpen(const engine::Args& objects) {
  Popup_TintabelFailed* popup = popup_TintabelFailed.Get();
  if (!popup) return;
  std::string key = MessageKeyOf(ArgOf<std::string>(objects, 0).value_or(""));
  popup->SetMessage(key.empty() ? std::string() : UtilMethod::GetLocalizedText(key));
}

void Controller_TintabelLearningObjective::Initialize() {
  if (Popup_TintabelLearningObjective* popup = popup_TintabelLearningObjective.Get())
    popup->OnClickOk = [] { CloseTop(false); };
}

}  // namespace KIVO
