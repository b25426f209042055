/*
 * Lets the user pick a board, or the in-app simulation, from a dropdown and reports the choice to
 * the host through callbacks. OnOpen reads the host's arguments into the model and the callback
 * fields, builds the list with GetOptions and restores the remembered entry; the upload button
 * then runs one of two callbacks according to the selected position. Positions in the list carry
 * the meaning, so BOARDS, SIMULATION_INDEX and the host's reading of the index must agree. The
 * remembered entry is static and lasts for the run, while the tutorial flag is kept in Prefs.
 */
#include "device/upload/popups/SelectSketchUploaderBoard.h"

#include <algorithm>
#include <array>

#include "app/common/Constants.h"
#include "app/common/Enum.h"
#include "app/framework/UIManager.h"
#include "app/popups/PopupCommon.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "platform/device/i18n/Localization.h"
#include "platform/device/prefs/Prefs.h"

namespace KIVO {
namespace {

struct BoardEntry {
  std::string_view english;
  std::string_view korean;
};

// The order is part of the contract, because the host receives a list position and no name.
// Reordering or inserting a board changes what the numbers mean to it.
constexpr std::array<BoardEntry, 5> BOARDS = {{
    {"Arduino Uno", "아두이노 우노"},
    {"Arduino Nano ATmega328 (baude 57600)", "아두이노 나노 ATmega328 (baude 57600)"},
    {"Arduino Nano ATmega328 (baude 115200)", "아두이노 나노 ATmega328 (baude 115200)"},
    {"Arduino Nano ATmega168", "아두이노 나노 ATmega168"},
    {"Arduino Mega 2560", "아두이노 메가 2560"},
}};
constexpr BoardEntry SIMULATION = {"Simulation with application", "앱에서 시뮬레이션"};
// Zero-based, so it names the third board, the Nano ATmega328 entry marked 115200; it must follow
// that entry if BOARDS changes.
constexpr size_t ROVIK_BOARD = 2;

std::string TextOf(const BoardEntry& entry, bool korean) { return std::string(korean ? entry.korean : entry.english); }

}  // namespace

// ---- view ----

void Popup_SelectSketchUploaderBoard::Initialize() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "Popup_oneBtn_dropDown/Btn_ic_none_Close", btn_close);
  GameObjectExtension::LinkComponent(root, "Popup_oneBtn_dropDown/Button", btn_upload);
  GameObjectExtension::LinkComponent(root, "Popup_oneBtn_dropDown/Button/Image_Background/Text", txt_upload);
  GameObjectExtension::LinkComponent(root, "Popup_oneBtn_dropDown/TextForm_Option", dropdown_arduinoBoard);
  // The dropdown object carries the button component as well, so a click on it also reaches
  // OnClickArduinoBoard.
  GameObjectExtension::LinkComponent(root, "Popup_oneBtn_dropDown/TextForm_Option", btn_arduinoBoard);
  BindClick(btn_close.Get(), this, &Popup_SelectSketchUploaderBoard::OnClickClose);
  BindClick(btn_upload.Get(), this, &Popup_SelectSketchUploaderBoard::OnClickUpload);
  BindClick(btn_arduinoBoard.Get(), this, &Popup_SelectSketchUploaderBoard::OnClickArduinoBoard);
  engine::Ref<Popup_SelectSketchUploaderBoard> self(this);
  if (engine::Dropdown* dropdown = dropdown_arduinoBoard.Get())
    dropdown->onValueChanged.AddListener([self](int index) {
      if (self && self->OnValueChangedArduinoBoard) self->OnValueChangedArduinoBoard(index);
    });
}

void Popup_SelectSketchUploaderBoard::SetOptions(const std::vector<std::string>& options, int selected) {
  engine::Dropdown* dropdown = dropdown_arduinoBoard.Get();
  if (!dropdown) return;
  dropdown->options.clear();
  for (const std::string& text : options) dropdown->options.push_back({text, nullptr});
  // No change event is raised, so the caller has to refresh the upload label itself, as OnOpen
  // does.
  dropdown->SetValueWithoutNotify(selected);
  dropdown->RefreshShownValue();
}

