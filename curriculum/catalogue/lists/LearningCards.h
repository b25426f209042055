// The cards of the curriculum lists: LearningCurriculumCard (a curriculum, c/t completed units) and
// LearningUnitCard (a unit, d/n completed pages), each a component on a card object whose own button
// calls OnClickCard; the second unit-card design CurriculumUnitCard and the tab-panel base
// TabMenuPanel, which no list of these pages uses. Widgets are bound by child path at Awake.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/ui/canvas/Layout.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Slider.h"

namespace Curriculum {

// What both list cards share: the title, the progress slider with its "d/n" text and the tap.
class ProgressCard : public engine::Behaviour {
 public:
  engine::Ref<DesignSystem::CustomButton> button_card;  // the card object's own button
  engine::Ref<KIVO::Typography> text_title;
  engine::Ref<engine::Slider> slider_progress;
  engine::Ref<KIVO::Typography> text_progress;
  std::function<void()> OnClickCard;

  void SetProjectTitle(const std::string& title);
  void SetSliderMaxValue(int value);
  void SetSliderValue(int value);
  void SetProgressText(const std::string& text);

 protected:
  // Binds the shared widgets below the info area ("Area_Curriculum_Info" or "Area_Unit_Info").
  void Bind(const std::string& infoArea);
};

class LearningCurriculumCard : public ProgressCard {
 public:
  engine::Ref<engine::Image> image_background;  // bound, left as designed
  engine::Ref<engine::Image> image_thumbnail;

  void Awake() override;
  void SetCurriculumThumbnail(std::shared_ptr<engine::Sprite> sprite);
};

class LearningUnitCard : public ProgressCard {
 public:
  engine::Ref<engine::Image> image_thumbnail;
  engine::Ref<engine::AspectRatioFitter> thumbnailFitter;  // on the thumbnail, inside its mask

  void Awake() override;
  // Sets the sprite and keeps its proportions: the fitter's ratio is its width over its height.
  void SetProjectThumbnail(std::shared_ptr<engine::Sprite> sprite);
};

// The second unit-card design: a unit button with its active and inactive pictures and a complete mark.
class CurriculumUnitCard : public engine::Behaviour {
 public:
  engine::Ref<DesignSystem::CustomButton> button_unit;
  engine::Ref<engine::Text> text_title;
  engine::Ref<engine::Image> image_unit;
  engine::Ref<engine::AspectRatioFitter> imageFitter;
  engine::Ref<engine::GameObject> inactiveUnit;
  engine::Ref<engine::GameObject> image_complete;
  std::function<void()> OnClickCurriculumUnitCard;

  void Awake() override;
  void SetTitle(const std::string& title);
  void SetImage(std::shared_ptr<engine::Sprite> sprite);
  void SetImageAspectRatio();
  void SetCompleteState(bool complete);
};

// The base of a tab panel; no panel of the curriculum lists derives from it.
class TabMenuPanel : public engine::Behaviour {
 public:
  virtual void Initialize() = 0;
  virtual void Open() = 0;
  virtual void Close();
};

// The sprite's width over its height, 1 for none or a degenerate one.
float AspectRatioOf(const engine::Sprite* sprite);

}  // namespace Curriculum
