// The assembler of the curriculum circuit page: part button i of the list pairs with circuit child i.
// The Assemble and step-back buttons count the parts assembled; the pictures before the count show,
// the rest are hidden. Once complete, tapping a part button highlights its picture over faded copies
// of the others (the board and the breadboard or shield stay visible unless the first part is
// highlighted) and shows its description; a tap on the background ends the highlighting.
#pragma once

#include <string>
#include <vector>

#include "app/ui/kit/button/ButtonCompanions.h"
#include "app/ui/kit/text/Typography.h"
#include "blocks/board/pictures/CircuitItem.h"
#include "blocks/board/pictures/ModuleItem.h"
#include "platform/core/events/Event.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Methods.h"
#include "platform/ui/widgets/ScrollRect.h"

namespace KIVO {

class CircuitModuleItemContainer : public engine::Behaviour {
 public:
  static constexpr float FADED_ALPHA = 0.2f;

  engine::Ref<engine::ScrollRect> scrollRect_circuitModule;  // "PartsCreatorArea/ScrollRect_ModuleItems"
  engine::Ref<engine::Transform> circuitContent;             // "CircuitArea/Circuit"
  engine::Ref<engine::Transform> circuitObject;              // its first child
  engine::Ref<engine::GameObject> partsCreatorArea;          // "PartsCreatorArea"
  engine::Ref<engine::GameObject> circuitButtons;            // "CircuitButtons"
  engine::Ref<DragUponButton> button_background;             // "CircuitArea/Image_Background"
  engine::Ref<engine::GameObject> circuitDescription;        // "CircuitDescription"
  engine::Ref<Typography> text_circuitDescription;           // "CircuitDescription/Text_Description"
  engine::Ref<engine::Transform> placardModuleItem;  // "PartsCreatorArea/ScrollRect_ModuleItems/PlacardModuleItem"
  std::vector<engine::Ref<CircuitItem>> circuitItemList;
  std::vector<engine::Ref<ModuleItem>> moduleItemList;
  std::vector<engine::Ref<CircuitItem>> highlightCircuitItems;
  bool shouldInitializeCircuit = true;

  engine::Event<> OnFinishAssemblingCircuit;
  engine::Event<std::string> OnAssembleParts;
  engine::Event<bool> OnModuleDrag;
  engine::Event<bool> SetActiveButtonDelegate;

  int MaxAssemblyCount() const { return maxAssemblyCount_; }
  int AssemblyCount() const { return assemblyCount_; }
  bool IsAssembleComplete() const { return isAssembleComplete_; }

  void InitializeItemList();
  void LoadItemListData();
  void SetFowardOneStep();
  void SetBackOneStep();
  void SetAllModuleActive();
  void SetModuleItemActive() { SetAssemblingCircuit(assemblyCount_); }
  void RotateCircuit();
  void ResetDraggingModule();
  int GetAssembleCount() const { return assemblyCount_; }
  void OnAssemblingSucceeded();
  void OnAssemblingFailed() { SetAssemblingCircuit(assemblyCount_); }

  void SetAssemblingCircuit(int count);
  void SetCircuitHighlight(int siblingIdx);
  void SetCircuitDescription(int siblingIdx);
  void SetModuleItemState(int siblingIdx);
  void InitializeCircuit();
  void InitializeBackgroundObject();
  void OnClickButtonBackground();

  void Awake() override;

 private:
  int maxAssemblyCount_ = 0;
  int assemblyCount_ = 0;
  bool isAssembleComplete_ = false;
};

}  // namespace KIVO
