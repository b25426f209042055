// The kit coding mission screen PAGE_KIT_CODING_MISSION (52): a running virtual board carrying the
// mood-lamp model, with a mission list of three tabs (coding, input devices, serial monitor); board,
// model and list are objects of its template, and it reads no arguments. Nothing opens it yet. Also the
// kit course family's widgets: the mission list, the kit mission card and the coding lecture card.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "board/core/Arduino.h"
#include "course/data/LearningCourseAssets.h"
#include "platform/core/events/Event.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/widgets/Toggle.h"

namespace KIVO {

class MissionList : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<engine::Toggle> toggle_coding, toggle_input, toggle_serial;
  engine::Ref<engine::GameObject> tr_codingContentsGroup, tr_inputContentsViewPort, tr_serialMonitorViewPort;
  engine::Ref<Typography> txt_inputDevice, txt_serial, txt_placeHolder;
  std::function<void()> OnClickCodingTab, OnClickInputTab, OnClickSerialTab;

  // Each toggle's changes call its function; the group turns the old tab off before the new one on.
  void Awake() override;
  void ShowCodingContets(bool value);
  void ShowInputContents(bool value);
  // The serial monitor keeps the input area beside it.
  void ShowSerialContents(bool value);
  void SetToggleInput(bool active);
  void SetToggleSerial(bool active);
  void Fields(engine::FieldVisitor& v) override;
};

class KivoKitCodingMissionCard : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<Typography> txt_title, txt_description;
  std::vector<engine::Ref<engine::GameObject>> gmo_star;
  std::string localizedTitleKey, localizedDescriptionKey;

  void Awake() override;
  void OnDestroy() override;
  // The mission's two keys and the first level stars (at most the stars there are).
  void SetCard(const LearningCourse::Common::Missions& mission, int level);
  void SetLocalizedText();
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::ListenerId languageListener_ = 0;
};

class CodingLectureCard : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<DesignSystem::CustomButton> btn_card;
  engine::Ref<Typography> txt_Title;
  engine::Ref<engine::Image> img_complete;
  engine::Ref<engine::GameObject> gmo_pro;
  std::vector<engine::Ref<engine::GameObject>> gmo_stars;
  std::string localizedKey;
  std::function<void()> OnClickCard;

  void Awake() override;
  void OnDestroy() override;
  void SetTextTitle(const std::string& key);
  void SetLevel(int level);
  void SetComplete(std::optional<bool> isComplete);
  void SetPro(bool isPro);
  void SetLocalizedTextTitle();
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::ListenerId languageListener_ = 0;
};

class Page_KitCodingMisson : public Frame {
 public:
  engine::Ref<DesignSystem::CustomButton> btn_back, btn_startCoding;
  engine::Ref<engine::Toggle> toggle_surface;
  std::function<void()> OnClickBack, OnClickCodingStart;
  std::function<void(bool)> OnClickToggleExterior;

  void Fields(engine::FieldVisitor& v) override;
  void Initialize() override;
};

class Model_KitCodingMisson : public Model {
 public:
  void Initialize() override {}
};

class Controller_KitCodingMisson : public Controller, public engine::Serializable {
 public:
  engine::Ref<MissionList> missionList;
  engine::Ref<engine::GameObject> simulationObject;  // the board with the mood-lamp model
  engine::Ref<Simulation::Arduino> arduino;

  Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(Frame* frame) override;
  Model* GetModel() const override { return model_.Get(); }
  void SetModel(Model* model) override;

  // Binds the page's actions and sets up the board's input modules as the coding screens do.
  void Initialize() override;
  void OnOpen(const engine::Args&) override {}
  void OnClose() override;
  void OnRefresh() override {}

  void OnClickBack();
  void OnClickCodingStart();
  void OnClickToggleExterior(bool value);
  void OnClickModule();
  void SetInputModuleOutline(bool enabled);
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Ref<Page_KitCodingMisson> page_;
  engine::Ref<Model_KitCodingMisson> model_;
};

}  // namespace KIVO
