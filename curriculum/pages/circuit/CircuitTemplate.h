// The unit page of kind "circuit": a unit's circuit picture assembled part by part with the kit of
// blocks/board/pictures. The page copies the circuit of its template, builds one part button per part
// from "JsonFiles/PartDatas", counts the progress and reacts to the kit's events: the part list and
// its tutorial at completion, and the explanation tool tips of a few parts with their detail popup.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "blocks/board/pictures/CircuitModuleItemContainer.h"
#include "blocks/board/pictures/ModuleItem.h"
#include "blocks/board/pictures/PartData.h"
#include "blocks/board/pictures/ToolTips.h"
#include "curriculum/player/data/CurriculumTemplateData.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/core/values/Box.h"
#include "platform/templates/Template.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/widgets/ScrollRect.h"
#include "platform/ui/widgets/Slider.h"

namespace Curriculum {

// Places a copy of child `index` of the template's root under parent; null (logged) when the template
// has no such child.
engine::GameObject* PlaceTemplateChild(const engine::Template& original, int index, engine::Transform* parent);

class SubPage_CircuitTemplate : public KIVO::Frame {
 public:
  static constexpr float TOOLTIP_BLURIMAGE_ACTIVE_EXPANSION_DISTANCE = 200;

  engine::Ref<DesignSystem::CustomButton> button_disAssemble;  // "CircuitModuleItemContainer/CircuitButtons/Button_DisAssemble"
  engine::Ref<DesignSystem::CustomButton> button_assemble;     // ".../Button_Assemble"
  engine::Ref<DesignSystem::CustomButton> button_rotate;       // ".../Button_Rotate"
  engine::Ref<engine::Slider> slider_assembleProgress;         // "Slider_AssembleProgress", 0 to 100
  engine::Ref<engine::GameObject> partsCreatorArea;            // "CircuitModuleItemContainer/PartsCreatorArea"
  engine::Ref<engine::GameObject> noCircuitAlarm;              // "Text_noCircuit"
  engine::Ref<KIVO::CircuitModuleItemContainer> circuitModuleItemContainer;  // "CircuitModuleItemContainer"
  engine::Ref<engine::Image> image_tooltipBlur;                // "CircuitModuleItemContainer/Image_TooltipBlur"
  engine::Ref<engine::ScrollRect> scrollRect_tooltip;          // "CircuitModuleItemContainer/ScrollRect_Tooltip"
  engine::Ref<KIVO::ToolTipContainer> tooltipContainer;        // ".../ScrollRect_Tooltip/ToolTipContainer"
  engine::Ref<engine::RectTransform> scrollRectRectTransform;
  engine::Ref<engine::RectTransform> tooltipContainerRectTransform;
  engine::Ref<engine::Transform> chapterCircuit;     // the placed circuit
  engine::Ref<engine::Transform> chapterModuleItems;  // ".../PartsCreatorArea/ScrollRect_ModuleItems/Content"
  std::shared_ptr<engine::Template> partPrefab;

  std::function<void()> OnClickDisAssemble;
  std::function<void()> OnClickAssemble;
  std::function<void()> OnClickRotate;

  void Initialize() override;

  // Places child 0 of the circuit template under "CircuitModuleItemContainer/CircuitArea/Circuit".
  void LoadAndSetChapterData(const engine::Template& circuitTemplate);
  void HideNoCircuitText();
  int GetChapterCircuitChildCount() const;
  // Child `index` of the placed circuit, or null.
  engine::Transform* GetModuleItem(int index) const;
  // A new, active part button under the list content; null without a template or a list.
  KIVO::ModuleItem* CopyModuleItem();
  void SetAssembleProgressPercent(float percent);
  // Hides the blur once the tool tips fit with room to spare (H > C + D) and shows it again once
  // they do not (H <= C + D).
  void SetTooltipBlur();
  void SetActivePartsCreatorArea(bool isActive);
  void SetActiveAssembleButtons(bool isActive);
};

class Model_CircuitTemplate : public KIVO::Model {
 public:
  static constexpr const char* CIRCUIT_TUTORIAL_KEY = "complete_circuit_template_tutorial";
  static constexpr const char* CIRCUIT_LIST_TUTORIAL_KEY = "complete_circuit_list_tutorial";
  static constexpr const char* PART_PREFAB_ADDRESS = "Prefabs/Curriculum/ModulePrefab";
  static constexpr const char* PART_DATAS_ADDRESS = "JsonFiles/PartDatas";
  static constexpr const char* ASSEMBLED_SUFFIX = "_assembled";

  std::shared_ptr<const CircuitTemplateData> TemplateData;
  std::map<std::string, KIVO::PartData> PartDatas;
  std::shared_ptr<engine::Template> PartPrefab;
  // The part-button template's load while it runs or after it failed; none once loaded.
  std::optional<engine::Task<std::shared_ptr<engine::Template>>> partPrefabLoad;
  std::vector<std::string> toolTipParts;
  bool ShouldShowCircuitTutorial = false;
  bool ShouldShowCircuitListTutorial = false;

  void Initialize() override;
  void LoadCompleteTutorialData();
  // Starts the part-button template's load without waiting for it.
  void LoadPartPrefab();
  // Fills PartDatas; false (logged) when the file does not load or repeats a name.
  engine::Task<bool> LoadPartDatas();
  void SaveTutorialCompleteData();
  void SaveCircuitListTutorialCompleteData();
  bool HasToolTip(const std::string& partName) const;
  bool IsFirstAssembled(const std::string& partName) const;
  void SavePartAssembled(const std::string& partName);
};

class Controller_CircuitTemplate : public KIVO::Controller {
 public:
  engine::Ref<SubPage_CircuitTemplate> subPage;
  engine::Ref<Model_CircuitTemplate> model;
  engine::Ref<KIVO::CircuitModuleItemContainer> circuitModuleItemContainer;
  engine::Ref<KIVO::ToolTipContainer> tooltipContainer;
  engine::Box::BoolAction onCompleted;
  // The open sequence, kept for the tests and the log.
  std::optional<engine::Task<>> openTask;

  KIVO::Frame* GetFrame() const override { return subPage.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  KIVO::Model* GetModel() const override { return model.Get(); }
  void SetModel(KIVO::Model* m) override;

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override;
  void OnRefresh() override;

  void SetProgressBarPercent();
  // Builds one part button per circuit child but "Timer"; false (logged) where it has to stop.
  engine::Task<bool> SetChapterCircuitAndModuleItems(std::map<std::string, KIVO::PartData> partDatas);
  void OnClickRotate();
  void OnClickDisAssemble();
  void OnClickAssemble();
  void SetActiveButtonDelegate(bool isActive);
  void ShowCircuitListTutorial();
  void OnAssembleParts(const std::string& partName);
  void OpenDetailPopup(const std::string& partName);
  void OnChapterStateChanged();

 private:
  engine::Task<> OpenSequence();
  std::function<void()> BlurCallback();
};

}  // namespace Curriculum
