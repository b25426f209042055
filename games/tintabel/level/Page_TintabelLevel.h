// The paint-by-code level page PAGE_TINTABEL_LEVEL (key 20): a vertical list of chapter headings,
// each followed by a grid of level cards. The first grid sits in the template and is the model of
// every later one.
#pragma once

#include <functional>
#include <string>

#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "games/tintabel/level/TintabelLevelCard.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"

namespace KIVO {

class Page_TintabelLevel : public Frame {
 public:
  std::function<void()> OnClickBack;
  std::function<void()> OnClickLearningObjective;

  engine::Ref<DesignSystem::CustomButton> button_back;
  engine::Ref<DesignSystem::CustomButton> button_learningObjective;
  engine::Ref<engine::Transform> content;
  engine::Ref<engine::Transform> gridLayout;
  engine::Ref<engine::Transform> newlyCreatedGridLayout;  // the grid that takes new cards

  void Initialize() override;

  // A new card, last in the current grid, labelled roundIndex + 1; none when the page or the
  // template is gone (a failed template load fails the task).
  engine::Task<TintabelLevelCard*> CreateLevelCard(int roundIndex);
  // A new chapter heading, last in the content, with the chapter's localised title.
  engine::Task<TintabelPlacard*> CreatePlacard(std::string chapterName);
  // A copy of the first grid, last in the content, emptied: the grid of the following cards.
  void CreateGridLayout();
  void ClearGridLayoutElement();
  int GetContentChildCount() const;
};

}  // namespace KIVO
