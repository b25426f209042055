// The unit FAQ page: five fixed questions under their category headers, each answer folding open under
// its question (QnAItem). No screen key opens it.
#pragma once

#include <array>
#include <string>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/ui/text/Text.h"

namespace Curriculum {

class QnAItem : public engine::Behaviour {
 public:
  enum class FOLD_STATE { FOLD = 0, UNFOLD = 1 };
  static constexpr float ROTATION_DEGREE = 180;

  std::string LocalizeIndex;  // the question number as decimal text
  engine::Ref<DesignSystem::CustomButton> button_foldToggle;  // "Button_FoldToggle"
  engine::Ref<engine::GameObject> foldToggleImageObject;      // "Button_FoldToggle/Image"
  engine::Ref<engine::Text> text_question;                    // "Text_Question"
  engine::Ref<engine::Text> text_answer;                      // "AnswerContainer/Text_Answer"
  engine::Ref<engine::GameObject> answerObject;               // "AnswerContainer"
  FOLD_STATE CURRENT_FOLD_STATE = FOLD_STATE::FOLD;

  // Binds the item's parts once, then shows question and answer "title_popup_Q" / "message_popup_A" + index.
  void Initiate();
  void OnClickUnfold();

 private:
  bool linked_ = false;
};

class Page_CurriculumUnitFAQ : public KIVO::Frame {
 public:
  std::function<void()> OnClickBack;
  engine::Ref<DesignSystem::CustomButton> button_back;
  engine::Ref<engine::GameObject> text_category, partitionPrefab, qnAItemPrefab;  // templates in the list
  engine::Ref<engine::Transform> contentTransform;
  void Initialize() override;
};

class Model_CurriculumUnitFAQ : public KIVO::Model {
 public:
  const std::array<std::string, 5> categories{"basic", "bluetooth", "bluetooth", "arduino", "arduino"};
  void Initialize() override {}
};

class Controller_CurriculumUnitFAQ : public KIVO::Controller {
 public:
  KIVO::Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  KIVO::Model* GetModel() const override { return model_.Get(); }
  void SetModel(KIVO::Model* model) override;
  void Initialize() override;
  void OnOpen(const engine::Args&) override {}
  void OnClose() override {}
  void InstantiateQnAItems();
  void OnClickBack();

 private:
  engine::Ref<Page_CurriculumUnitFAQ> page_;
  engine::Ref<Model_CurriculumUnitFAQ> model_;
};

}  // namespace Curriculum
