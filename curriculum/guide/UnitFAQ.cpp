/*
 * Builds the FAQ list by copying the hidden templates in the page's scroll content, and lets each
 * copied question fold its answer open and shut. The page links its templates and back button
 * first, then the controller walks the model's categories and appends the rows. That order
 * matters: without a frame, a model and a linked content transform the controller creates no rows.
 * After that each row works alone, keeping its own fold state and handling its own button.
 */
#include "curriculum/guide/UnitFAQ.h"

#include "app/framework/UIManager.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/objects/GameObject.h"
#include "platform/templates/Instantiate.h"

namespace Curriculum {

using KIVO::GameObjectExtension;
using KIVO::UtilMethod;

void QnAItem::Initiate() {
  if (!linked_) {
    // A second listener would flip the fold state twice per click, so a repeated call only sets
    // the texts again.
    linked_ = true;
    GameObjectExtension::LinkComponent(transform(), "Button_FoldToggle", button_foldToggle);
    GameObjectExtension::LinkGameObject(transform(), "Button_FoldToggle/Image", foldToggleImageObject);
    GameObjectExtension::LinkComponent(transform(), "Text_Question", text_question);
    GameObjectExtension::LinkComponent(transform(), "AnswerContainer/Text_Answer", text_answer);
    GameObjectExtension::LinkGameObject(transform(), "AnswerContainer", answerObject);
    if (button_foldToggle) {
      engine::Ref<QnAItem> self(this);
      button_foldToggle->onClick.AddListener([self] {
        if (self) self->OnClickUnfold();
      });
    }
  }
  if (text_question) text_question->text = UtilMethod::GetLocalizedText("title_popup_Q" + LocalizeIndex);
  if (text_answer) text_answer->text = UtilMethod::GetLocalizedText("message_popup_A" + LocalizeIndex);
}

void QnAItem::OnClickUnfold() {
  // Nothing here hides the answer at the start, so the template must ship with it inactive to
  // match the initial FOLD.
  CURRENT_FOLD_STATE = CURRENT_FOLD_STATE == FOLD_STATE::FOLD ? FOLD_STATE::UNFOLD : FOLD_STATE::FOLD;
  if (answerObject) answerObject->SetActive(CURRENT_FOLD_STATE == FOLD_STATE::UNFOLD);
  if (foldToggleImageObject) {
    engine::Transform* arrow = foldToggleImageObject->transform();
    // The half turn is added to the current rotation, so the template's own angle is kept and a
    // second click brings the arrow back to it.
    arrow->SetLocalRotation(arrow->localRotation() * engine::Quaternion::Euler(engine::Vector3(ROTATION_DEGREE, 0, 0)));
  }
}

void Page_CurriculumUnitFAQ::Initialize() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "Area_Title/Layout_Title/BackButtonContainer/Button_Back", button_back);
  GameObjectExtension::LinkGameObject(root, "Area_Contents/ScrollRect_FAQ/Content/Text_Category", text_category);
  GameObjectExtension::LinkGameObject(root, "Area_Contents/ScrollRect_FAQ/Content/Partition", partitionPrefab);
  GameObjectExtension::LinkGameObject(root, "Area_Contents/ScrollRect_FAQ/Content/QnAItem", qnAItemPrefab);
  GameObjectExtension::LinkComponent(root, "Area_Contents/ScrollRect_FAQ/Content", contentTransform);
  KIVO::BindClick(button_back.Get(), this, &Page_CurriculumUnitFAQ::OnClickBack);
}

void Controller_CurriculumUnitFAQ::SetFrame(KIVO::Frame* frame) {
  // A frame of another type leaves page_ empty, and Initialize then does nothing.
  page_ = engine::Ref<Page_CurriculumUnitFAQ>(dynamic_cast<Page_CurriculumUnitFAQ*>(frame));
}

void Controller_CurriculumUnitFAQ::SetModel(KIVO::Model* model) {
  model_ = engine::Ref<Model_CurriculumUnitFAQ>(dynamic_cast<Model_CurriculumUnitFAQ*>(model));
}

void Controller_CurriculumUnitFAQ::Initialize() {
  if (!page_) return;
  engine::Ref<Controller_CurriculumUnitFAQ> self(this);
  page_->OnClickBack = [self] {
    if (self) self->OnClickBack();
  };
  // Rows are appended without removing earlier ones, so a second call would list every question
  // twice.
  InstantiateQnAItems();
}

void Controller_CurriculumUnitFAQ::InstantiateQnAItems() {
  Page_CurriculumUnitFAQ* page = page_.Get();
  if (!page || !model_ || !page->contentTransform) return;
  engine::Transform* content = page->contentTransform.Get();
  // The rows are copies of the list's own (hidden) templates, appended below them.
  auto copy = [content](const engine::Ref<engine::GameObject>& original) -> engine::GameObject* {
    if (!original) return nullptr;
    engine::GameObject* row = engine::Instantiate(original.Get(), content);
    if (row) row->SetActive(true);
    return row;
  };
  const auto& categories = model_->categories;
  for (size_t i = 0; i < categories.size(); ++i) {
    // Only neighbours are compared, so questions of one category must stand next to each other or
    // their header appears again. Here indexes 0, 1 and 3 start a group, while 2 and 4 join the
    // one above.
    if (i == 0 || categories[i] != categories[i - 1]) {
      copy(page->partitionPrefab);
      if (engine::GameObject* header = copy(page->text_category))
        if (auto* text = header->GetComponent<engine::Text>())
          text->text = UtilMethod::GetLocalizedText("category_QnA_" + categories[i]);
    }
    engine::GameObject* row = copy(page->qnAItemPrefab);
    auto* item = row ? row->GetComponent<QnAItem>() : nullptr;
    if (!item) continue;
    // Must be set before Initiate, which builds both text keys from it. The number runs on across
    // categories: the first arduino question is 3, not 0.
    item->LocalizeIndex = std::to_string(i);
    item->Initiate();
  }
}

void Controller_CurriculumUnitFAQ::OnClickBack() { KIVO::UIManager::Instance()->CloseFrame(false); }

}  // namespace Curriculum
