// The parts list of a making project (POPUP_CIRCUIT_ASSEMBLE_PARTS, 96), also the guided lesson's
// parts popup: opened with [list of Parts]; any other first argument reads as none. Every part's
// sprite is loaded, one after the other, before any card is made; a part whose sprite does not load
// is logged and gets its card without a picture. Six parts or more start at the left edge with
// LAYOUT_PADDING on both sides; fewer are centred.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "circuits/lesson/players/CircuitAssemble.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Fields.h"
#include "platform/ui/canvas/Layout.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

// One card of the list.
struct PartsInfo {
  std::string partName;   // localised
  std::string partCount;  // "x" followed by the count
  std::shared_ptr<engine::Sprite> partImage;
};

class Popup_AssemblyParts : public Frame {
 public:
  engine::Ref<engine::GameObject> partCard;  // the card template
  engine::Ref<engine::Transform> parentCard;
  engine::Ref<DesignSystem::CustomButton> button_close;
  engine::Ref<engine::RectTransform> rtr_ContentRect;
  std::function<void()> OnClickClose;

  void Initialize() override;
  void Fields(engine::FieldVisitor& v) override;
  // A card under parentCard: its first text shows the name, its second the count, its third image the sprite.
  void CreatePartCard(const std::shared_ptr<engine::Sprite>& sprite, const std::string& name, const std::string& count);
  // The layout group of rtr_ContentRect, looked up on first use.
  engine::HorizontalLayoutGroup* layoutGroup();
  // The made cards, in order.
  std::vector<engine::GameObject*> Cards() const;

 private:
  engine::Ref<engine::HorizontalLayoutGroup> layoutGroup_;
};

class Controller_AssemblyParts : public Controller {
 public:
  static constexpr int LAYOUT_PADDING = 138;
  std::vector<PartsInfo> partsInfos;

  Popup_AssemblyParts* popup() const { return dynamic_cast<Popup_AssemblyParts*>(GetFrame()); }
  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  // Loads every part's sprite in order, then makes the cards and sets the content's pivot.
  engine::Task<> LoadPartsInfo(std::vector<LearningCourse::Common::Parts> parts);
};

}  // namespace KIVO
