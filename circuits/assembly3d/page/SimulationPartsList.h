// The parts list of the free 3D assembly (PAGE_SIMULATION_PART_LIST): one card a part of the parts
// data; a card places its part at "ComponentLocation", closes the list and hands the part to the
// callback it was opened with (argument 0). Back switches the music to MAIN and closes the list asking
// the page beneath to refresh.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "platform/ui/text/Text.h"
#include "circuits/assembly3d/page/FreeCircuitAssembleData.h"
#include "circuits/assembly3d/parts/CircuitComponent.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/ui/graphics/Graphic.h"

namespace Circuit {

using PartCreated = std::function<void(Assembling::CircuitComponent*)>;

class PartCard : public engine::Behaviour, public engine::Serializable {
 public:
  std::function<void()> OnClickCard;
  engine::Ref<engine::Image> image_thumbnail;
  engine::Ref<engine::Text> text_title;
  engine::Ref<DesignSystem::CustomButton> button_card;

  void SetCardThumbnail(std::shared_ptr<engine::Sprite> sprite);
  void SetCardTitle(const std::string& title);
  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;
};

class Page_SimulationPartsList : public KIVO::Frame {
 public:
  static constexpr const char* STEP_CONTENTS_PATH = "Scroll_Parts/Viewport/stepContents";
  std::function<void()> OnClickBack;
  engine::Ref<engine::Transform> stepContents;
  engine::Ref<DesignSystem::CustomButton> btn_back;
  engine::Ref<engine::GameObject> gmo_loader;

  void Initialize() override;
  engine::GameObject* CreateStepCard(const engine::Template& card);
  void HideLoader();
  // Cards of an earlier opening go.
  void ClearCards();
};

class Model_SimulationPartsList : public KIVO::Model {
 public:
  std::shared_ptr<FreeCircuitAssembleData> freeCircuitAssembleData;
  void Initialize() override {}
};

class Controller_SimulationPartsList : public KIVO::Controller {
 public:
  static constexpr const char* COMPONENT_LOCATION = "ComponentLocation";
  engine::Ref<PartCard> partCard;  // the last card built
  PartCreated OnCreateParts;
  engine::Ref<engine::GameObject> gmo_componentLocation;

  Page_SimulationPartsList* page() const { return dynamic_cast<Page_SimulationPartsList*>(GetFrame()); }
  Model_SimulationPartsList* model() const { return dynamic_cast<Model_SimulationPartsList*>(GetModel()); }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnClickBack();
  // Places the record's model at "ComponentLocation", closes the list and runs the callback with it.
  void CreatePart(const SimulationPart& record);

 private:
  engine::Task<> LoadAndBuildCards();
  void BuildCards();
  int opening_ = 0;
};

}  // namespace Circuit