int Popup_SelectSketchUploaderBoard::SelectedIndex() const {
  return dropdown_arduinoBoard ? dropdown_arduinoBoard->value() : 0;
}

void Popup_SelectSketchUploaderBoard::SetUploadLabel(const std::string& text) { Popups::SetText(txt_upload, text); }
std::string Popup_SelectSketchUploaderBoard::UploadLabel() const { return txt_upload ? txt_upload->text : ""; }

void Popup_SelectSketchUploaderBoard::SetMatchWidthOrHeightToPortrait() {
  Popups::SetPortraitMatch(GetComponent<engine::CanvasScaler>());
}
void Popup_SelectSketchUploaderBoard::ResetMatchWidthOrHeightToPortrait() {
  Popups::ResetPortraitMatch(GetComponent<engine::CanvasScaler>());
}

// ---- model ----

void Model_SelectSketchUploaderBoard::LoadCompleteTutorialData() {
  const std::string stored = engine::Prefs::GetString(TUTORIAL_KEY, "false");
  ShouldShowTutorial = stored == "false" || !engine::Prefs::HasKey(TUTORIAL_KEY);
}

void Model_SelectSketchUploaderBoard::SaveTutorialCompleteData() {
  engine::Prefs::SetString(TUTORIAL_KEY, "true");
  ShouldShowTutorial = false;
}

// ---- controller ----

std::vector<std::string> Controller_SelectSketchUploaderBoard::GetOptions(bool hasSimulationFrame,
                                                                          std::string_view templateName, bool korean) {
  std::vector<std::string> options;
  // The one-board list applies only without the simulation; its single entry sits at position 0
  // although it is BOARDS[2].
  if (!hasSimulationFrame && templateName == ROVIK) return {TextOf(BOARDS[ROVIK_BOARD], korean)};
  for (const BoardEntry& board : BOARDS) options.push_back(TextOf(board, korean));
  // Inserting at 1 moves the later boards down by one: the list has six entries, with the Uno at
  // 0, the simulation at 1 and the Nano 57600 at 2 instead of 1.
  if (hasSimulationFrame) options.insert(options.begin() + SIMULATION_INDEX, TextOf(SIMULATION, korean));
  return options;
}

bool Controller_SelectSketchUploaderBoard::HasSimulation() const {
  return model_SelectSketchUploaderBoard && model_SelectSketchUploaderBoard->hasSimulationFrame;
}

void Controller_SelectSketchUploaderBoard::Initialize() {
  SetCommonActions();
  Popup_SelectSketchUploaderBoard* popup = popup_SelectSketchUploaderBoard.Get();
  if (!popup) return;
  engine::Ref<Controller_SelectSketchUploaderBoard> self(this);
  popup->OnClickClose = [self] {
    if (self) self->OnClickClose();
  };
  popup->OnClickUpload = [self] {
    if (self) self->OnClickUpload();
  };
  popup->OnClickArduinoBoard = [self] {
    if (self) self->OnClickArduinoBoard();
  };
  popup->OnValueChangedArduinoBoard = [self](int index) {
    if (self) self->OnValueChangedArduinoBoard(index);
  };
  OnValueChangedArduinoBoard(popup->SelectedIndex());
}

