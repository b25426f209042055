/*
 * Fills the three curriculum list models through coroutines and answers their cards' lookups from
 * maps held in memory. Each load runs in a static coroutine that takes the model as a Ref and
 * tests it after an await, before touching a member. The two hub models call
 * RefreshCancellationToken before their catalogue load, because the load takes its token when it
 * starts; they gather results in locals and store them together. Completion documents are read
 * separately and replace the held map only when one was found. A lookup made before the first load
 * has ended yields 0, null or an empty string.
 */
#include "curriculum/catalogue/progress/CurriculumModels.h"

#include <exception>
#include <set>
#include <utility>

#include "app/common/Constants.h"
#include "app/resources/ResourceManager.h"
#include "platform/core/log/Log.h"
#include "platform/core/tasks/Combinators.h"
#include "platform/core/tasks/Waits.h"

namespace Curriculum {
namespace {

// Not a coroutine itself: it hands on the manager's task, so a failed load surfaces where the
// caller awaits it. The loads below await inside a try block, while GetUnitCardPrefab leaves the
// failure to its own caller.
template <class T>
engine::Task<std::shared_ptr<T>> LoadCached(std::string address) {
  return KIVO::ResourceManager::Instance()->LoadAssetAsync<T>(std::move(address));
}

// The atlas is null until its load has ended and stays null after a failed first load, so cards
// must accept a null sprite.
std::shared_ptr<engine::Sprite> SpriteOf(const std::shared_ptr<engine::SpriteAtlas>& atlas, const std::string& name) {
  return atlas ? atlas->GetSprite(name) : nullptr;
}

// Looks up with find, so asking for an unknown key adds no entry. A result of 0 can mean a unit
// counted as empty or one not counted yet.
int CountOf(const std::map<std::string, int>& counts, const std::string& unitKey) {
  auto it = counts.find(unitKey);
  return it == counts.end() ? 0 : it->second;
}

LearningUnitCard* CardOf(const UnitCardMap& cards, const std::string& unitKey) {
  auto it = cards.find(unitKey);
  return it == cards.end() ? nullptr : it->second.Get();
}

}  // namespace

// ---- the unit list of one curriculum ----

void Model_Curriculum::Initialize() {
  firestore = engine::cloud::DocumentDatabase::DefaultInstance();
  // The task is kept so that IsDataLaodCompleted can poll it. It also completes when the atlas
  // fails to load, so completion does not promise thumbnails.
  loadDataTask = LoadThumbnails(engine::Ref<Model_Curriculum>(this));
}

engine::Task<> Model_Curriculum::LoadThumbnails(engine::Ref<Model_Curriculum> self) {
  try {
    engine::Task<std::shared_ptr<engine::SpriteAtlas>> load = LoadCached<engine::SpriteAtlas>(Catalogue::UNIT_THUMBNAILS);
    std::shared_ptr<engine::SpriteAtlas> atlas = co_await load;
    if (self) self->unitThumbnails = std::move(atlas);
  } catch (const std::exception&) {
    // the store has logged it; the cards then show no thumbnail
  }
}

engine::Task<std::shared_ptr<engine::Template>> Model_Curriculum::GetUnitCardPrefab() {
  return LoadCached<engine::Template>(std::string(KIVO::Path::UNIT_CARD));
}

engine::Task<> Model_Curriculum::GetCurriculumUnitCountDatas() {
  std::vector<std::string> keys;
  // The keys are copied out before the first await, so replacing curriculumData while the count
  // runs does not disturb the loop in CountUnits.
  for (const SimpleUnitData& unit : curriculumData.unit_list) keys.push_back(unit.key);
  return CountUnits(engine::Ref<Model_Curriculum>(this), std::move(keys));
}

engine::Task<> Model_Curriculum::CountUnits(engine::Ref<Model_Curriculum> self, std::vector<std::string> unitKeys) {
  for (const std::string& key : unitKeys) {
    engine::Task<int> count = Catalogue::CountUnitPages(key);
    const int pages = co_await count;
    if (!self) co_return;
    // Each count is stored as soon as it is known, so a reader can see some units counted and
    // others still at 0. Await the returned task before relying on the totals.
    self->UnitTemplateCountData[key] = pages;
  }
}

void Model_Curriculum::LoadProgressStatus(std::function<void()> action) {
  ReadProgress(engine::Ref<Model_Curriculum>(this), std::move(action)).Forget();
}

engine::Task<> Model_Curriculum::ReadProgress(engine::Ref<Model_Curriculum> self, std::function<void()> action) {
  engine::Task<std::optional<UnitStatusMap>> read = Catalogue::ReadCompletionDocument(Catalogue::COMPLETION_READ_TIMEOUT_MS);
  std::optional<UnitStatusMap> status = co_await read;
  if (!self) co_return;
  // The map is replaced whole, not merged: a unit that has no field in the new document loses the
  // progress held for it. After a read without a result the old map stays.
  if (status) self->UnitProgressStatusData = std::move(*status);
  if (action) action();
}

int Model_Curriculum::GetUnitTemplateCount(const std::string& unitKey) const { return CountOf(UnitTemplateCountData, unitKey); }

std::shared_ptr<engine::Sprite> Model_Curriculum::GetUnitThumbnail(const std::string& spriteName) const {
  return SpriteOf(unitThumbnails, spriteName);
}

void Model_Curriculum::StackUnitCard(const std::string& unitKey, LearningUnitCard* card) {
  UnitCardPrefabs[unitKey] = engine::Ref<LearningUnitCard>(card);
}

LearningUnitCard* Model_Curriculum::FindUnitCard(const std::string& unitKey) const { return CardOf(UnitCardPrefabs, unitKey); }

// ---- the catalogue load of the hub models ----

void CatalogueLoadModel::LoadCurriculumDatas() {
  // One token serves two purposes: it ends the task that waiters watch, and Load tests it after
  // its awaits so that work still running stores nothing.
  engine::CancellationToken token = cancellationTokenSource.Token();
  loadingDataTask = engine::AttachExternalCancellation(LoadCurriculumDatasAsync(token), token);
}

void CatalogueLoadModel::CancelCurrentTask() {
  // A finished load keeps its data and its source stays uncancelled. Without this return, closing
  // a tab after loading would empty the lists.
  if (!IsLoadPending()) return;
  cancellationTokenSource.Cancel();
  // A first load that is still pending has stored nothing yet; the clearing matters when a reload
  // runs over the results of an earlier one.
  CurriculumDatas.clear();
  DropLoadedData();
}

// A cancelled source stays cancelled, so this must run before LoadCurriculumDatas is called again.
// Otherwise the new load would get a cancelled token and stop at its first check with no data.
void CatalogueLoadModel::RefreshCancellationToken() {
  cancellationTokenSource.Dispose();
  cancellationTokenSource = engine::CancellationTokenSource();
}

// ---- the curriculum tab ----

void Model_LearningCurriculum::Initialize() {
  firebaseFirestore = engine::cloud::DocumentDatabase::DefaultInstance();
  progressStatusReference.emplace(Catalogue::COMPLETE_STATUS_COLLECTION);
  RefreshCancellationToken();
  LoadCurriculumDatas();
}

engine::Task<> Model_LearningCurriculum::LoadCurriculumDatasAsync(engine::CancellationToken token) {
  return Load(engine::Ref<Model_LearningCurriculum>(this), token);
}

// Everything is kept in locals and stored at the end: a failed or cancelled load leaves no data.
engine::Task<> Model_LearningCurriculum::Load(engine::Ref<Model_LearningCurriculum> self, engine::CancellationToken token) {
  // Captures the coroutine's own parameters by reference, which live in its frame across
  // suspensions. It is asked after each await because the model can be destroyed or the load
  // cancelled while suspended; there is no await between the last check and the stores, so they
  // happen together or not at all.
  auto gone = [&] { return !self || token.IsCancellationRequested(); };
  try {
    engine::Task<std::vector<CurriculumData>> read = Catalogue::LoadCatalogue();
    std::vector<CurriculumData> all = co_await read;
    if (gone()) co_return;
    std::vector<CurriculumData> curricula;
    // Moves the wanted entries out of the local list in file order. With three entries of which
    // one has the collection key, two remain.
    for (CurriculumData& curriculum : all)
      if (curriculum.curriculum_key != Catalogue::UNIT_COLLECTION_KEY) curricula.push_back(std::move(curriculum));
    engine::Task<std::shared_ptr<engine::SpriteAtlas>> atlas = LoadCached<engine::SpriteAtlas>(Catalogue::CURRICULUM_THUMBNAILS);
    std::shared_ptr<engine::SpriteAtlas> thumbnails = co_await atlas;
    if (gone()) co_return;
    engine::Task<std::shared_ptr<engine::Template>> card =
        LoadCached<engine::Template>(std::string(KIVO::Path::LEARNING_CURRICULUM_CARD));
    std::shared_ptr<engine::Template> cardTemplate = co_await card;
    if (gone()) co_return;
    self->CurriculumDatas = std::move(curricula);
    self->curriculumThumbnail = std::move(thumbnails);
    self->curriculumCardPrefab = std::move(cardTemplate);
  } catch (const std::exception& error) {
    // The exception ends here, so the task completes normally and ReadProgress, which waits for
    // it, goes on with whatever list the model held before.
    engine::Log::Exception(error, "The curriculum catalogue could not be loaded");
  }
}

void Model_LearningCurriculum::DropLoadedData() { curriculumThumbnail.reset(); }

engine::Task<> Model_LearningCurriculum::LoadUnitProgressStatus(std::function<void()> action) {
  return ReadProgress(engine::Ref<Model_LearningCurriculum>(this), std::move(action));
}

engine::Task<> Model_LearningCurriculum::ReadProgress(engine::Ref<Model_LearningCurriculum> self,
                                                      std::function<void()> action) {
  engine::Task<std::optional<UnitStatusMap>> read = Catalogue::ReadCompletionDocument(Catalogue::COMPLETION_READ_TIMEOUT_MS);
  std::optional<UnitStatusMap> status = co_await read;
  if (!self) co_return;
  if (status) self->CurriculumCompleteDatas = std::move(*status);
  // The counts need the catalogue.
  engine::Task<> loaded = engine::WaitUntil([self] { return !self || self->IsLoadingDataComplete(); });
  co_await loaded;
  if (!self) co_return;
  self->GetCurriculumProgressStatus();
  if (action) action();
}

void Model_LearningCurriculum::GetCurriculumProgressStatus() {
  // Clearing first removes counts of curricula that are no longer in the list. A listed curriculum
  // without a complete unit still gets an entry of 0.
  CompletedUnitCountDatas.clear();
  for (const CurriculumData& curriculum : CurriculumDatas)
    CompletedUnitCountDatas[curriculum.curriculum_key] = Catalogue::CompletedUnits(CurriculumCompleteDatas, curriculum);
}

int Model_LearningCurriculum::GetCompletedUnitCount(const std::string& curriculumKey) const {
  return CountOf(CompletedUnitCountDatas, curriculumKey);
}

// The curriculum key itself is the sprite name here, whereas the unit models expect the caller to
// pass a sprite name.
std::shared_ptr<engine::Sprite> Model_LearningCurriculum::GetThumbnail(const std::string& curriculumKey) const {
  return SpriteOf(curriculumThumbnail, curriculumKey);
}

// ---- the all-units tab ----

void Model_LearningUnit::Initialize() {
  firestore = engine::cloud::DocumentDatabase::DefaultInstance();
  RefreshCancellationToken();
  LoadCurriculumDatas();
  // The progress read runs beside the catalogue load and is not tied to its token, so
  // CancelCurrentTask does not stop it.
  LoadProgressStatus(nullptr);
}

engine::Task<> Model_LearningUnit::LoadCurriculumDatasAsync(engine::CancellationToken token) {
  return Load(engine::Ref<Model_LearningUnit>(this), token);
}

engine::Task<> Model_LearningUnit::Load(engine::Ref<Model_LearningUnit> self, engine::CancellationToken token) {
  auto gone = [&] { return !self || token.IsCancellationRequested(); };
  try {
    engine::Task<std::vector<CurriculumData>> read = Catalogue::LoadCatalogue();
    std::vector<CurriculumData> curricula = co_await read;
    if (gone()) co_return;
    // A unit listed again by a later curriculum keeps the count of its first occurrence.
    std::map<std::string, int> counts;
    for (const CurriculumData& curriculum : curricula) {
      for (const SimpleUnitData& unit : curriculum.unit_list) {
        // Tested before the await, so a repeated unit costs no second file read. For unit lists
        // [a, b] and [b, c], b is read once and counts ends with three keys.
        if (counts.count(unit.key)) continue;
        engine::Task<int> count = Catalogue::CountUnitPages(unit.key);
        const int pages = co_await count;
        if (gone()) co_return;
        counts[unit.key] = pages;
      }
    }
    engine::Task<std::shared_ptr<engine::SpriteAtlas>> atlas = LoadCached<engine::SpriteAtlas>(Catalogue::UNIT_THUMBNAILS);
    std::shared_ptr<engine::SpriteAtlas> thumbnails = co_await atlas;
    if (gone()) co_return;
    engine::Task<std::shared_ptr<engine::Template>> card = LoadCached<engine::Template>(std::string(KIVO::Path::UNIT_CARD));
    std::shared_ptr<engine::Template> cardTemplate = co_await card;
    if (gone()) co_return;
    self->CurriculumDatas = std::move(curricula);
    self->UnitTemplateCountData = std::move(counts);
    self->unitThumbnails = std::move(thumbnails);
    self->unitCardPrefab = std::move(cardTemplate);
  } catch (const std::exception& error) {
    engine::Log::Exception(error, "The curriculum catalogue could not be loaded");
  }
}

void Model_LearningUnit::DropLoadedData() {
  UnitTemplateCountData.clear();
  unitThumbnails.reset();
}

void Model_LearningUnit::LoadProgressStatus(std::function<void()> action) {
  // Raised before the read starts, so IsProgressReadPending is true as soon as this returns with a
  // read under way. A counter instead of a flag keeps it true until the last of several
  // overlapping reads has ended.
  ++pendingProgressReads_;
  ReadProgress(engine::Ref<Model_LearningUnit>(this), std::move(action)).Forget();
}

engine::Task<> Model_LearningUnit::ReadProgress(engine::Ref<Model_LearningUnit> self, std::function<void()> action) {
  // A limit of 0 switches the time-out off, so the action may come late on a slow connection.
  engine::Task<std::optional<UnitStatusMap>> read = Catalogue::ReadCompletionDocument(0);
  std::optional<UnitStatusMap> status = co_await read;
  if (!self) co_return;
  // Lowered before the action runs, so a callback that asks IsProgressReadPending no longer sees
  // its own read.
  --self->pendingProgressReads_;
  if (status) self->UnitCompleteStatusDatas = std::move(*status);
  if (action) action();
}

int Model_LearningUnit::GetUnitTemplateCount(const std::string& unitKey) const { return CountOf(UnitTemplateCountData, unitKey); }

std::shared_ptr<engine::Sprite> Model_LearningUnit::GetUnitThumbnail(const std::string& spriteName) const {
  return SpriteOf(unitThumbnails, spriteName);
}

void Model_LearningUnit::StackUnitCard(const std::string& unitKey, LearningUnitCard* card) {
  // A unit shown twice shares one entry: the card stacked last is the one FindUnitCard returns.
  UnitCards[unitKey] = engine::Ref<LearningUnitCard>(card);
}

LearningUnitCard* Model_LearningUnit::FindUnitCard(const std::string& unitKey) const { return CardOf(UnitCards, unitKey); }

// Scans on each call instead of keeping an index. CurriculumDatas is stored only at the end of the
// load, so before that the first load gives "" even for a listed unit.
std::string Model_LearningUnit::FirstCurriculumOf(const std::string& unitKey) const {
  for (const CurriculumData& curriculum : CurriculumDatas)
    for (const SimpleUnitData& unit : curriculum.unit_list)
      if (unit.key == unitKey) return curriculum.curriculum_key;
  return "";
}

}  // namespace Curriculum
