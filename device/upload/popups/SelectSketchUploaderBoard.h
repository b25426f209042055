// The board selection popup around an upload: the Arduino board to upload to, or, when the host
// offers it, the in-app simulation at entry 1. It has no key of its own: a host opens it from its
// template with [on board chosen (int), has simulation, then the simulation and close actions, or
// the template name "Rovik" (its one-board list)]. The entry chosen last is remembered for the run.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/Constants.h"
#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/ui/widgets/Dropdown.h"

namespace KIVO {

class Popup_SelectSketchUploaderBoard : public Frame {
 public:
  static constexpr float PORTRAIT_MATCH_WIDTH_OR_HEIGHT = Const::PORTRAIT_MATCH_WIDTH_OR_HEIGHT;

  std::function<void()> OnClickClose;
  std::function<void()> OnClickUpload;
  std::function<void()> OnClickArduinoBoard;
  std::function<void(int)> OnValueChangedArduinoBoard;

  engine::Ref<DesignSystem::CustomButton> btn_close, btn_upload, btn_arduinoBoard;
  engine::Ref<Typography> txt_upload;
  engine::Ref<engine::Dropdown> dropdown_arduinoBoard;

  void Initialize() override;
  void SetOptions(const std::vector<std::string>& options, int selected);
  int SelectedIndex() const;
  void SetUploadLabel(const std::string& text);
  std::string UploadLabel() const;
  void SetMatchWidthOrHeightToPortrait();
  void ResetMatchWidthOrHeightToPortrait();
};

class Model_SelectSketchUploaderBoard : public Model {
 public:
  static constexpr const char* TUTORIAL_KEY = "complete_select_simulation_tutorial";

  bool hasSimulationFrame = false;
  bool ShouldShowTutorial = false;
  std::string templateName;

  void Initialize() override { LoadCompleteTutorialData(); }
  // Due when the stored flag reads "false" or is absent.
  void LoadCompleteTutorialData();
  void SaveTutorialCompleteData();
};

class Controller_SelectSketchUploaderBoard : public Controller {
 public:
  static constexpr std::string_view ROVIK = "Rovik";
  static constexpr int SIMULATION_INDEX = 1;

  // The entry chosen last, shared by every opening of the run.
  static inline int selectedBoardType = 0;

  std::function<void(int)> SelectBoardCallback;
  std::function<void()> UploadInAppArduinoCallback;
  std::function<void()> CloseCallback;
  engine::Ref<Popup_SelectSketchUploaderBoard> popup_SelectSketchUploaderBoard;
  engine::Ref<Model_SelectSketchUploaderBoard> model_SelectSketchUploaderBoard;

  Frame* GetFrame() const override { return popup_SelectSketchUploaderBoard.Get(); }
  void SetFrame(Frame* frame) override {
    popup_SelectSketchUploaderBoard = dynamic_cast<Popup_SelectSketchUploaderBoard*>(frame);
  }
  Model* GetModel() const override { return model_SelectSketchUploaderBoard.Get(); }
  void SetModel(Model* model) override {
    model_SelectSketchUploaderBoard = dynamic_cast<Model_SelectSketchUploaderBoard*>(model);
  }
  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override;

  // The entries in list order, in Korean when that is the current language, else in English.
  static std::vector<std::string> GetOptions(bool hasSimulationFrame, std::string_view templateName, bool korean);

  void OnValueChangedArduinoBoard(int index);
  void OnClickArduinoBoard();
  void OnClickUpload();
  void OnClickClose();

 private:
  bool HasSimulation() const;
};

}  // namespace KIVO
