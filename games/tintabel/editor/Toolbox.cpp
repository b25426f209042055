/*
 * Turns a tap on a toolbox box into a new block at the end of the palette's list, and decides
 * which boxes a chapter offers. The page keeps its boxes in a map that Initialize fills; lookups
 * before that find nothing and the calls do nothing. The controller therefore links its tap
 * handlers after the page is initialised. A tap then finds the palette, creates the block there
 * and has the palette refresh its layout and count.
 */
#include "games/tintabel/editor/Toolbox.h"

#include <utility>
#include <vector>

#include "games/tintabel/Controller_TintabelGame.h"
#include "games/tintabel/editor/BlockPalette.h"
#include "platform/core/objects/GameObject.h"
#include "platform/templates/Instantiate.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

void SubPage_Toolbox::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("colorBlockBox", colorBlockBox);
  v.Field("newLineBlockBox", newLineBlockBox);
  v.Field("loopBlockBox", loopBlockBox);
  v.Field("conditionBlockBox", conditionBlockBox);
}

void SubPage_Toolbox::Initialize() {
  blockBoxs = {{BoxType::COLOR, colorBlockBox},
               {BoxType::NEW_LINE, newLineBlockBox},
               {BoxType::LOOP, loopBlockBox},
               {BoxType::CONDITION, conditionBlockBox}};
  for (const auto& [type, box] : blockBoxs) AbleBlockBox(type);
}

void SubPage_Toolbox::LinkEventAction(BoxType type, std::function<void(BoxType)> action) {
  if (BlockBox* box = GetBlockBox(type)) box->OnClickBlockBox = std::move(action);
}

BlockBox* SubPage_Toolbox::GetBlockBox(BoxType type) const {
  auto found = blockBoxs.find(type);
  return found == blockBoxs.end() ? nullptr : found->second.Get();
}

void SubPage_Toolbox::DisableBlockBox(BoxType type) {
  if (BlockBox* box = GetBlockBox(type)) box->gameObject()->SetActive(false);
}

void SubPage_Toolbox::AbleBlockBox(BoxType type) {
  if (BlockBox* box = GetBlockBox(type)) box->gameObject()->SetActive(true);
}

void SubPage_Toolbox::SetRaycastTarget(bool isOn) {
  // Switches just the Image on the box object itself; graphics on its children keep their own
  // setting.
  for (const auto& [type, box] : blockBoxs)
    if (BlockBox* live = box.Get())
      if (auto* image = live->gameObject()->GetComponent<engine::Image>()) image->raycastTarget = isOn;
}

void Controller_Toolbox::SetFrame(Frame* frame) {
  subPage_ = engine::Ref<SubPage_Toolbox>(dynamic_cast<SubPage_Toolbox*>(frame));
}

void Controller_Toolbox::InializeToolBox(const std::string& chapter) {
  SubPage_Toolbox* page = subPage_.Get();
  if (!page) return;
  page->AbleBlockBox(BoxType::COLOR);
  page->AbleBlockBox(BoxType::NEW_LINE);
  if (chapter == "sequence") {
    page->DisableBlockBox(BoxType::LOOP);
    page->DisableBlockBox(BoxType::CONDITION);
  } else if (chapter == "iteration") {
    page->AbleBlockBox(BoxType::LOOP);
    page->DisableBlockBox(BoxType::CONDITION);
  } else {
    // Taken by any chapter name not matched above. The loop box is left alone: after "sequence" it
    // stays hidden, after "iteration" it stays shown.
    page->AbleBlockBox(BoxType::CONDITION);
  }
}

void Controller_Toolbox::LinkEventButtonAction() {
  SubPage_Toolbox* page = subPage_.Get();
  if (!page) return;
  // The handler is stored in the box, so it holds a checked reference and does nothing once the
  // controller is gone.
  engine::Ref<Controller_Toolbox> self(this);
  for (BoxType type : {BoxType::COLOR, BoxType::NEW_LINE, BoxType::LOOP, BoxType::CONDITION})
    page->LinkEventAction(type, [self](BoxType tapped) {
      if (self) self->OnClickBlockBoxButton(tapped);
    });
}

Controller_BlockPalette* Controller_Toolbox::Palette() const {
  // The palette of the same game page, else the one on screen.
  if (auto* game = GetComponentInParent<Controller_TintabelGame>(true))
    if (auto* palette = game->gameObject()->GetComponentInChildren<Controller_BlockPalette>(true)) return palette;
  std::vector<Controller_BlockPalette*> all = engine::GameObject::FindObjectsOfType<Controller_BlockPalette>();
  return all.empty() ? nullptr : all.front();
}

void Controller_Toolbox::OnClickBlockBoxButton(BoxType type) {
  SubPage_Toolbox* page = subPage_.Get();
  Controller_BlockPalette* palette = Palette();
  BlockBox* box = page ? page->GetBlockBox(type) : nullptr;
  engine::Transform* list = palette ? palette->GetContentTransform() : nullptr;
  // Checked before anything is created, so a tap with a missing part leaves the list and the count
  // unchanged.
  if (!box || !box->blockToReplace || !list) return;
  engine::GameObject* block = engine::Instantiate(*box->blockToReplace, list);
  if (!block) return;
  block->transform()->SetLocalScale(engine::Vector3::one);
  // Both calls come after the block has joined the list, so that the layout and the count include
  // it.
  palette->UpdateLayout();
  palette->UpdateBlockUsingCount();
}

void Controller_Toolbox::SetRaycastTarget(bool isOn) {
  if (SubPage_Toolbox* page = subPage_.Get()) page->SetRaycastTarget(isOn);
}

}  // namespace KIVO
