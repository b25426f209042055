// The robot kit's views, for a robot-kit screen to drive (none opens them yet): the parts popup that
// pages through grids of part cards, the warning popup, the manual sub-page that pages through manual
// pages, and four content sub-pages without behaviour. Widgets are found by child path at Initialize.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/text/Text.h"

namespace KIVO {

class Popup_RovikParts : public Frame {
 public:
  engine::Ref<DesignSystem::CustomButton> button_prev, button_next, button_close;
  engine::Ref<engine::GameObject> gridTemplate, partCardTemplate;
  engine::Ref<engine::Image> image_prev, image_next;
  engine::Ref<engine::GameObject> currentGrid;
  std::vector<engine::Ref<engine::GameObject>> grids;
  std::function<void()> OnClickPrev, OnClickNext, OnClickClose;

  void Initialize() override;
  // A card in the current grid (the first grid is made when there is none).
  void CreatePartCard(std::shared_ptr<engine::Sprite> sprite, const std::string& text);
  // A copy of the grid template beside it, which receives the cards from now on.
  void CreateNewGride();
  // Shows the grid at index and hides the others; an index out of range does nothing.
  void ShowGrid(int index);
  int GetGridCount() const { return static_cast<int>(grids.size()); }
  void SetPrevButtonState(bool enabled);
  void SetNextButtonState(bool enabled);
};

class Popup_RovikWarning : public Frame {
 public:
  engine::Ref<engine::GameObject> window;
  engine::Ref<engine::Image> image_main;
  engine::Ref<engine::Text> text_explain;
  engine::Ref<DesignSystem::CustomButton> button_close;
  std::function<void()> OnClickClose;

  void Initialize() override;
  void SetExplainText(const std::string& text);
  void SetMainImage(std::shared_ptr<engine::Sprite> sprite);
  void SetOKButtonInteractable(bool interactable);
};

class SubPage_RovikManual : public Frame {
 public:
  // The container's first children belong to the view; manual pages follow them.
  static constexpr int OWN_CHILDREN = 3;

  engine::Ref<DesignSystem::CustomButton> button_previous, button_next;
  engine::Ref<engine::Transform> manualTransform;
  engine::Ref<engine::Text> text_current, text_last;
  std::function<void()> OnClickPrevious, OnClickNext;

  void Initialize() override;
  engine::GameObject* CreateManual(engine::GameObject* manualTemplate);
  // Shows or hides manual page index (child index + 3); an index out of range does nothing.
  void SetChildManual(int index, bool state);
  void SetPreviousButton(bool shown);
  void SetNextButton(bool shown);
  void SetCurrentPageNumber(int number);
  void SetLastPageNumber(int number);
};

class SubPage_RovikBasic : public Frame {
 public:
  void Initialize() override {}
};
class SubPage_RovikDeepen : public Frame {
 public:
  void Initialize() override {}
};
class SubPage_RovikHomeAssemble : public Frame {
 public:
  void Initialize() override {}
};
class Subpage_RovikHomeContents : public Frame {
 public:
  void Initialize() override {}
};

}  // namespace KIVO
