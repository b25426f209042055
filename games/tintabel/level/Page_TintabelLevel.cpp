/*
 * Holds the level page's widgets and creates its content on request. Cards go into the grid that
 * newlyCreatedGridLayout points to, while headings and further grids are appended to the content,
 * so the caller's order of calls decides the layout. Initialize must run first, since it finds the
 * containers and makes the template's own grid the first target.
 */
#include "games/tintabel/level/Page_TintabelLevel.h"

#include <memory>
#include <utility>

#include "app/resources/ResourceManager.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "platform/core/objects/GameObject.h"
#include "platform/templates/Instantiate.h"
#include "platform/templates/Template.h"

namespace KIVO {

void Page_TintabelLevel::Initialize() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "Area_Header/Button_Back", button_back);
  GameObjectExtension::LinkComponent(root, "Area_Header/Button_LearningObjective", button_learningObjective);
  GameObjectExtension::LinkComponent(root, "Area_Content/ScrollRect_CardContainer/Content", content);
  GameObjectExtension::LinkComponent(root, "Area_Content/ScrollRect_CardContainer/Content/GridLayout", gridLayout);
  engine::Ref<Page_TintabelLevel> self(this);
  if (DesignSystem::CustomButton* back = button_back.Get())
    back->onClick.AddListener([self] {
      // The handler is looked up at the click, so the controller may assign it after this listener
      // is added.
      if (self && self->OnClickBack) self->OnClickBack();
    });
  if (DesignSystem::CustomButton* objective = button_learningObjective.Get())
    objective->onClick.AddListener([self] {
      if (self && self->OnClickLearningObjective) self->OnClickLearningObjective();
    });
  newlyCreatedGridLayout = gridLayout;
}

engine::Task<TintabelLevelCard*> Page_TintabelLevel::CreateLevelCard(int roundIndex) {
  engine::Ref<Page_TintabelLevel> self(this);
  engine::Task<std::shared_ptr<engine::Template>> loading =
      ResourceManager::Instance()->LoadAssetAsync<engine::Template>(TintabelLevelCard::TEMPLATE_ADDRESS, true);
  std::shared_ptr<engine::Template> card = co_await loading;
  if (!self || !card) co_return nullptr;
  engine::Transform* grid = self->newlyCreatedGridLayout.Get();
  // The target grid is read after the wait, so a card lands in the grid that is current when its
  // template arrives.
  if (!grid) co_return nullptr;
  engine::GameObject* copy = engine::Instantiate(*card, grid);
  TintabelLevelCard* levelCard = copy ? copy->GetComponent<TintabelLevelCard>() : nullptr;
  if (levelCard) levelCard->SetLevelText(std::to_string(roundIndex + 1));
  co_return levelCard;
}

// The name is taken by value because it is still needed after the template has loaded.
engine::Task<TintabelPlacard*> Page_TintabelLevel::CreatePlacard(std::string chapterName) {
  engine::Ref<Page_TintabelLevel> self(this);
  engine::Task<std::shared_ptr<engine::Template>> loading =
      ResourceManager::Instance()->LoadAssetAsync<engine::Template>(TintabelPlacard::TEMPLATE_ADDRESS, true);
  std::shared_ptr<engine::Template> placard = co_await loading;
  if (!self || !placard) co_return nullptr;
  engine::Transform* list = self->content.Get();
  if (!list) co_return nullptr;
  engine::GameObject* copy = engine::Instantiate(*placard, list);
  TintabelPlacard* heading = copy ? copy->GetComponent<TintabelPlacard>() : nullptr;
  // The chapter name completes a text key: "sequence" looks up "tintabel_chapter_type_sequence".
  if (heading) heading->SetChapterText(UtilMethod::GetLocalizedText("tintabel_chapter_type_" + chapterName));
  co_return heading;
}

void Page_TintabelLevel::CreateGridLayout() {
  engine::Transform* first = gridLayout.Get();
  engine::Transform* list = content.Get();
  if (!first || !list) return;
  // The first grid already holds its chapter's cards by now, so the copy brings duplicates of them
  // along.
  engine::GameObject* copy = engine::Instantiate(first->gameObject(), list);
  if (!copy) return;
  // The target must change before the clearing, which empties whatever grid it points to;
  // otherwise the previous chapter's cards would go.
  newlyCreatedGridLayout = engine::Ref<engine::Transform>(copy->transform());
  ClearGridLayoutElement();
}

void Page_TintabelLevel::ClearGridLayoutElement() {
  engine::Transform* grid = newlyCreatedGridLayout.Get();
  if (!grid) return;
  // Walks backwards so that a removal cannot shift the children still to be visited.
  for (int i = grid->childCount() - 1; i >= 0; --i) engine::Object::Destroy(grid->GetChild(i)->gameObject());
}

// Gives 0 without a content object, which the controller's test for exactly one child does not
// match.
int Page_TintabelLevel::GetContentChildCount() const {
  engine::Transform* list = content.Get();
  return list ? list->childCount() : 0;
}

}  // namespace KIVO
