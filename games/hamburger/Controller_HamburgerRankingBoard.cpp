/*
 * Fills the ranking page in steps that wait for loads. OnOpen empties model and page and starts
 * both loads; LoadAndCreatRecord waits for them and passes on to CreateRecords, which gets the row
 * template, adds one row per shown record through CreateRecord and then fills the learner's own
 * row. The controller can be destroyed during a wait, so the steps hold a Ref to it and test it
 * before they go on. The opening_ count tells a load of an earlier opening from the present one.
 */
#include "games/hamburger/Controller_HamburgerRankingBoard.h"

#include <algorithm>

#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/user/UserManager.h"
#include "app/util/UtilMethod.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/text/TextFormat.h"
#include "platform/core/tasks/Waits.h"
#include "platform/templates/Instantiate.h"

namespace KIVO {
namespace {

// A float's default text: whole numbers without decimals.
std::string ScoreText(float score) { return engine::text::General(static_cast<double>(score), 7); }

}  // namespace

void Controller_HamburgerRankingBoard::Initialize() {
  Page_HamburgerRankingBoard* page = page_HamburgerRankingBoard();
  if (!page) return;
  auto close = [] { UIManager::Instance()->CloseFrame(false); };
  page->OnClickBack = close;
  page->OnClickAndroidBackButton = close;
}

void Controller_HamburgerRankingBoard::OnOpen(const engine::Args&) {
  Page_HamburgerRankingBoard* page = page_HamburgerRankingBoard();
  Model_HamburgerRankingBoard* model = model_HamburgerRankingBoard();
  if (!page || !model) return;
  // Must come before LoadAndCreatRecord, which copies the count. A load still waiting from an
  // earlier opening then finds a different number and ends without adding its rows to the new
  // list.
  ++opening_;
  model->Clear();
  page->ClearRecords();
  page->SetLoader(true);
  LoadAndCreatRecord().Forget();
  medalLoad_ = model->LoadMedalSprite();
  medalLoad_.Forget();
}

engine::Task<> Controller_HamburgerRankingBoard::LoadAndCreatRecord() {
  engine::Ref<Controller_HamburgerRankingBoard> self(this);
  const int opening = opening_;
  engine::Task<> records = model_HamburgerRankingBoard()->LoadRecords();
  co_await records;
  // The rows of ranks 1 to 3 need the medals: they are built once the atlas load has ended.
  engine::Task<> medals = engine::WaitUntil([self] { return !self || self->medalLoad_.IsCompleted(); });
  co_await medals;
  if (!self || self->opening_ != opening) co_return;
  self->CreateRecords().Forget();
}

engine::Task<> Controller_HamburgerRankingBoard::CreateRecords() {
  engine::Ref<Controller_HamburgerRankingBoard> self(this);
  // The template is kept in recordPrefab, so later openings skip the load and the wait. Page and
  // model are fetched after the wait, not before it, because they may have changed meanwhile.
  if (!recordPrefab) {
    engine::Task<std::shared_ptr<engine::Template>> load =
        ResourceManager::Instance()->LoadAssetAsync<engine::Template>(RECORD_PREFAB);
    std::shared_ptr<engine::Template> prefab = co_await load;
    if (!self) co_return;
    self->recordPrefab = prefab;
  }
  Page_HamburgerRankingBoard* page = self->page_HamburgerRankingBoard();
  Model_HamburgerRankingBoard* model = self->model_HamburgerRankingBoard();
  if (!page || !model) co_return;
  const std::vector<HamburgerRecordData>& records = model->recordDatas();
  // With 30 records 30 rows are built, with 240 only 50. Ranks count from 1, hence the index rank
  // - 1.
  const int shown = std::min(MAX_RANKING, static_cast<int>(records.size()));
  for (int rank = 1; rank <= shown; ++rank) self->CreateRecord(records[rank - 1], rank);

  HamburgerRecord* own = page->GetMyRecordObject();
  const Data::User::User& user = UserManager::Instance()->CurrentUser();
  // Searches all the records, not just the rows shown, so a learner in place 120 still gets a
  // standing.
  auto mine = std::find_if(records.begin(), records.end(), [&](const HamburgerRecordData& r) { return r.uid == user.uid; });
  if (own) {
    if (user.IsAnonymous() || mine == records.end()) {
      own->gameObject()->SetActive(false);
    } else {
      // The place is the index plus 1, so it is right only while the model keeps its records in
      // ranking order.
      const int position = static_cast<int>(mine - records.begin()) + 1;
      own->gameObject()->SetActive(true);
      own->SetRanking(position);
      own->SetNickname(OwnStanding(mine->nickname, position, static_cast<int>(records.size())));
      own->SetScore(ScoreText(mine->score));
      own->Highlight();
    }
  }
  page->SetLoader(false);
}

void Controller_HamburgerRankingBoard::CreateRecord(const HamburgerRecordData& data, int rank) {
  Page_HamburgerRankingBoard* page = page_HamburgerRankingBoard();
  Model_HamburgerRankingBoard* model = model_HamburgerRankingBoard();
  if (!recordPrefab || !page || !model) return;
  engine::GameObject* row = engine::Instantiate(*recordPrefab);
  HamburgerRecord* record = row ? row->GetComponent<HamburgerRecord>() : nullptr;
  if (!record) return;
  record->SetRanking(rank);
  record->SetNickname(data.nickname);
  record->SetScore(ScoreText(data.score));
  page->AddRecordToRanking(row);
  if (data.uid == UserManager::Instance()->CurrentUser().uid) record->Highlight();
  // A medal that is not there leaves the row as the template made it.
  if (rank <= 3)
    if (std::shared_ptr<engine::Sprite> medal = model->GetMedalSprite(rank)) record->SetMedalImage(std::move(medal));
}

std::string Controller_HamburgerRankingBoard::OwnStanding(const std::string& nickname, int position, int count) {
  // Converting to float first keeps the decimals: place 1 of 3 gives 33.33, not 33. The count is
  // at least 1 here, because the caller has found the learner's record in the list.
  const float percent = static_cast<float>(position) * 100 / static_cast<float>(count);
  return nickname + "(" + UtilMethod::GetLocalizedText("text_top") + " " + engine::text::Fixed(percent, 2) + " " + "%)";
}

}  // namespace KIVO
