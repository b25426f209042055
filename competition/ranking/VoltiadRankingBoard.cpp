/*
 * Fills the competition's ranking page while the loading overlay is up. OnOpen keeps the match and
 * gives the overlay one task, LoadData, which awaits the ranks, the own record and the medals in
 * turn, then has ShowRecords fetch the row template and build the list and the own row. Both
 * builders read what the model has loaded, so they must run after it. The page can be destroyed
 * during any wait, so the code looks at its references again before it goes on.
 */
#include "competition/ranking/VoltiadRankingBoard.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/user/UserManager.h"
#include "app/util/BindClick.h"
#include "competition/api/ReplyReading.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/tasks/Waits.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/templates/Instantiate.h"

namespace Voltiad {
namespace {

// Used for two counts: list rows from 0, so rows 0 to 2, and the own rank from 1, so ranks 1 to 3.
constexpr int MEDAL_RANKS = 3;
// The same text ConvertScoreToTime gives for 0.
constexpr const char* NO_TIME = "00:00:00.00";

// A learner's name is shown as typed: its tags must not style other learners' boards.
std::string PlainName(const std::string& name) { return engine::text::EscapeRichText(name); }

}  // namespace

// ---- page ----

void Page_VoltiadRankingBoard::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("tr_rankingBoard", tr_rankingBoard);
  v.Field("btn_back", btn_back);
  v.Field("myRecord", myRecord);
}

void Page_VoltiadRankingBoard::Initialize() {
  KIVO::BindClick(btn_back.Get(), this, &Page_VoltiadRankingBoard::OnClickBack);
}

// ---- controller ----

void Controller_VoltiadRankingBoard::Initialize() {
  // The page's callback holds a reference that can be tested, not a bare this, so a press after
  // the controller is gone does nothing.
  engine::Ref<Controller_VoltiadRankingBoard> self(this);
  if (Page_VoltiadRankingBoard* page = page_.Get())
    page->OnClickBack = [self] {
      if (self) self->OnClickBack();
    };
}

void Controller_VoltiadRankingBoard::OnOpen(const engine::Args& objects) {
  // Without a match argument a default match is used.
  matchData = ArgOf<VoltiadMatchData>(objects, 0).value_or(VoltiadMatchData{});
  KIVO::UIManager::Instance()->OpenLoading(LoadData(), nullptr, nullptr);
}

engine::Task<> Controller_VoltiadRankingBoard::LoadData() {
  // Both references are taken before the first wait. Once the controller is destroyed its members
  // may not be read, so the model and the match id are kept as locals.
  engine::Ref<Controller_VoltiadRankingBoard> self(this);
  engine::Ref<Model_VoltiadRankingBoard> model = model_;
  if (!model) co_return;
  const int matchId = matchData.matchId;
  engine::Task<> records = model->LoadRecords(matchId);
  co_await records;
  if (!self || !model) co_return;
  engine::Task<> mine = model->LoadMyRecord(matchId);
  co_await mine;
  if (!self || !model) co_return;
  engine::Task<> medals = model->LoadMedalSprite();
  co_await medals;
  if (!self) co_return;
  engine::Task<> showing = self->ShowRecords();
  co_await showing;
}

engine::Task<> Controller_VoltiadRankingBoard::ShowRecords() {
  engine::Ref<Controller_VoltiadRankingBoard> self(this);
  // The template is kept, so a second call skips the load.
  if (!recordTemplate) {
    engine::Task<std::shared_ptr<engine::Template>> load =
        KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::Template>(RECORD_TEMPLATE);
    std::shared_ptr<engine::Template> loaded = co_await load;
    if (!self) co_return;
    self->recordTemplate = loaded;
  }
  // The condition also ends when the controller is gone; otherwise the wait would never finish.
  // The check after it tells the two cases apart.
  engine::Task<> ready = engine::WaitUntil([self] {
    return !self || (self->recordTemplate && self->model_ && self->model_->myRecordLoaded);
  });
  co_await ready;
  if (!self || !self->page_) co_return;
  self->CreateRecordList();
  self->SetMyRecord();
}

void Controller_VoltiadRankingBoard::CreateRecordList() {
  Page_VoltiadRankingBoard* page = page_.Get();
  Model_VoltiadRankingBoard* model = model_.Get();
  if (!page || !model || !recordTemplate || !page->tr_rankingBoard) return;
  const std::string& ownUid = KIVO::UserManager::Instance()->CurrentUser().uid;
  // 150 records give 100 rows, 5 records give 5.
  const int n = std::min(static_cast<int>(model->recordDatas.size()), MAX_ROWS);
  for (int i = 0; i < n; ++i) {
    const KIVO::HamburgerRecordData& data = model->recordDatas[i];
    engine::GameObject* row = engine::Instantiate(*recordTemplate, page->tr_rankingBoard.Get());
    KIVO::HamburgerRecord* record = row ? row->GetComponent<KIVO::HamburgerRecord>() : nullptr;
    if (!record) continue;
    // The rank is the position in the list, so equal times still get different ranks.
    record->SetRanking(i + 1);
    record->SetNickname(PlainName(data.nickname));
    record->SetScore(ConvertScoreToTime(data.score));
    if (data.uid == ownUid) record->Highlight();
    if (i < MEDAL_RANKS) record->SetMedalImage(model->GetMedalSprite(i));
  }
}

void Controller_VoltiadRankingBoard::SetMyRecord() {
  Page_VoltiadRankingBoard* page = page_.Get();
  Model_VoltiadRankingBoard* model = model_.Get();
  KIVO::HamburgerRecord* own = page ? page->MyRecord() : nullptr;
  if (!own || !model) return;
  const Json& data = model->myRecordData;
  const std::string name = PlainName(Api::StringAt(data, "userName"));
  const int rank = Api::IntAt(data, "rank");
  // Rank 0 means there is no record yet: no percentage or medal is set, and the row is still
  // highlighted.
  if (rank == 0) {
    own->SetNickname(name);
    own->SetRanking(-1);
    own->SetScore(NO_TIME);
    own->Highlight();
    return;
  }
  own->gameObject()->SetActive(true);
  // In float, as the time's hundredths: 0.29 gives 29, not 28.
  const float percentRank = Api::FloatAt(data, "percentRank") * 100;
  // The cast cuts the fraction: 0.1234 becomes 12.34 and shows as 12.
  const auto percent = static_cast<long long>(percentRank);
  // The name is already escaped, so only the colour tag written here takes effect.
  own->SetNickname(fmt::format("{0}<color=#7E7CFF>(TOP {1}%)</color>", name, percent));
  own->SetRanking(rank);
  own->SetScore(ConvertScoreToTime(Api::FloatAt(data, "record")));
  // Ranks start at 1 and sprites at 0; the lower bound keeps a negative rank from becoming an
  // index.
  if (rank >= 1 && rank <= MEDAL_RANKS) own->SetMedalImage(model->GetMedalSprite(rank - 1));
  own->Highlight();
}

std::string Controller_VoltiadRankingBoard::ConvertScoreToTime(float seconds) {
  const auto s = static_cast<long long>(seconds);
  // For 3723.5 this is 372350 % 100 = 50, and s = 3723 splits into 1, 2 and 3: "01:02:03.50".
  const auto hundredths = static_cast<long long>(seconds * 100) % 100;
  return fmt::format("{:02}:{:02}:{:02}.{:02}", s / 3600, (s / 60) % 60, s % 60, hundredths);
}

void Controller_VoltiadRankingBoard::OnClickBack() { KIVO::UIManager::Instance()->CloseFrame(false); }

}  // namespace Voltiad
