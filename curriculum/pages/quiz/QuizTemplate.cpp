/*
 * Runs a quiz answered with O or X: one question at a time, an explanation after each answer, then
 * a list of results whose rows bring the explanations back. Clicks reach the view first and pass
 * through callbacks that the controller sets in its Initialize; the controller scores the answer
 * in the model and then updates the view. Scorings gets one entry per answer in question order,
 * and the result rows are built from it, so a row number is also a question index. Showing the
 * result reports completion, starts the cloud write and opens a tutorial popup while that is due.
 */
#include "curriculum/pages/quiz/QuizTemplate.h"

#include <exception>
#include <string>
#include <utility>

#include "app/cloud/FirebaseManager.h"
#include "app/common/Enum.h"
#include "app/framework/FrameKey.h"
#include "app/framework/UIManager.h"
#include "app/user/UserManager.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "curriculum/player/data/PageContract.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/core/log/Log.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/templates/Instantiate.h"

namespace Curriculum {

using KIVO::GameObjectExtension;

// ---- view ----

void SubPage_QuizTemplate::Initialize() {
  // Paths start at this object's own transform and have to match the names in the page's
  // hierarchy. Methods such as SetProgressPercent test their field before using it, so they
  // tolerate one that was not linked.
  engine::Transform* root = transform();
  auto link = [root](std::string_view path, auto& field) { GameObjectExtension::LinkComponent(root, path, field); };
  auto object = [root](std::string_view path, engine::Ref<engine::GameObject>& field) {
    GameObjectExtension::LinkGameObject(root, path, field);
  };
  link("Template_Quiz/Image_QuizTitle/Typography_Title", typography_Title);
  link("Template_Quiz/Image_QuizTitle/CurrentIndex/Text_CurrentQuestionCount", text_CurrentQuestionCount);
  link("Template_Quiz/Image_QuizTitle/CurrentIndex/Text_QuestionCount", text_QuestionCount);
  link("Template_Quiz/Button_OK", button_OK);
  link("Template_Quiz/Button_X", button_X);
  link("Template_Quiz/Slider_Progress", slider_Progress);
  object("Template_Quiz/Window_Explain", window_Explain);
  link("Template_Quiz/Window_Explain/TextBox/Typography_Explain", typography_Explain);
  object("Template_Quiz/Window_Explain/Image_SmileFace", image_SmileFace);
  object("Template_Quiz/Window_Explain/Image_CryingFace", image_CryingFace);
  link("Template_Quiz/Window_Explain/Button_NextQuiz", button_NextQuiz);
  link("Template_Quiz/Window_Explain/Button_ShowResult", button_ShowResult);
  object("Template_Result", template_Result);
  link("Template_Result/Image_QuizTitle/CorrectCount/Typography_CorrectQuizCount", typography_CorrectQuizCount);
  link("Template_Result/Image_QuizTitle/CorrectCount/Text_TotalQuiz", text_TotalQuiz);
  link("Template_Result/Window_Explain/Typography", typography_ResultExplain);
  object("Template_Result/Window_Result/Content", content);
  object("Template_Result/Window_Result/CorrectAnswerArea", correctAnswerArea);
  object("Template_Result/Window_Result/WrongAnswerArea", wrongAnswerArea);
  link("Template_Result/Button_Retry", button_Retry);
  // Binding follows the linking because the button fields are filled by the calls above.
  KIVO::BindClick(button_OK.Get(), this, &SubPage_QuizTemplate::OnClickOKSign);
  KIVO::BindClick(button_X.Get(), this, &SubPage_QuizTemplate::OnClickXSign);
  KIVO::BindClick(button_NextQuiz.Get(), this, &SubPage_QuizTemplate::OnClickNextQuiz);
  KIVO::BindClick(button_ShowResult.Get(), this, &SubPage_QuizTemplate::OnClickShowResult);
  KIVO::BindClick(button_Retry.Get(), this, &SubPage_QuizTemplate::OnClickRetry);
}

// Takes a fraction from 0 to 1 and scales it to the slider's 0 to 100: question 2 of 4 arrives as
// 0.5 and sets 50. Setting it without notifying keeps the change from being handled as if the user
// had moved the slider.
void SubPage_QuizTemplate::SetProgressPercent(float fraction) {
  if (slider_Progress) slider_Progress->SetValueWithoutNotify(fraction * 100);
}

// Callers switch this button and the result button together and in opposite directions, so that
// the explanation window offers one way forward.
void SubPage_QuizTemplate::SetActiveNextQuizButton(bool shown) {
  if (button_NextQuiz) button_NextQuiz->gameObject()->SetActive(shown);
}

void SubPage_QuizTemplate::SetActiveShowResultButton(bool shown) {
  if (button_ShowResult) button_ShowResult->gameObject()->SetActive(shown);
}

void SubPage_QuizTemplate::ShowFeedBack(bool right) {
  SetShown(image_SmileFace, right);
  SetShown(image_CryingFace, !right);
}

// Copies the row design for a right or wrong answer into the list. The index counts from 0 while
// the label counts from 1, so index 0 reads "Q)1". Rows have to be added in question order, since
// they are later found by their position.
void SubPage_QuizTemplate::AddResult(bool right, int index) {
  engine::GameObject* original = (right ? correctAnswerArea : wrongAnswerArea).Get();
  if (!original || !content) return;
  engine::GameObject* row = engine::Instantiate(original, content->transform(), false);
  if (!row) return;
  // Switched on explicitly, so that a design kept hidden in the page still gives a visible row.
  row->SetActive(true);
  if (auto* label = row->GetComponentInChildren<engine::Text>(true)) label->text = "Q)" + std::to_string(index + 1);
  if (auto* button = row->GetComponentInChildren<DesignSystem::CustomButton>(true)) {
    // The listener holds a reference that is tested at the click, so a click that comes after the
    // view is gone does nothing. The index is captured by value, which ties each row to its own
    // question.
    engine::Ref<SubPage_QuizTemplate> self(this);
    button->onClick.AddListener([self, index] {
      if (self && self->OnClickExplain) self->OnClickExplain(index);
    });
  }
}

// Counts the children of the content object, so that object must hold result rows and nothing
// else.
int SubPage_QuizTemplate::ResultCount() const { return content ? content->transform()->childCount() : 0; }

// HideLastResultUnderBar asks for row -1 when the list is empty, so this depends on GetChild
// giving null for an index outside the children.
engine::GameObject* SubPage_QuizTemplate::ResultRow(int row) const {
  engine::Transform* child = content ? content->transform()->GetChild(row) : nullptr;
  return child ? child->gameObject() : nullptr;
}

// The bar is found by position, as the last child of the row. Reordering the children of a row
// design would hide something else.
void SubPage_QuizTemplate::HideLastResultUnderBar() {
  engine::GameObject* last = ResultRow(ResultCount() - 1);
  if (!last || last->transform()->childCount() == 0) return;
  last->transform()->GetChild(last->transform()->childCount() - 1)->gameObject()->SetActive(false);
}

// The highlight is the first child of a row, again found by position. A row that does not exist is
// ignored.
void SubPage_QuizTemplate::SetHighlightResultActive(int row, bool on) {
  engine::GameObject* shown = ResultRow(row);
  if (shown && shown->transform()->childCount() > 0) shown->transform()->GetChild(0)->gameObject()->SetActive(on);
}

void SubPage_QuizTemplate::ResetResults() {
  if (!content) return;
  // Detached first so that the count reads 0 at once; the copies go at the end of the frame.
  for (int i = ResultCount() - 1; i >= 0; --i) {
    // Going from the last row to the first keeps the remaining indices valid while rows are
    // detached.
    engine::GameObject* row = ResultRow(i);
    row->transform()->SetParent(nullptr, false);
    engine::Object::Destroy(row);
  }
}

// ---- model ----

void Model_QuizTemplate::Initialize() {
  LoadCompleteTutorialData();
  ResetQuizInformation();
}

// Answers are 1 for O and 0 for X, as the controller passes them. With answers {1, 0}, answer 0 at
// index 1 is right. A missing record or an index outside the answers counts as wrong.
bool Model_QuizTemplate::IsUserAnswerCorrect(int answer, int index) const {
  return TemplateData && index >= 0 && static_cast<size_t>(index) < TemplateData->answers.size() &&
         TemplateData->answers[static_cast<size_t>(index)] == answer;
}

// Appends without looking at the index, so it must be called once per question and in order.
// OnAnswer ensures this by ignoring clicks while an explanation shows.
void Model_QuizTemplate::SaveUserAnswerCorrect(int answer, int index) {
  const bool right = IsUserAnswerCorrect(answer, index);
  if (right) ++CorrectAnswerCount;
  Scorings.push_back(right);
}

// The count and the list are cleared together, because the count must equal the number of right
// entries in the list.
void Model_QuizTemplate::ResetQuizInformation() {
  CorrectAnswerCount = 0;
  Scorings.clear();
}

// Due while the flag holds "false" or nothing; any other text means it was shown.
void Model_QuizTemplate::LoadCompleteTutorialData() {
  ShouldShowTutorial = engine::Prefs::GetString(TUTORIAL_KEY, "false") == "false";
}

void Model_QuizTemplate::SaveTutorialCompleteData() {
  engine::Prefs::DeleteKey(TUTORIAL_KEY);
  engine::Prefs::SetString(TUTORIAL_KEY, "true");
  engine::Prefs::Save();
  // Lowered here too, so that the flag in memory agrees with the stored one without another load.
  ShouldShowTutorial = false;
}

engine::Task<> Model_QuizTemplate::SaveQuizResult() {
  if (!TemplateData) co_return;
  const std::string uid = KIVO::UserManager::Instance()->CurrentUser().uid;
  // The user id names the document, so without one there is nowhere to write.
  if (uid.empty()) {
    engine::Log::Warning("The quiz result is not written: no user is signed in");
    co_return;
  }
  engine::cloud::DocumentDatabase* database = engine::cloud::DocumentDatabase::DefaultInstance();
  if (!database) {
    engine::Log::Warning("The quiz result is not written: the document database is unavailable");
    co_return;
  }
  // One field per unit: curriculum "a" with unit "b" gives "a_b". Finishing the same unit again
  // writes to the same field, so the newer score replaces the older.
  const std::string field = TemplateData->curriculumKey + "_" + TemplateData->unitKey;
  engine::cloud::ValueMap result{
      {"correctAnswerCount", static_cast<int64_t>(CorrectAnswerCount)},
      {"questionCount", static_cast<int64_t>(TemplateData->questions.size())}};
  // A user's units share one document. Merging keeps the fields of the other units, which a plain
  // set would drop.
  engine::Task<> write = database->Collection(QUIZ_COLLECTION)
                             .Document(uid)
                             .SetAsync(engine::cloud::ValueMap{{field, result}}, engine::cloud::SetOptions::MERGE_ALL);
  // The caller does not wait for this task, so a failed write is logged here instead of being
  // passed on.
  try {
    co_await write;
  } catch (const std::exception& error) {
    engine::Log::Warning(std::string("The quiz result could not be written: ") + error.what());
  }
}

// ---- controller ----

void Controller_QuizTemplate::SetFrame(KIVO::Frame* frame) {
  // A frame of another type becomes an empty reference, and the handlers then return early.
  view_ = engine::Ref<SubPage_QuizTemplate>(dynamic_cast<SubPage_QuizTemplate*>(frame));
}

void Controller_QuizTemplate::SetModel(KIVO::Model* model) {
  model_ = engine::Ref<Model_QuizTemplate>(dynamic_cast<Model_QuizTemplate*>(model));
}

void Controller_QuizTemplate::Initialize() {
  SubPage_QuizTemplate* view = view_.Get();
  if (!view) return;
  // The callbacks are stored in the view and may be called after this controller is gone, so each
  // one tests the reference first.
  engine::Ref<Controller_QuizTemplate> self(this);
  view->OnClickOKSign = [self] {
    if (self) self->OnAnswer(1);
  };
  view->OnClickXSign = [self] {
    if (self) self->OnAnswer(0);
  };
  view->OnClickNextQuiz = [self] {
    if (self) self->OnClickNextQuiz();
  };
  view->OnClickShowResult = [self] {
    if (self) self->OnClickShowResult();
  };
  view->OnClickRetry = [self] {
    if (self) self->OnClickRetry();
  };
  view->OnClickExplain = [self](int index) {
    if (self) self->OnClickExplain(index);
  };
}

void Controller_QuizTemplate::OnOpen(const engine::Args& objects) {
  SubPage_QuizTemplate* view = view_.Get();
  Model_QuizTemplate* model = model_.Get();
  if (!view || !model) return;
  // Argument 0 is the quiz record and argument 1 the completion callback, which is called each
  // time the result is shown.
  model->TemplateData = RecordArgOf<QuizTemplateData>(*this, objects, 0);
  OnCompleted = CallbackArgOf(*this, objects, 1);
  if (!model->TemplateData) return;
  currentIndex = 0;
  questionCount = static_cast<int32_t>(model->TemplateData->questions.size());
  view->SetActiveResultTemplete(false);
  if (view->text_QuestionCount) view->text_QuestionCount->text = std::to_string(questionCount);
  ShowQuestion();
  // OnClickNextQuiz swaps the buttons on reaching the last question. With a single question it
  // never gets that far, so the swap is made here.
  if (questionCount == 1) {
    view->SetActiveNextQuizButton(false);
    view->SetActiveShowResultButton(true);
  }
}

// The guard also covers a quiz without questions: 0 >= 0 returns before the division by
// questionCount. At index 0 of 4 the page shows "1" and a progress of 0.25.
void Controller_QuizTemplate::ShowQuestion() {
  SubPage_QuizTemplate* view = view_.Get();
  Model_QuizTemplate* model = model_.Get();
  if (!view || !model || !model->TemplateData || currentIndex >= questionCount) return;
  if (view->typography_Title)
    view->typography_Title->text =
        KIVO::UtilMethod::GetLocalizedText(model->TemplateData->questions[static_cast<size_t>(currentIndex)]);
  if (view->text_CurrentQuestionCount) view->text_CurrentQuestionCount->text = std::to_string(currentIndex + 1);
  view->SetProgressPercent(static_cast<float>(currentIndex + 1) / static_cast<float>(questionCount));
}

// The explanations are checked against their own length, not the number of questions, so a
// question without one gets an empty text.
std::string Controller_QuizTemplate::Explain(int index) const {
  const Model_QuizTemplate* model = model_.Get();
  if (!model || !model->TemplateData || index < 0 || index >= static_cast<int>(model->TemplateData->explains.size()))
    return "";
  return KIVO::UtilMethod::GetLocalizedText(model->TemplateData->explains[static_cast<size_t>(index)]);
}

void Controller_QuizTemplate::OnAnswer(int answer) {
  SubPage_QuizTemplate* view = view_.Get();
  Model_QuizTemplate* model = model_.Get();
  if (!view || !model || !model->TemplateData || currentIndex >= questionCount) return;
  // One answer per question: O and X do nothing while its explanation shows.
  if (view->window_Explain && view->window_Explain->activeSelf()) return;
  // Scored before the feedback, because ShowFeedBack below takes its value from the entry this
  // call appends.
  model->SaveUserAnswerCorrect(answer, currentIndex);
  if (view->typography_Explain) view->typography_Explain->text = Explain(currentIndex);
  view->SetExplainWindowActive(true);
  view->ShowFeedBack(model->Scorings.back());
}

void Controller_QuizTemplate::OnClickNextQuiz() {
  SubPage_QuizTemplate* view = view_.Get();
  // On the last question there is nothing to move to, so the click is ignored and the index stays
  // within the questions.
  if (!view || currentIndex + 1 >= questionCount) return;
  ++currentIndex;
  view->SetExplainWindowActive(false);
  ShowQuestion();
  // With 3 questions, the click that moves the index from 1 to 2 makes 2 + 1 equal 3, and the
  // result button takes over.
  if (currentIndex + 1 == questionCount) {
    view->SetActiveNextQuizButton(false);
    view->SetActiveShowResultButton(true);
  }
}

void Controller_QuizTemplate::OnClickShowResult() {
  SubPage_QuizTemplate* view = view_.Get();
  Model_QuizTemplate* model = model_.Get();
  if (!view || !model || !model->TemplateData) return;
  // Puts the buttons back to their state for a first question, which a retry of a longer quiz
  // relies on.
  view->SetActiveNextQuizButton(true);
  view->SetActiveShowResultButton(false);
  view->SetExplainWindowActive(false);
  if (view->typography_CorrectQuizCount) view->typography_CorrectQuizCount->text = std::to_string(model->CorrectAnswerCount);
  if (view->text_TotalQuiz) view->text_TotalQuiz->text = std::to_string(questionCount);
  // Old rows are removed first, so that showing the result again does not list a question twice.
  view->ResetResults();
  for (size_t i = 0; i < model->Scorings.size(); ++i) view->AddResult(model->Scorings[i], static_cast<int>(i));
  view->HideLastResultUnderBar();
  // The explanation, the highlight and the selected index all start at row 0. They have to agree,
  // because OnClickExplain clears the highlight of the remembered row.
  if (view->typography_ResultExplain) view->typography_ResultExplain->text = Explain(0);
  view->SetHighlightResultActive(0, true);
  currentSelectedResultIndex = 0;
  view->SetActiveResultTemplete(true);
  if (OnCompleted) OnCompleted(true);
  // Written at every result view, after the callback: the close would never see a finished quiz.
  model->SaveQuizResult().Forget();
  // Read again from the preferences, so that a tutorial marked as shown since Initialize is not
  // opened again.
  model->LoadCompleteTutorialData();
  if (model->ShouldShowTutorial) {
    KIVO::UIManager::Instance()
        ->OpenPopupAsync(KIVO::FRAME_KEY::POPUP_CURRICULUM_UNIT_TUTORIAL, {KIVO::Enum::CURRICULUM_TEMPLATE_TUTORIAL::QUIZ})
        .Forget();
    // Marked as soon as the popup is requested, without waiting for it to open or close.
    model->SaveTutorialCompleteData();
  }
}

void Controller_QuizTemplate::OnClickExplain(int index) {
  SubPage_QuizTemplate* view = view_.Get();
  // A click on the selected row changes nothing, and an index without a row is rejected before the
  // highlight moves.
  if (!view || index == currentSelectedResultIndex || index < 0 || index >= view->ResultCount()) return;
  if (view->typography_ResultExplain) view->typography_ResultExplain->text = Explain(index);
  view->SetHighlightResultActive(currentSelectedResultIndex, false);
  view->SetHighlightResultActive(index, true);
  currentSelectedResultIndex = index;
}

void Controller_QuizTemplate::OnClickRetry() {
  SubPage_QuizTemplate* view = view_.Get();
  Model_QuizTemplate* model = model_.Get();
  if (!view || !model) return;
  // OnClickShowResult has brought the next button back, which is wrong for a single question, so
  // the swap from OnOpen is repeated. Longer quizzes keep the next button until their last
  // question.
  if (questionCount == 1) {
    view->SetActiveNextQuizButton(false);
    view->SetActiveShowResultButton(true);
  }
  // The record stays in the model and only the scores are dropped, so the same questions start
  // over.
  model->ResetQuizInformation();
  currentIndex = 0;
  currentSelectedResultIndex = 0;
  view->SetActiveResultTemplete(false);
  view->SetExplainWindowActive(false);
  view->ResetResults();
  // Comes last because it reads currentIndex, which must already be back at 0.
  ShowQuestion();
}

}  // namespace Curriculum
