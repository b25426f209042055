// The curriculum quiz page ("quiz"): O/X questions one at a time, the explanation after each answer,
// then a result view with one row per answer. Showing the result reports completion, writes the
// result document "curriculumQuiz"/uid and, the first time on a device, opens the quiz tutorial.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "curriculum/player/data/CurriculumTemplateData.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/core/values/Box.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Slider.h"

namespace Curriculum {

// Holds the widgets and the click callbacks and only shows, hides and fills things. Scores live in
// Model_QuizTemplate, and the order of steps belongs to Controller_QuizTemplate, which keeps a Ref
// to both.
class SubPage_QuizTemplate : public KIVO::Frame {
 public:
  std::function<void()> OnClickOKSign, OnClickXSign, OnClickNextQuiz, OnClickShowResult, OnClickRetry;
  std::function<void(int)> OnClickExplain;

  engine::Ref<engine::Text> typography_Title, text_CurrentQuestionCount, text_QuestionCount, typography_Explain;
  engine::Ref<DesignSystem::CustomButton> button_OK, button_X, button_NextQuiz, button_ShowResult, button_Retry;
  engine::Ref<engine::Slider> slider_Progress;
  engine::Ref<engine::GameObject> window_Explain, image_SmileFace, image_CryingFace;
  engine::Ref<engine::GameObject> template_Result, content, correctAnswerArea, wrongAnswerArea;
  engine::Ref<engine::Text> typography_CorrectQuizCount, text_TotalQuiz, typography_ResultExplain;

  void Initialize() override;
  // The slider reads in percent and counts the question on show: the first of three puts it at 100
  // / 3, about 33.3.
  void SetProgressPercent(float fraction);
  void SetActiveResultTemplete(bool shown) { SetShown(template_Result, shown); }
  void SetExplainWindowActive(bool shown) { SetShown(window_Explain, shown); }
  void SetActiveNextQuizButton(bool shown);
  void SetActiveShowResultButton(bool shown);
  void ShowFeedBack(bool right);
  // A copy of the right or wrong row template, active, labelled "Q)" + (index + 1); its button selects it.
  void AddResult(bool right, int index);
  // The under bar is a row's last child. Which row is last is settled only after the final
  // AddResult, so call this then: of three rows, row 2 loses its bar and rows 0 and 1 keep theirs.
  void HideLastResultUnderBar();
  void SetHighlightResultActive(int row, bool on);
  void ResetResults();
  int ResultCount() const;
  engine::GameObject* ResultRow(int row) const;

 private:
  // An unset Ref is skipped, so these setters can be called even when the object was never linked.
  static void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
  }
};

class Model_QuizTemplate : public KIVO::Model {
 public:
  // Key in the device's Prefs. A missing value or "false" means the tutorial is still due, and
  // "true" is stored once it has opened.
  static constexpr const char* TUTORIAL_KEY = "complete_quiz_template_tutorial";
  static constexpr const char* QUIZ_COLLECTION = "curriculumQuiz";

  std::shared_ptr<const QuizTemplateData> TemplateData;
  int32_t CorrectAnswerCount = 0;
  // One entry per answered question, in question order, in step with CorrectAnswerCount: O, X, O
  // against three O answers gives true, false, true and a count of 2.
  std::vector<bool> Scorings;
  bool ShouldShowTutorial = false;

  void Initialize() override;
  // In the record's "answers" a 1 stands for O.
  bool IsUserAnswerCorrect(int answer, int index) const;
  void SaveUserAnswerCorrect(int answer, int index);
  void ResetQuizInformation();
  void LoadCompleteTutorialData();
  void SaveTutorialCompleteData();
  // Merges {curriculumKey_unitKey: {correctAnswerCount, questionCount}} into "curriculumQuiz"/uid.
  engine::Task<> SaveQuizResult();
};

class Controller_QuizTemplate : public KIVO::Controller {
 public:
  // Counts from 0, while the number on the page counts from 1.
  int32_t currentIndex = 0;
  int32_t questionCount = 0;
  int32_t currentSelectedResultIndex = 0;
  // Called with true whenever the result is shown, whatever the score, so a retry reports again.
  engine::Box::BoolAction OnCompleted;

  KIVO::Frame* GetFrame() const override { return view_.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  KIVO::Model* GetModel() const override { return model_.Get(); }
  void SetModel(KIVO::Model* model) override;

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnRefresh() override {}
  // Takes one answer per question: further O or X clicks during the feedback leave the score and
  // the face as they are.
  void OnAnswer(int answer);
  void OnClickNextQuiz();
  void OnClickShowResult();
  void OnClickExplain(int index);
  void OnClickRetry();

 private:
  void ShowQuestion();
  std::string Explain(int index) const;

  engine::Ref<SubPage_QuizTemplate> view_;
  engine::Ref<Model_QuizTemplate> model_;
};

}  // namespace Curriculum
