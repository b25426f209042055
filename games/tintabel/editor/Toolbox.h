// The toolbox: one box per block kind that the level's chapter offers. A tap on a box appends its
// block at the end of the palette's list; a drag places it (BlockBox).
#pragma once

#include <functional>
#include <map>
#include <string>

#include "games/GamesEnum.h"
#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "games/tintabel/editor/BlockDragAndDrop.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"

namespace KIVO {

class Controller_BlockPalette;

class SubPage_Toolbox : public Frame {
 public:
  using BoxType = Enum::TINTABEL_BLOCK_BOX_TYPE;

  std::map<BoxType, engine::Ref<BlockBox>> blockBoxs;
  engine::Ref<BlockBox> colorBlockBox;
  engine::Ref<BlockBox> newLineBlockBox;
  engine::Ref<BlockBox> loopBlockBox;
  engine::Ref<BlockBox> conditionBlockBox;

  void Fields(engine::FieldVisitor& v) override;
  // Registers the four boxes and shows them all.
  void Initialize() override;
  void LinkEventAction(BoxType type, std::function<void(BoxType)> action);
  BlockBox* GetBlockBox(BoxType type) const;
  void DisableBlockBox(BoxType type);
  void AbleBlockBox(BoxType type);
  void SetRaycastTarget(bool isOn);
};

class Controller_Toolbox : public Controller {
 public:
  using BoxType = Enum::TINTABEL_BLOCK_BOX_TYPE;

  SubPage_Toolbox* subPage_Toolbox() const { return subPage_.Get(); }

  Frame* GetFrame() const override { return subPage_.Get(); }
  void SetFrame(Frame* frame) override;
  void Initialize() override {}
  void OnOpen(const engine::Args& /*objects*/) override {}
  void OnClose() override {}

  // Shows the boxes of the chapter; in "condition" and "free_drawing" the loop box stays as the
  // previous set-up left it.
  void InializeToolBox(const std::string& chapter);
  void LinkEventButtonAction();
  // Appends a new block of the box at the end of the palette's list.
  void OnClickBlockBoxButton(BoxType type);
  void SetRaycastTarget(bool isOn);

 private:
  Controller_BlockPalette* Palette() const;

  engine::Ref<SubPage_Toolbox> subPage_;
};

}  // namespace KIVO
