/*
 * Turns an opened learning step into a page of cards and sends taps on to other pages. OnOpen
 * unpacks the arguments and hands the load task to the loading overlay, with OnLoaded as the
 * callback that builds the cards, so the load has to fill practiceDataList and chapterVideo first.
 * missionCardList is filled in practice and mission order, and a refresh walks the server's
 * records in that same order to match marks to cards. Work that resumes later holds an engine::Ref
 * to the controller and tests it, since the page can close while a load or scene change is
 * running.
 */
#include "course/steps/Controller_LearningStepContents.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "app/cloud/AnalyticsManager.h"
#include "app/common/LearningCourseEnum.h"
#include "app/framework/FrameKey.h"
#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/ui/palette/KIVOColor.h"
#include "app/util/UtilMethod.h"
#include "platform/core/device/Application.h"
#include "platform/core/log/Log.h"
#include "platform/core/tasks/TaskErrors.h"

namespace LearningCourse {

using Common::ContentType;
using Common::MissionData;
using Common::PracticeData;
using KIVO::FRAME_KEY;
using KIVO::KIVOColor;
using KIVO::UIManager;
using KIVO::UtilMethod;

namespace {

constexpr const char* VIDEO_ICON = "icon_play";
constexpr const char* VIDEO_TITLE = "text_video_data";
constexpr const char* CIRCUIT_ICON = "icon_circuit";
constexpr const char* CIRCUIT_TITLE = "text_3d_circuit";
constexpr const char* MISSION_ICON = "icon_blockEditor";
constexpr const char* MISSION_TITLE = "text_codingMission_title";

// Ends the coroutine of a page that has gone; nothing after an await touches it then.
void EnsureAlive(const engine::Ref<Controller_LearningStepContents>& self) {
  // Throwing unwinds the awaiting coroutine, so the loads that follow are not begun and
  // InitializeData is not reached.
  if (!self) throw engine::Cancelled("The step contents have closed.");
}

// Whether the page is still on the screen stack: a closed page may outlive its close for a frame.
bool IsOpen(const engine::Ref<Controller_LearningStepContents>& self) { return self && UIManager::Instance()->IsPageOpen(self->GetFrame()); }

}  // namespace

void Controller_LearningStepContents::SetFrame(KIVO::Frame* frame) {
  // A frame of another type leaves page_ null, a case that Initialize, OnOpen and the card
  // building check for.
  page_ = engine::Ref<Page_LearningStepContents>(dynamic_cast<Page_LearningStepContents*>(frame));
}

void Controller_LearningStepContents::SetModel(KIVO::Model* model) {
  model_ = engine::Ref<Model_LearningStepContents>(dynamic_cast<Model_LearningStepContents*>(model));
}

void Controller_LearningStepContents::Initialize() {
  Page_LearningStepContents* page = page_.Get();
  if (!page) return;
  // The handlers hold a Ref and test it at the tap, so one that outlives the controller does
  // nothing.
  engine::Ref<Controller_LearningStepContents> self(this);
  page->OnClickBack = [self] {
    if (self) self->OnClickBack();
  };
  page->OnClickPurchase = [self] {
    if (self) self->OnClickPurchase();
  };
}

void Controller_LearningStepContents::OnDestroy() { closing_.Cancel(); }

void Controller_LearningStepContents::OnOpen(const engine::Args& args) {
  // The step may arrive as a base LearningCourseStep pointer or as a LearningStep pointer. The
  // first form is cast down; if it is absent or of another kind, step is null and the second
  // lookup is tried.
  std::shared_ptr<Common::LearningCourseStep> asset = args.Get<std::shared_ptr<Common::LearningCourseStep>>(0).value_or(nullptr);
  step = std::dynamic_pointer_cast<Common::LearningStep>(asset);
  if (!step) step = args.Get<std::shared_ptr<Common::LearningStep>>(0).value_or(nullptr);
  chapterData = args.Get<Common::ChapterDTO>(1).value_or(Common::ChapterDTO{});
  engine::Task<> loading = LoadStepContents();
  engine::Ref<Controller_LearningStepContents> self(this);
  UIManager::Instance()->OpenLoading(
      loading,
      [self] {
        if (self) self->OnLoaded();
      },
      nullptr);
  // The title needs only the asset, not the loaded data. A null step gives an empty title here and
  // is reported by the exception in LoadStepContents.
  if (Page_LearningStepContents* page = page_.Get())
    page->SetTitleText(step ? UtilMethod::GetLocalizedText(step->name) : std::string());
}

engine::Task<> Controller_LearningStepContents::LoadStepContents() {
  engine::Ref<Controller_LearningStepContents> self(this);
  engine::Ref<Model_LearningStepContents> model = model_;
  // A step of another kind ends up here too, since the cast in OnOpen left it null.
  if (!step) throw std::runtime_error("The step contents were opened without a block step.");
  if (!model) throw std::runtime_error("The step contents have no model.");
  // A failed practice request is logged and shown as a toast inside the model rather than thrown,
  // so the icons and templates still load and the cards are built from whatever list the model
  // holds.
  co_await model->LoadPracticeDatas(chapterData);
  EnsureAlive(self);
  co_await model->LoadStepCardThumbnail();
  EnsureAlive(self);
  co_await model->LoadPracticeCardPrefab();
  EnsureAlive(self);
  InitializeData();
}

void Controller_LearningStepContents::InitializeData() {
  // The video takes the chapter's id. A step without a video leaves chapterVideo empty, and no
  // video group is built.
  if (const std::shared_ptr<Common::TheoryVideo>& video = step->theoryVideo)
    chapterVideo = Common::ChapterVideo(chapterData.id, video->title, video->difficulty);
  if (step->practices.empty()) return;
  Model_LearningStepContents* model = model_.Get();
  // Titles are paired by index, so more records than asset practices would read past the end of
  // step->practices. Fewer are accepted: with 2 records and 3 asset practices, the first 2 are
  // titled and the third gets no group.
  if (model->practiceDataList.size() > step->practices.size())
    throw std::runtime_error("The server lists " + std::to_string(model->practiceDataList.size()) + " practices, the step " +
                             std::to_string(step->practices.size()) + ".");
  // The server sends no title; the asset's is a localisation key.
  for (size_t i = 0; i < model->practiceDataList.size(); ++i)
    model->practiceDataList[i].title = step->practices[i] ? step->practices[i]->title : std::string();
  // A copy, so a refresh that replaces the model's list leaves the records behind the cards as
  // they were.
  practiceDataList = model->practiceDataList;
}

void Controller_LearningStepContents::OnLoaded() {
  CreatePracticeGroupCards();
  KIVO::AnalyticsManager::Instance()->SendEventLog(
      VIEWED_EVENT, {KIVO::AnalyticsManager::Parameter("learningCourseId", static_cast<int>(Common::LearningCourseEnum::BLOCK_CODING)),
                     KIVO::AnalyticsManager::Parameter("stepId", step ? step->id : 0)});
}

// Returns null when there is no creator or group, so callers test the result before attaching a
// tap handler. The model is not tested here, because CreatePracticeGroupCards has already done so.
PracticeCard* Controller_LearningStepContents::CreatePracticeCard(IPracticeCardCreator* creator, PracticeGroupCard* group,
                                                                  const char* icon, const char* titleKey,
                                                                  std::optional<bool> isComplete, engine::Color color) {
  Model_LearningStepContents* model = model_.Get();
  if (!creator || !group) return nullptr;
  return creator->CreatePracticeCard(model->PracticeCardPrefab(), group->tr_practiceGroupParent.Get(), model->GetThumbnail(icon),
                                     titleKey, isComplete, color);
}

void Controller_LearningStepContents::CreatePracticeGroupCards() {
  Model_LearningStepContents* model = model_.Get();
  Page_LearningStepContents* page = page_.Get();
  if (!model || !page) return;
  // Checked up front, so a missing asset gives a log entry and no cards rather than groups without
  // their contents.
  if (!model->PracticeCardGroupPrefab() || !model->PracticeCardPrefab() || !model->practiceCardThumbnail) {
    engine::Log::Error("Step contents: the card templates or the icon atlas are missing; no cards are built.");
    return;
  }
  engine::Ref<Controller_LearningStepContents> self(this);
  LearningCoursePracticeCardCreatorFactory factory;
  std::unique_ptr<ICardCreator> groupCreator = factory.CreateCardCreator(ContentType::PRACTICE_GROUP);
  auto* groups = dynamic_cast<IPracticeGroupCardCreator*>(groupCreator.get());
  if (!groups) return;

  if (chapterVideo) {
    PracticeGroupCard* group = groups->CreatePracticeGroupCard(model->PracticeCardGroupPrefab(), page->Tr_cardGroup(), *chapterVideo);
    std::unique_ptr<ICardCreator> creator = factory.CreateCardCreator(chapterVideo->contentType);
    // The video has no completion record, so std::nullopt is passed instead of true or false.
    if (PracticeCard* card = CreatePracticeCard(dynamic_cast<IPracticeCardCreator*>(creator.get()), group, VIDEO_ICON, VIDEO_TITLE,
                                                std::nullopt, KIVOColor::danger_600()))
      card->OnClickCard = [self] {
        if (self) self->OpenTheory();
      };
  }

  // The position i ties a record to the asset practice at the same index; the tap handlers keep i
  // and look the asset up when tapped.
  for (size_t i = 0; i < practiceDataList.size(); ++i) {
    const PracticeData& practice = practiceDataList[i];
    PracticeGroupCard* group = groups->CreatePracticeGroupCard(model->PracticeCardGroupPrefab(), page->Tr_cardGroup(), practice);
    std::unique_ptr<ICardCreator> creator = factory.CreateCardCreator(practice.contentType);
    auto* cards = dynamic_cast<IPracticeCardCreator*>(creator.get());
    // Whether a circuit card appears depends on the server's circuitId, while the circuit opened
    // by a tap comes from the step asset.
    if (practice.circuitId) {
      if (PracticeCard* card = CreatePracticeCard(cards, group, CIRCUIT_ICON, CIRCUIT_TITLE, std::nullopt, KIVOColor::warning_600()))
        card->OnClickCard = [self, i] {
          if (self) self->OpenCircuit(i);
        };
    }
    for (size_t j = 0; j < practice.missions.size(); ++j) {
      const MissionData& mission = practice.missions[j];
      PracticeCard* card = CreatePracticeCard(cards, group, MISSION_ICON, MISSION_TITLE, mission.complete, KIVOColor::primary_700());
      if (!card) continue;
      // The records as they were when the card was built; a refresh does not change them.
      card->OnClickCard = [self, i, j, practice, mission] {
        if (self) self->OpenMission(i, j, practice, mission);
      };
      // The order matters, because SetCardsComplete counts missions from 0 across practices. With
      // 2 missions in the first practice and 3 in the second, the second practice's first mission
      // is card 2.
      missionCardList.emplace_back(card);
    }
  }
}

void Controller_LearningStepContents::OpenTheory() {
  UIManager::Instance()
      ->OpenPageAsync(FRAME_KEY::PAGE_THEORY, {step->theoryVideo, chapterVideo ? chapterVideo->id : chapterData.id})
      .Forget();
}

void Controller_LearningStepContents::OpenCircuit(size_t practiceIndex) {
  // The asset may have no practice at this index; the tap then does nothing, and no scene is
  // loaded.
  if (practiceIndex >= step->practices.size() || !step->practices[practiceIndex]) return;
  std::shared_ptr<Common::CircuitAssemble> circuit = step->practices[practiceIndex]->circuit;
  const int chapterId = chapterData.id;
  engine::Ref<Controller_LearningStepContents> self(this);
  KIVO::ResourceManager::Instance()
      ->LoadSceneAsync(CIRCUIT_SCENE,
                       [self, circuit, chapterId] {
                         // The page may be closed while the scene loads, and the lesson must not
                         // open over whatever screen came after it.
                         if (!IsOpen(self)) return;
                         UIManager::Instance()->OpenPageAsync(FRAME_KEY::PAGE_CIRCUIT_ASSEMBLE, {circuit, chapterId, true}).Forget();
                       })
      .Forget();
}

void Controller_LearningStepContents::OpenMission(size_t practiceIndex, size_t missionIndex, const PracticeData& practice,
                                                  const MissionData& mission) {
  // Checked before the scene changes: a mission the step asset has no simulation for opens nothing.
  const bool known = practiceIndex < step->practices.size() && step->practices[practiceIndex] &&
                     missionIndex < step->practices[practiceIndex]->codingSimulation.size() &&
                     step->practices[practiceIndex]->codingSimulation[missionIndex];
  if (!known) {
    engine::Log::Error("Step contents: practice " + std::to_string(practiceIndex) + " of step " + std::to_string(step->id) +
                       " has no coding simulation " + std::to_string(missionIndex) + ".");
    UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_load_failed"), KIVO::TOAST_CODE::ERROR);
    return;
  }
  std::shared_ptr<Common::CodingSimulation> simulation = step->practices[practiceIndex]->codingSimulation[missionIndex];
  // Copied and captured by value along with the simulation and the records, so the callback's
  // arguments do not depend on the controller's fields after the scene load.
  const Common::ChapterDTO chapter = chapterData;
  engine::Ref<Controller_LearningStepContents> self(this);
  KIVO::ResourceManager::Instance()
      ->LoadSceneAsync(CODING_SCENE,
                       [self, simulation, mission, chapter, practice] {
                         if (!IsOpen(self)) return;
                         UIManager::Instance()
                             ->OpenPageWithLoadingAsync(KIVO::Enum::LOADING_TYPE::TEK, FRAME_KEY::PAGE_CODING_MISSION,
                                                        {simulation, mission, chapter, practice, false})
                             .Forget();
                       })
      .Forget();
}

// Not awaited, so a second refresh can begin while the first is still waiting for its reply.
void Controller_LearningStepContents::OnRefresh() { SetCardsComplete().Forget(); }

engine::Task<> Controller_LearningStepContents::SetCardsComplete() {
  engine::Ref<Controller_LearningStepContents> self(this);
  engine::Ref<Model_LearningStepContents> model = model_;
  if (!model) co_return;
  // If the request fails, the model keeps its former list and the marks are set again from that.
  co_await model->LoadPracticeDatas(chapterData);
  if (!IsOpen(self) || !model) co_return;
  // This pass's own reply: an overlapping refresh may replace the model's list later.
  const std::vector<PracticeData> practices = model->practiceDataList;
  size_t k = 0;
  for (const PracticeData& practice : practices)
    for (const MissionData& mission : practice.missions) {
      // A refresh adds no cards, so a mission beyond the last card ends the pass, and the marks
      // set before it stay. If the server lists fewer missions, the leftover cards keep their
      // marks.
      if (k >= missionCardList.size()) {
        engine::Log::Error("Step contents: the server lists more missions than there are mission cards (" +
                           std::to_string(missionCardList.size()) + ").");
        co_return;
      }
      // An entry whose card is gone is skipped, but k still advances so that the following
      // missions keep their own cards.
      if (auto* card = dynamic_cast<PracticeCard*>(missionCardList[k].Get())) card->SetIsComplete(mission.complete);
      ++k;
    }
}

void Controller_LearningStepContents::OnClickBack() { UIManager::Instance()->CloseFrame(true); }

void Controller_LearningStepContents::OnClickPurchase() {
  engine::Application::OpenURL(Page_LearningStepContents::KitShopUrl());
  KIVO::AnalyticsManager::Instance()->SendEventLog(PURCHASE_EVENT, {KIVO::AnalyticsManager::Parameter("pageName", "learning"),
                                                                    KIVO::AnalyticsManager::Parameter("kitId", 1),
                                                                    KIVO::AnalyticsManager::Parameter("form", "button")});
}

}  // namespace LearningCourse
