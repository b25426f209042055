/*
 * Shows one match of a competition and starts a play of it. The controller loads progress and
 * record through the model, then FillPage sets the cards and draws the next map number. A play
 * adds that number to the stored list and opens the simulation with it. FillPage has to run first,
 * because OnClickPlay returns until filled and canDraw are set. Page, model and controller can go
 * away during a wait, so they are held as Refs and tested before use.
 */
#include "competition/match/VoltiadMatchPage.h"

#include <exception>

#include "app/common/Enum.h"
#include "app/framework/UIManager.h"
#include "app/popups/PopupCommon.h"
#include "app/ui/palette/KIVOColor.h"
#include "app/util/BindClick.h"
#include "app/util/UtilMethod.h"
#include "competition/hub/VoltiadMatchCard.h"
#include "platform/core/log/Log.h"
#include "platform/core/tasks/Combinators.h"

namespace Voltiad {
namespace {

using KIVO::FRAME_KEY;
using KIVO::TOAST_CODE;
using KIVO::UIManager;
using KIVO::UtilMethod;
using LOADING_TYPE = KIVO::Enum::LOADING_TYPE;

constexpr int DEFAULT_CHANCES = 3;
constexpr int TRAINING_ICON = 1;
constexpr int MATCH_ICON = 0;
constexpr size_t SURVEY_EVERY = 4;  // training runs of a competition between two survey offers

std::string Localized(const char* key) { return UtilMethod::GetLocalizedText(key); }

}  // namespace

// A finished match has no try left whatever the counts say. Chances of 0 or less fall back to
// three: with 2 attempts one try is left, with 3 none.
bool NoTryLeft(const VoltiadMatchData& match, const VoltiadMatchProgress& progress) {
  if (match.status == Common::STATUS_DONE) return true;
  const int granted = progress.chances > 0 ? progress.chances : DEFAULT_CHANCES;
  return progress.attempts >= granted;
}

// ---- card ----

void MatchCard::Awake() { KIVO::BindClick(btn_card.Get(), this, &MatchCard::OnClickCard); }

void MatchCard::SetCardStatus(bool isComplete) {
  if (gmo_completeIcon) gmo_completeIcon->SetActive(isComplete);
  if (gmo_incompleteIcon) gmo_incompleteIcon->SetActive(!isComplete);
}

// Shows the icon at iconId and hides the others; an id outside the group, such as -1, hides them
// all.
void MatchCard::SetIcon(int iconId) {
  for (size_t i = 0; i < iconGroup.size(); ++i)
    if (engine::GameObject* icon = iconGroup[i].Get()) icon->SetActive(static_cast<int>(i) == iconId);
}

void MatchCard::SetCardAttempts(int chances, int attempts) {
  // Only -1 turns the display off. 0 keeps it on, in line with NoTryLeft, which grants the default
  // number of tries then.
  if (lifeContainer) lifeContainer->SetLifeContainerIsActive(chances != -1, attempts);
}

void MatchCard::Fields(engine::FieldVisitor& v) {
  v.Field("btn_card", btn_card);
  v.Field("gmo_completeIcon", gmo_completeIcon);
  v.Field("gmo_incompleteIcon", gmo_incompleteIcon);
  v.Field("iconGroup", iconGroup);
  v.Field("lifeContainer", lifeContainer);
}

// ---- page ----

void Page_VoltiadMatch::Initialize() { KIVO::BindClick(btn_back.Get(), this, &Page_VoltiadMatch::OnClickBack); }

void Page_VoltiadMatch::SetTitle(const std::string& key) {
  if (txt_title) txt_title->text = UtilMethod::GetLocalizedText(key);
}

void Page_VoltiadMatch::SetContentCards(const std::string& type, bool done, const VoltiadMatchProgress& progress) {
  if (playCard) playCard->SetCardAttempts(progress.chances, progress.attempts);
  // Training returns before done is used, so its play card stays open however many runs were made,
  // and the title keeps its colour.
  if (type == Common::TYPE_TRAINING) {
    if (certificationCard) certificationCard->gameObject()->SetActive(false);
    if (playCard) {
      playCard->SetCardStatus(false);
      playCard->SetIcon(TRAINING_ICON);
    }
    return;
  }
  if (playCard) {
    playCard->SetCardStatus(done);
    playCard->SetIcon(MATCH_ICON);
  }
  if (txt_cardTitle) txt_cardTitle->color = done ? KIVO::KIVOColor::gray_200() : KIVO::KIVOColor::gray_800();
}

void Page_VoltiadMatch::SetCertificationCard(bool hasRecord) {
  if (certificationCard) certificationCard->SetCardStatus(hasRecord);
}

void Page_VoltiadMatch::Fields(engine::FieldVisitor& v) {
  // Without this call the fields of the base class would not be visited.
  Frame::Fields(v);
  v.Field("playCard", playCard);
  v.Field("rankingCard", rankingCard);
  v.Field("certificationCard", certificationCard);
  v.Field("txt_title", txt_title);
  v.Field("txt_cardTitle", txt_cardTitle);
  v.Field("btn_back", btn_back);
}

// ---- controller ----

void Controller_VoltiadMatch::Initialize() {
  Page_VoltiadMatch* page = page_.Get();
  if (!page) return;
  // The handlers hold a Ref instead of this and test it on each click, so a click that arrives
  // after the controller is gone does nothing.
  engine::Ref<Controller_VoltiadMatch> self(this);
  auto call = [self](void (Controller_VoltiadMatch::*action)()) {
    return [self, action] {
      if (self) (self.Get()->*action)();
    };
  };
  if (page->playCard) page->playCard->OnClickCard = call(&Controller_VoltiadMatch::OnClickPlay);
  if (page->rankingCard) page->rankingCard->OnClickCard = call(&Controller_VoltiadMatch::OnClickRanking);
  if (page->certificationCard) page->certificationCard->OnClickCard = call(&Controller_VoltiadMatch::OnClickCertification);
  page->OnClickBack = call(&Controller_VoltiadMatch::OnClickBack);
}

void Controller_VoltiadMatch::OnOpen(const engine::Args& objects) {
  // The arguments are read by position: match data, match content, competition id. A missing one
  // becomes empty data, null or -1.
  recordData = ArgOf<VoltiadMatchData>(objects, 0).value_or(VoltiadMatchData{});
  match = objects.Get<std::shared_ptr<Common::VoltiadMatch>>(1).value_or(nullptr);
  competitionId = objects.Get<int>(2).value_or(-1);
  CheckData(false).Forget();
}

void Controller_VoltiadMatch::OnRefresh() {
  if (recordData.type == Common::TYPE_TRAINING) return;
  CheckData(true).Forget();
}

// Opening hands the load to the loading screen and fills the page from its callback. A refresh
// loads without that screen, and if it fails the page keeps its earlier content and the error is
// only logged.
engine::Task<> Controller_VoltiadMatch::CheckData(bool isRefresh) {
  engine::Ref<Controller_VoltiadMatch> self(this);
  if (!isRefresh) {
    UIManager::Instance()->OpenLoading(LoadData(), [self] {
      if (self) self->FillPage();
    }, nullptr);
    co_return;
  }
  try {
    engine::Task<> loading = LoadData();
    co_await loading;
  } catch (const std::exception& e) {
    engine::Log::Exception(e, "The match page was not refreshed");
    co_return;
  }
  // The controller may have gone during the wait, so the Ref is tested before a member is touched.
  if (self) self->FillPage();
}

engine::Task<> Controller_VoltiadMatch::LoadData() {
  engine::Ref<Controller_VoltiadMatch> self(this);
  engine::Ref<Model_VoltiadMatch> model = model_;
  if (!model) co_return;
  // Copied before the first wait, so both requests ask for the same match even if OnOpen replaces
  // recordData in between.
  const int matchId = recordData.matchId;
  // The time limit covers the progress load alone; the record load below waits without one.
  engine::Task<> progress = engine::Timeout(model->LoadMatchProgress(matchId), PROGRESS_TIMEOUT_MS);
  co_await progress;
  if (!self || !model) co_return;
  engine::Task<bool> record = model->GetMatchRecord(matchId);
  // Kept in a local first, because hasRecord belongs to the controller, which may no longer exist
  // when the wait ends.
  bool found = co_await record;
  if (self) hasRecord = found;
}

// Loads the stored numbers anew on each call and keeps them in techRandomByLevel, which
// OnClickPlay and OpenPlay use later. Returns null when the competition has no lists, and FillPage
// then leaves canDraw false.
std::vector<int>* Controller_VoltiadMatch::GetMatchRandomGeneratedNumbersList() {
  techRandomByLevel = std::make_shared<VoltiadRandomNumberByLevel>(VoltiadRandomNumberByLevel::Load());
  VoltiadRandomNumberByMatch* lists = techRandomByLevel->GetMatchRandomNumberList(competitionId);
  return lists ? &lists->GetNumberList(recordData.type) : nullptr;
}

// A missing match counts as zero maps, so the callers' tests against the count also keep them from
// reading a null match.
int Controller_VoltiadMatch::MapCount() const { return match ? static_cast<int>(match->TaskGroups.size()) : 0; }

void Controller_VoltiadMatch::FillPage() {
  Page_VoltiadMatch* page = page_.Get();
  Model_VoltiadMatch* model = model_.Get();
  if (!page || !model) return;
  page->SetTitle(MatchTitleKey(recordData.type));
  const bool done = NoTryLeft(recordData, model->progressData);
  page->SetContentCards(recordData.type, done, model->progressData);
  page->SetCertificationCard(hasRecord);
  std::vector<int>* played = GetMatchRandomGeneratedNumbersList();
  canDraw = played != nullptr;
  if (played) {
    // Training always plays its first map: the draw there only counts runs, over the five numbers.
    const bool training = recordData.type == Common::TYPE_TRAINING;
    // The upper limit is at least 1, so the draw has a number to choose from even without maps.
    // OnClickPlay then stops such a match by testing the number against MapCount.
    randomMapNumber = GetRandomNumber(*played, training ? 5 : std::max(MapCount(), 1));
  }
  // Set even when no number could be drawn; canDraw tells that case apart.
  filled = true;
}

// Both callers add the map number to the list first. The lists travel as a shared_ptr, so the
// simulation page receives the same object with this play already in it.
void Controller_VoltiadMatch::OpenPlay(std::shared_ptr<Common::VoltiadTaskGroup> map, bool surveyFlag) {
  Model_VoltiadMatch* model = model_.Get();
  UIManager::Instance()
      ->OpenPageWithLoadingAsync(LOADING_TYPE::NILO, FRAME_KEY::PAGE_VOLTIAD_SIMULATION,
                                 {recordData, std::move(map), techRandomByLevel, surveyFlag,
                                  model ? model->progressData : VoltiadMatchProgress{}})
      .Forget();
}

// Training starts at once. Other matches must have a try left and a map for the drawn number; then
// a popup asks, and the play starts only through OnClickOk.
void Controller_VoltiadMatch::OnClickPlay() {
  Model_VoltiadMatch* model = model_.Get();
  if (!filled || !canDraw || !model || !techRandomByLevel) return;
  VoltiadRandomNumberByMatch* lists = techRandomByLevel->GetMatchRandomNumberList(competitionId);
  if (!lists) return;
  if (recordData.type == Common::TYPE_TRAINING) {
    if (MapCount() == 0) {
      engine::Log::Error("The training match has no map to play");
      UtilMethod::ShowToast(Localized("message_load_failed"), TOAST_CODE::ERROR);
      return;
    }
    std::vector<int>& runs = lists->training;
    runs.push_back(randomMapNumber);
    // The run is added before the count is tested, so the survey flag is true on runs 4, 8, 12 and
    // so on.
    OpenPlay(match->TaskGroups[0], runs.size() % SURVEY_EVERY == 0);
    return;
  }
  if (NoTryLeft(recordData, model->progressData)) {
    UtilMethod::ShowToast(Localized("text_voltiad_match_done"), TOAST_CODE::INFO);
    return;
  }
  if (randomMapNumber >= MapCount()) {
    engine::Log::Error("The match has no map " + std::to_string(randomMapNumber) + " to play");
    UtilMethod::ShowToast(Localized("message_load_failed"), TOAST_CODE::ERROR);
    return;
  }
  engine::Ref<Controller_VoltiadMatch> self(this);
  KIVO::Popups::Action join = [self] {
    if (self) self->OnClickOk();
  };
  UIManager::Instance()
      ->OpenPopupAsync(FRAME_KEY::POPUP_TWO_BTN_DEFAULT,
                       {Localized("text_voltiad_match_guide_title"), Localized("text_voltiad_match_guide_description"),
                        Localized("button_cancel"), Localized("text_voltiad_join_match"), nullptr, join,
                        KIVO::Enum::POPUP_NILOTEK_IMAGE_TYPE::NONE})
      .Forget();
}

void Controller_VoltiadMatch::OnClickOk() {
  Model_VoltiadMatch* model = model_.Get();
  // The popup leaves time for a refresh, which may load new lists and draw another number, so
  // these are tested again.
  if (!model || !techRandomByLevel || randomMapNumber >= MapCount()) return;
  VoltiadRandomNumberByMatch* lists = techRandomByLevel->GetMatchRandomNumberList(competitionId);
  if (!lists) return;
  const bool isFirst = model->isFirst;
  // The number is stored on joining, not when it is drawn, so cancelling the popup leaves the list
  // unchanged.
  lists->GetNumberList(recordData.type).push_back(randomMapNumber);
  // isFirst takes the place of the survey flag that training works out from its number of runs.
  OpenPlay(match->TaskGroups[static_cast<size_t>(randomMapNumber)], isFirst);
}

void Controller_VoltiadMatch::OnClickRanking() {
  UIManager::Instance()
      ->OpenPageWithLoadingAsync(LOADING_TYPE::TEK, FRAME_KEY::PAGE_VOLTIAD_RANKING_BOARD, {recordData})
      .Forget();
}

void Controller_VoltiadMatch::OnClickCertification() {
  if (hasRecord) {
    UIManager::Instance()
        ->OpenPageWithLoadingAsync(LOADING_TYPE::TEK, FRAME_KEY::PAGE_VOLTIAD_CERTIFICATE, {recordData})
        .Forget();
    return;
  }
  Model_VoltiadMatch* model = model_.Get();
  // Without a record the message depends on whether a try is left; a missing model counts as not
  // over.
  const bool over = model && NoTryLeft(recordData, model->progressData);
  UtilMethod::ShowToast(Localized(over ? "text_voltiad_match_failure_certificate" : "text_voltiad_match_notice_certificate"),
                        TOAST_CODE::INFO);
}

void Controller_VoltiadMatch::OnClickBack() {
  UIManager::Instance()->CloseFrame(true);
  UIManager::Instance()->CloseAllPopups();
}

}  // namespace Voltiad