void Controller_SelectSketchUploaderBoard::OnOpen(const engine::Args& objects) {
  Model_SelectSketchUploaderBoard* model = model_SelectSketchUploaderBoard.Get();
  Popup_SelectSketchUploaderBoard* popup = popup_SelectSketchUploaderBoard.Get();
  if (!model || !popup) return;
  SelectBoardCallback = ArgOf<std::function<void(int)>>(objects, 0).value_or(nullptr);
  // Cleared on opening, since a host that passes fewer arguments would otherwise inherit the
  // actions of the opening before.
  UploadInAppArduinoCallback = nullptr;
  CloseCallback = nullptr;
  model->hasSimulationFrame = false;
  model->templateName.clear();
  if (objects.Size() > 1) {
    // The flag decides how argument 2 is read: after true it is the simulation action, with the
    // close action at 3; after false it is a template name, of which just "Rovik" has an effect.
    const bool hasSimulation = ArgOf<bool>(objects, 1).value_or(false);
    if (hasSimulation) {
      model->hasSimulationFrame = true;
      UploadInAppArduinoCallback = ArgOf<std::function<void()>>(objects, 2).value_or(nullptr);
      CloseCallback = ArgOf<std::function<void()>>(objects, 3).value_or(nullptr);
    } else if (ArgOf<std::string>(objects, 2).value_or("") == ROVIK) {
      model->templateName = std::string(ROVIK);
    }
  }
  const bool korean = engine::Localization::currentLanguage() == LANGUAGE::KOREAN;
  const std::vector<std::string> options = GetOptions(model->hasSimulationFrame, model->templateName, korean);
  if (engine::Screen::orientation() == engine::ScreenOrientation::PORTRAIT) popup->SetMatchWidthOrHeightToPortrait();
  // The remembered entry may lie outside a shorter list (after the one-board list).
  const int selected = selectedBoardType >= 0 && selectedBoardType < static_cast<int>(options.size()) ? selectedBoardType : 0;
  // A remembered 4 stays 4 in the five-entry list but becomes 0 in the one-entry list.
  popup->SetOptions(options, selected);
  OnValueChangedArduinoBoard(selected);
}

void Controller_SelectSketchUploaderBoard::OnValueChangedArduinoBoard(int index) {
  Popup_SelectSketchUploaderBoard* popup = popup_SelectSketchUploaderBoard.Get();
  if (!popup) return;
  // Position 1 means the simulation only when the host offered it; otherwise it is the Nano 57600
  // and keeps the transmit label.
  popup->SetUploadLabel(UtilMethod::GetLocalizedText(HasSimulation() && index == SIMULATION_INDEX ? "button_play"
                                                                                                 : "button_transmit"));
}

void Controller_SelectSketchUploaderBoard::OnClickArduinoBoard() {
  Model_SelectSketchUploaderBoard* model = model_SelectSketchUploaderBoard.Get();
  if (!model || !model->hasSimulationFrame) return;
  model->LoadCompleteTutorialData();
  if (!model->ShouldShowTutorial) return;
  UIManager::Instance()
      ->OpenPopupAsync(FRAME_KEY::POPUP_CURRICULUM_UNIT_TUTORIAL,
                       {Enum::CURRICULUM_TEMPLATE_TUTORIAL::SELECT_SIMULATION})
      .Forget();
  // Saved at once, without waiting for the tutorial popup to close, so the next click loads "true"
  // and stops above.
  model->SaveTutorialCompleteData();
}

void Controller_SelectSketchUploaderBoard::OnClickUpload() {
  Popup_SelectSketchUploaderBoard* popup = popup_SelectSketchUploaderBoard.Get();
  const int selected = popup ? popup->SelectedIndex() : 0;
  if (HasSimulation() && selected == SIMULATION_INDEX) {
    // A missing simulation action does not fall back to SelectBoardCallback; the popup just
    // closes.
    if (UploadInAppArduinoCallback) UploadInAppArduinoCallback();
  } else if (SelectBoardCallback) {
    // Passes the raw list position: with the simulation listed, 2 is the Nano 57600, which is
    // BOARDS[1]; in the plain five-board list, 2 is BOARDS[2].
    SelectBoardCallback(selected);
  }
  UIManager::Instance()->CloseFrame(false);
}

void Controller_SelectSketchUploaderBoard::OnClickClose() {
  // Empty unless the host opened the popup with the simulation, hence the test.
  if (CloseCallback) CloseCallback();
  UIManager::Instance()->CloseFrame(true);
}

void Controller_SelectSketchUploaderBoard::OnClose() {
  Popup_SelectSketchUploaderBoard* popup = popup_SelectSketchUploaderBoard.Get();
  if (!popup) return;
  // Read on closing, so an entry picked without uploading is remembered too.
  selectedBoardType = popup->SelectedIndex();
  popup->ResetMatchWidthOrHeightToPortrait();
}

}  // namespace KIVO
