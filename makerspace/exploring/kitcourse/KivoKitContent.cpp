/*
 * Shows one kit course as groups of cards, one group per practice, and opens a circuit or coding
 * page from a card. The course asset and chapter list arrive as opening arguments; the controller
 * then has the model load the icons, the card templates and the practices, in that order, before
 * it builds the cards. Server records and the kit step's practices are matched by position, and
 * the mission cards lie in one flat list that a refresh walks in the same order. Much of the work
 * crosses awaits or scene loads, so Refs are tested again afterwards.
 */
#include "makerspace/exploring/kitcourse/KivoKitContent.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "app/cloud/AnalyticsManager.h"
#include "app/framework/FrameKey.h"
#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/ui/palette/KIVOColor.h"
#include "app/user/UserManager.h"
#include "app/util/BindClick.h"
#include "app/util/UtilMethod.h"
#include "course/data/LearningCourseApiRequest.h"
#include "platform/core/device/Application.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/tasks/TaskErrors.h"

namespace KIVO {

using LearningCourse::IPracticeCardCreator;
using LearningCourse::IPracticeGroupCardCreator;
using LearningCourse::PracticeCard;
using LearningCourse::PracticeGroupCard;
using LearningCourse::Common::ChapterDTO;
using LearningCourse::Common::ContentType;
using LearningCourse::Common::MissionData;
using LearningCourse::Common::PracticeData;

namespace {

// The icon names are looked up in the atlas by GetThumbnail; the titles are localisation keys
// handed to the card creator.
constexpr const char* CIRCUIT_ICON = "icon_circuit";
constexpr const char* CIRCUIT_TITLE = "text_3d_circuit";
constexpr const char* MISSION_ICON = "icon_blockEditor";
constexpr const char* MISSION_TITLE = "text_codingMission_title";

void ShowLoadFailed() { UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_load_failed"), TOAST_CODE::ERROR); }

// Whether the page is still on the screen stack: a closed page may outlive its close for a frame.
bool IsOpen(const engine::Ref<Controller_KivoKitContent>& self) { return self && UIManager::Instance()->IsPageOpen(self->GetFrame()); }

}  // namespace

// ---- page ----

void Page_KivoKitContent::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("tr_cardGroup", tr_cardGroup);
  v.Field("txt_title", txt_title);
  v.Field("btn_back", btn_back);
  v.Field("btn_purchase", btn_purchase);
}

void Page_KivoKitContent::Initialize() {
  BindClick(btn_back.Get(), this, &Page_KivoKitContent::OnClickBack);
  // A template without a purchase button is accepted and simply gets no listener.
  if (btn_purchase) {
    engine::Ref<Page_KivoKitContent> self(this);
    btn_purchase->onClick.AddListener([self] {
      // OnClickPurchase is empty until the controller's Initialize sets it, and calling an empty
      // std::function throws. The word "button" ends up as the event's form parameter.
      if (self && self->OnClickPurchase) self->OnClickPurchase("button");
    });
  }
}

// Takes a localisation key, not finished text.
void Page_KivoKitContent::SetTextTitle(const std::string& key) {
  if (txt_title) txt_title->text = UtilMethod::GetLocalizedText(key);
}

// ---- model ----

engine::Task<> Model_KivoKitContent::LoadStepCardThumbnail() {
  // Taken before the first await: the coroutine itself holds only a raw this, which would dangle
  // if the model were destroyed during the load.
  engine::Ref<Model_KivoKitContent> self(this);
  auto load = ResourceManager::Instance()->LoadAssetAsync<engine::SpriteAtlas>(ICON_ATLAS_ADDRESS, true);
  std::shared_ptr<engine::SpriteAtlas> atlas = co_await load;
  if (self) self->practiceCardThumbnail = std::move(atlas);
}

engine::Task<> Model_KivoKitContent::LoadPracticeCardTemplate() {
  engine::Ref<Model_KivoKitContent> self(this);
  auto group = ResourceManager::Instance()->LoadAssetAsync<engine::Template>(GROUP_CARD_ADDRESS, true);
  std::shared_ptr<engine::Template> groupCard = co_await group;
  // The model may have gone during the first load; stopping here also saves the second one.
  if (!self) co_return;
  self->practiceCardGroupTemplate = std::move(groupCard);
  auto practice = ResourceManager::Instance()->LoadAssetAsync<engine::Template>(PRACTICE_CARD_ADDRESS, true);
  std::shared_ptr<engine::Template> practiceCard = co_await practice;
  if (self) self->practiceCardTemplate = std::move(practiceCard);
}

// Fetches the practices behind the chapter's practice link and replaces practiceDatas on success
// only. Request errors end here in a log line and a toast, so a caller has to look at
// practiceDatas instead of waiting for an exception. The chapter is passed by value because it is
// read inside a coroutine that may outlast the caller's copy.
engine::Task<> Model_KivoKitContent::LoadPracticeDatas(ChapterDTO chapter) {
  engine::Ref<Model_KivoKitContent> self(this);
  LearningCourse::Common::LearningCourseApiRequest api;
  std::string href;
  bool found = false;
  for (const LearningCourse::Common::ApiLinker& link : chapter.links)
    if (link.contentType == ContentType::PRACTICE) {
      // The first practice link wins; later ones are ignored.
      href = link.urlPath;
      found = true;
      break;
    }
  // A chapter without such a link is not reported here. practiceDatas keeps its value, and if that
  // is still unset, CreatePracticeCards fails the opening.
  if (!found) co_return;
  // A missing list and an exception both write their reason here, so one log line and one toast
  // serve the two cases.
  std::string failure;
  try {
    // A guest's practices are stored locally before they are read, once for each href.
    if (UserManager::Instance()->CurrentUser().IsAnonymous() && !api.IsLocalPracticeDataInitialized(href))
      co_await api.CreateNewLocalPracticeData(href);
    std::optional<std::vector<PracticeData>> list = co_await api.GetPracticeContents(href);
    if (!list) failure = "no records";
    else if (self) self->practiceDatas = std::move(list);
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (failure.empty()) co_return;
  engine::Log::Error("Kit course: the practices of " + href + " did not load: " + failure);
  ShowLoadFailed();
}

std::shared_ptr<engine::Sprite> Model_KivoKitContent::GetThumbnail(const std::string& key) const {
  // Null until LoadStepCardThumbnail has stored the atlas, which is why that load runs before any
  // card is made.
  return practiceCardThumbnail ? practiceCardThumbnail->GetSprite(key) : nullptr;
}

// ---- controller ----

void Controller_KivoKitContent::SetFrame(Frame* frame) {
  // A frame of another type leaves the Ref empty, and the methods that use the page test for that.
  page_KivoKitContent = engine::Ref<Page_KivoKitContent>(dynamic_cast<Page_KivoKitContent*>(frame));
}

void Controller_KivoKitContent::SetModel(Model* model) {
  model_KivoKitContent = engine::Ref<Model_KivoKitContent>(dynamic_cast<Model_KivoKitContent*>(model));
}

void Controller_KivoKitContent::Initialize() {
  Page_KivoKitContent* page = page_KivoKitContent.Get();
  if (!page) return;
  engine::Ref<Controller_KivoKitContent> self(this);
  // The page keeps these callbacks, so they hold a Ref and do nothing once the controller is gone.
  page->OnClickBack = [self] {
    if (self) self->OnClickBack();
  };
  page->OnClickPurchase = [self](const std::string& form) {
    if (self) self->OnClickPurchase(form);
  };
}

void Controller_KivoKitContent::SetTitle() {
  if (Page_KivoKitContent* page = page_KivoKitContent.Get()) page->SetTextTitle(learningStep ? learningStep->name : std::string());
}

void Controller_KivoKitContent::OnOpen(const engine::Args& args) {
  // An earlier opening's cards go first: the refresh addresses missionCardList from its start.
  ClearCards();
  learningCourse = args.Get<std::shared_ptr<LearningCourse::Common::LearningCourse>>(0).value_or(nullptr);
  learningStep = nullptr;
  // Only the course's first step is used. If it is not a KivoKitStep the cast gives null, and
  // LoadDatas then fails the opening.
  if (learningCourse && !learningCourse->learningCourseSteps.empty())
    learningStep = std::dynamic_pointer_cast<LearningCourse::Common::KivoKitStep>(learningCourse->learningCourseSteps.front());
  chapters = args.Get<std::vector<ChapterDTO>>(1).value_or(std::vector<ChapterDTO>{});
  // Asked separately because chapters looks the same for a missing list and an empty one; each
  // fails with its own message.
  const bool hasChapters = args.Get<std::vector<ChapterDTO>>(1).has_value();
  SetTitle();
  // A missing list becomes a task that throws, so it fails through OpenLoading like the other load
  // errors. The co_return after the throw is never reached but makes the lambda a coroutine;
  // without it the exception would leave OnOpen itself.
  engine::Task<> loading = hasChapters ? LoadDatas() : []() -> engine::Task<> {
    throw std::runtime_error("The kit course was opened without a chapter list.");
    co_return;
  }();
  // The event is sent from the success callback, hence only after the cards have been built.
  UIManager::Instance()->OpenLoading(
      std::move(loading),
      [] { AnalyticsManager::Instance()->SendEventLog(VIEWED_EVENT, {AnalyticsManager::Parameter("kitId", KIT_ID)}); }, nullptr);
}

engine::Task<> Controller_KivoKitContent::LoadDatas() {
  engine::Ref<Controller_KivoKitContent> self(this);
  engine::Ref<Model_KivoKitContent> model = model_KivoKitContent;
  if (!model) throw std::runtime_error("The kit course has no model.");
  if (!learningStep) throw std::runtime_error("The kit course was opened without a kit step.");
  if (chapters.empty()) throw std::runtime_error("The kit course's chapter list is empty.");
  // A copy, so the coroutine does not depend on the chapters member, which another opening
  // replaces.
  const ChapterDTO chapter = chapters.front();
  co_await model->LoadStepCardThumbnail();
  // Throws rather than returns: a normal return would count as a completed load and run the
  // success callback.
  if (!self) throw engine::Cancelled("The kit course has closed.");
  co_await model->LoadPracticeCardTemplate();
  if (!self) throw engine::Cancelled("The kit course has closed.");
  co_await model->LoadPracticeDatas(chapter);
  if (!self) throw engine::Cancelled("The kit course has closed.");
  // Last, because the cards need the atlas, both templates and the practices.
  self->CreatePracticeCards();
}

void Controller_KivoKitContent::CreatePracticeCards() {
  Model_KivoKitContent* model = model_KivoKitContent.Get();
  Page_KivoKitContent* page = page_KivoKitContent.Get();
  if (!model || !page) throw std::runtime_error("The kit course has no model or page.");
  // Reached when the practice request failed or the chapter had no practice link, and no earlier
  // load had filled the list.
  if (!model->practiceDatas) throw std::runtime_error("The kit course has no practice data.");
  // Copied so that the titles can be filled in below without changing the model's list.
  practices = *model->practiceDatas;
  // Positions in the server's list index the step's practices, so the server may send fewer but
  // not more. With 2 sent and 3 in the step, the first two are shown; with 3 sent and 2 in the
  // step, the opening fails.
  if (practices.size() > learningStep->practices.size())
    throw std::runtime_error("The server lists " + std::to_string(practices.size()) + " practices, the kit step " +
                             std::to_string(learningStep->practices.size()) + ".");
  if (!model->practiceCardGroupTemplate || !model->practiceCardTemplate)
    throw std::runtime_error("The kit course's card templates did not load.");
  // The server sends no titles; the step asset's, by position, are localisation keys.
  for (size_t i = 0; i < practices.size(); ++i)
    practices[i].title = learningStep->practices[i] ? learningStep->practices[i]->title : std::string();

  LearningCourse::LearningCoursePracticeCardCreatorFactory factory;
  std::unique_ptr<LearningCourse::ICardCreator> groupCreator = factory.CreateCardCreator(ContentType::PRACTICE_GROUP);
  auto* groups = dynamic_cast<IPracticeGroupCardCreator*>(groupCreator.get());
  if (!groups) throw std::runtime_error("No group card creator.");
  // Builds in server order, practice by practice. CheckCodingLectureComplete relies on that order
  // to find a mission's card again.
  for (size_t i = 0; i < practices.size(); ++i) {
    PracticeGroupCard* group = groups->CreatePracticeGroupCard(model->practiceCardGroupTemplate, page->tr_CardGroup(), practices[i]);
    // The group creator is shared, but the cards inside follow each practice's own content type. A
    // creator that makes no practice cards turns null in the cast below, and CreateCard then
    // returns null.
    std::unique_ptr<LearningCourse::ICardCreator> creator = factory.CreateCardCreator(practices[i].contentType);
    if (!group) continue;
    CreateCards(i, dynamic_cast<IPracticeCardCreator*>(creator.get()), group->tr_practiceGroupParent.Get());
  }
}

// Puts the circuit card, if the practice has one, ahead of its mission cards. The circuit card
// shows no completion state and stays out of missionCardList, so it does not shift the positions a
// refresh counts.
void Controller_KivoKitContent::CreateCards(size_t i, IPracticeCardCreator* creator, engine::Transform* parent) {
  engine::Ref<Controller_KivoKitContent> self(this);
  const PracticeData& practice = practices[i];
  if (practice.circuitId)
    CreateCard(creator, parent, CIRCUIT_ICON, CIRCUIT_TITLE, std::nullopt, KIVOColor::warning_600(), [self, i] {
      if (self) self->OpenCircuit(i);
    });
  for (size_t j = 0; j < practice.missions.size(); ++j) {
    const MissionData mission = practice.missions[j];
    // The callback captures copies of practice and mission, although practice is a reference here,
    // so a later click does not depend on the practices member staying unchanged.
    PracticeCard* card = CreateCard(creator, parent, MISSION_ICON, MISSION_TITLE, mission.complete, KIVOColor::primary_700(),
                                    [self, i, j, practice, mission] {
                                      if (self) self->OpenMission(i, j, practice, mission);
                                    });
    if (card) missionCardList.emplace_back(card);
  }
}

PracticeCard* Controller_KivoKitContent::CreateCard(IPracticeCardCreator* creator, engine::Transform* parent, const char* icon,
                                                    const char* titleKey, std::optional<bool> isComplete, engine::Color color,
                                                    std::function<void()> onClick) {
  Model_KivoKitContent* model = model_KivoKitContent.Get();
  // Without a suitable creator or a model no card is made; the caller checks for null before it
  // lists the card.
  if (!creator || !model) return nullptr;
  PracticeCard* card = creator->CreatePracticeCard(model->practiceCardTemplate, parent, model->GetThumbnail(icon), titleKey,
                                                   isComplete, color);
  if (card) card->OnClickCard = std::move(onClick);
  return card;
}

void Controller_KivoKitContent::ClearCards() {
  // Cleared before the page is checked, so the old entries go even when there is no card parent.
  missionCardList.clear();
  Page_KivoKitContent* page = page_KivoKitContent.Get();
  if (!page || !page->tr_CardGroup()) return;
  engine::Transform* parent = page->tr_CardGroup();
  // Counts down so that removing a child cannot shift the ones still to be visited. Only children
  // with a PracticeGroupCard are destroyed; anything else under the parent stays.
  for (int i = parent->childCount() - 1; i >= 0; --i)
    if (parent->GetChild(i)->gameObject()->GetComponent<PracticeGroupCard>())
      engine::GameObject::Destroy(parent->GetChild(i)->gameObject());
}

void Controller_KivoKitContent::OpenCircuit(size_t i) {
  // Checked before the scene changes: a lesson the step asset lacks opens nothing.
  if (!learningStep || i >= learningStep->practices.size() || !learningStep->practices[i] || !learningStep->practices[i]->circuit) {
    engine::Log::Error("Kit course: practice " + std::to_string(i) + " of the kit step has no circuit lesson.");
    ShowLoadFailed();
    return;
  }
  // The callback shares ownership of the lesson, so it survives the scene load even if the course
  // is replaced meanwhile.
  std::shared_ptr<LearningCourse::Common::CircuitAssemble> circuit = learningStep->practices[i]->circuit;
  const int chapterId = chapters.empty() ? 0 : chapters.front().id;
  engine::Ref<Controller_KivoKitContent> self(this);
  ResourceManager::Instance()
      ->LoadSceneAsync(CIRCUIT_SCENE,
                       [self, circuit, chapterId] {
                         // The learner may have gone back while the scene loaded; the circuit page
                         // must not open then.
                         if (!IsOpen(self)) return;
                         UIManager::Instance()->OpenPageAsync(FRAME_KEY::PAGE_CIRCUIT_ASSEMBLE, {circuit, chapterId, true}).Forget();
                       })
      .Forget();
}

void Controller_KivoKitContent::OpenMission(size_t i, size_t j, const PracticeData& practice, const MissionData& mission) {
  // The order of the tests matters: each one guards the pointer or index used by the next. As with
  // the circuit, this happens before the scene load, so a missing simulation leaves the learner on
  // this page.
  const bool known = learningStep && i < learningStep->practices.size() && learningStep->practices[i] &&
                     j < learningStep->practices[i]->codingSimulation.size() && learningStep->practices[i]->codingSimulation[j];
  if (!known) {
    engine::Log::Error("Kit course: practice " + std::to_string(i) + " of the kit step has no coding simulation " +
                       std::to_string(j) + ".");
    ShowLoadFailed();
    return;
  }
  std::shared_ptr<LearningCourse::Common::CodingSimulation> simulation = learningStep->practices[i]->codingSimulation[j];
  const ChapterDTO chapter = chapters.front();
  engine::Ref<Controller_KivoKitContent> self(this);
  ResourceManager::Instance()
      ->LoadSceneAsync(CODING_SCENE,
                       [self, simulation, mission, chapter, practice] {
                         // Same check as for the circuit: a course page closed during the scene
                         // load opens nothing.
                         if (!IsOpen(self)) return;
                         UIManager::Instance()
                             ->OpenPageWithLoadingAsync(Enum::LOADING_TYPE::TEK, FRAME_KEY::PAGE_CODING_MISSION,
                                                        {simulation, mission, chapter, practice, true})
                             .Forget();
                       })
      .Forget();
}

void Controller_KivoKitContent::OnClickPurchase(const std::string& form) {
  engine::Application::OpenURL(learningStep ? learningStep->purchaseLink : std::string());
  // The form value is passed through unchanged; this page's own button sends "button".
  AnalyticsManager::Instance()->SendEventLog(PURCHASE_EVENT, {AnalyticsManager::Parameter("pageName", "exploring"),
                                                              AnalyticsManager::Parameter("kitId", KIT_ID),
                                                              AnalyticsManager::Parameter("form", form)});
}

void Controller_KivoKitContent::OnClickBack() { UIManager::Instance()->CloseFrame(false); }

// Updates the title and the completion marks of the existing cards; no card is rebuilt.
void Controller_KivoKitContent::OnRefresh() {
  SetTitle();
  CheckCodingLectureComplete().Forget();
}

engine::Task<> Controller_KivoKitContent::CheckCodingLectureComplete() {
  engine::Ref<Controller_KivoKitContent> self(this);
  engine::Ref<Model_KivoKitContent> model = model_KivoKitContent;
  if (!model || chapters.empty()) co_return;
  co_await model->LoadPracticeDatas(chapters.front());
  // Tested after the await, since the page may have closed meanwhile. If the reload failed, an
  // earlier list is still there and the old marks are simply set again.
  if (!IsOpen(self) || !model || !model->practiceDatas) co_return;
  // This pass's own reply: an overlapping refresh may replace the model's list later.
  const std::vector<PracticeData> fresh = *model->practiceDatas;
  // Number of missions in the practices already handled. With practices of 2 and 3 missions, the
  // second starts at offset 2, so its mission j = 1 belongs to card 3.
  size_t offset = 0;
  for (const PracticeData& practice : fresh) {
    for (size_t j = 0; j < practice.missions.size(); ++j) {
      const size_t k = offset + j;
      // More missions than cards ends the pass with a log line; the cards before k keep the marks
      // just set. This also covers a refresh that comes before any card exists.
      if (k >= self->missionCardList.size()) {
        engine::Log::Error("Kit course: the server lists more missions than there are mission cards (" +
                           std::to_string(self->missionCardList.size()) + ").");
        co_return;
      }
      // The cast gives null for an entry that has no PracticeCard behind it, and that entry is
      // skipped.
      if (auto* card = dynamic_cast<PracticeCard*>(self->missionCardList[k].Get())) card->SetIsComplete(practice.missions[j].complete);
    }
    offset += practice.missions.size();
  }
}

}  // namespace KIVO
