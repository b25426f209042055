// The block palette: a vertically scrolling list that holds the player's program. The content's
// first two children are fixed parts of the list; the top-level blocks follow in program order,
// with the bodies of container blocks under their own "Content". The palette counts its blocks,
// checks the chapter's block, locks against input during a run, and closes the loops' number pads
// on a background tap or a vertical scroll.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "games/tintabel/NewBlock.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Routine.h"
#include "platform/ui/widgets/ScrollRect.h"

namespace KIVO {

class SubPage_BlockPalette : public Frame {
 public:
  static constexpr float DELETE_ALL_COUNT_DELAY = 0.15f;

  engine::Ref<engine::Transform> content;
  engine::Ref<DesignSystem::CustomButton> button_background;
  engine::Ref<engine::ScrollRect> scrollRect_blockContainer;
  int blockUsingCount = 0;
  std::function<void()> OnClickBackground;
  std::function<void(engine::Vector2)> OnScrollBlocks;

  void Fields(engine::FieldVisitor& v) override;
  void Initialize() override;

  std::vector<NewBlock*> GetAllBlocks() const;
  void DeleteAllBlocks();
  void UpdateLayout();
  void SetActiveBackgroundButton(bool isActive);
  void SetNumberPadToggleFalse();
  engine::Transform* GetContentTransform() const { return content.Get(); }
  int GetUsingBlockCount();
  void SetBlockContainerRaycastTarget(bool isOn);
  bool CheckSpecificBlockIsUsed(const std::string& chapter) const;
  void DestroyNumberPadObject();
};

class Controller_BlockPalette : public Controller {
 public:
  SubPage_BlockPalette* subPage_BlockPalette() const { return subPage_.Get(); }

  Frame* GetFrame() const override { return subPage_.Get(); }
  void SetFrame(Frame* frame) override;
  void Initialize() override;
  void OnOpen(const engine::Args& /*objects*/) override {}
  void OnClose() override {}

  std::vector<NewBlock*> GetAllBlocks() const;
  // Removes every block after the two fixed children; the count follows 0.15 s later, once they are gone.
  void DeletaAllBlocks();
  void UpdateLayout();
  void OnClickBackground();
  void OnScrollBlocks(engine::Vector2 position);
  void SetActiveBackgroundButton(bool isActive);
  engine::Transform* GetContentTransform() const;
  void SetRaycastTarget(bool isOn);
  // Counts the blocks and hands the count to the game page that holds the palette.
  void UpdateBlockUsingCount();
  int GetUsingBlockCount();
  bool CheckUsingCorrectBlock(const std::string& chapter) const;

 private:
  engine::Routine CountAfterDelete();

  engine::Ref<SubPage_BlockPalette> subPage_;
};

}  // namespace KIVO
