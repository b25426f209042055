/*
 * Reads the curriculum catalogue and the learner's stored unit completion, and derives the
 * progress numbers from them. The catalogue and the unit data files are text assets parsed as
 * JSON; the completion is a cloud document named by the user's uid, turned into a map from unit
 * key to one bool per page. The counting functions work on that map alone and do no loading.
 * Failures are treated differently: a bad catalogue throws, while an unreadable completion gives
 * no value and an unreadable unit counts 0 pages, so one broken unit does not stop a list.
 */
#include "curriculum/catalogue/progress/CurriculumCatalogue.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>

#include "app/framework/FrameKey.h"
#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/user/UserManager.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/log/Log.h"
#include "platform/core/tasks/Combinators.h"
#include "platform/core/text/JsonDepth.h"

namespace Curriculum {

// Keeps what follows the last slash, extension included: "a/b/c.png" gives "c.png". A name without
// a slash is returned whole, and one that ends in a slash gives an empty string.
std::string SimpleUnitData::ThumbnailName() const {
  const size_t slash = image_url.rfind('/');
  return slash == std::string::npos ? image_url : image_url.substr(slash + 1);
}

void to_json(nlohmann::json& j, const SimpleUnitData& unit) {
  j = {{"title", unit.title}, {"key", unit.key}, {"image_url", unit.image_url}};
}

// A missing key gives an empty string. A key that is present with another type, null included,
// makes value() throw.
void from_json(const nlohmann::json& j, SimpleUnitData& unit) {
  unit.title = j.value("title", "");
  unit.key = j.value("key", "");
  unit.image_url = j.value("image_url", "");
}

void to_json(nlohmann::json& j, const CurriculumData& curriculum) {
  j = {{"curriculum_title", curriculum.curriculum_title},
       {"curriculum_key", curriculum.curriculum_key},
       {"unit_list", curriculum.unit_list}};
}

void from_json(const nlohmann::json& j, CurriculumData& curriculum) {
  curriculum.curriculum_title = j.value("curriculum_title", "");
  curriculum.curriculum_key = j.value("curriculum_key", "");
  // A curriculum without a list has no units and is not an error. A unit that fails to convert
  // throws out of here and so fails the whole curriculum.
  curriculum.unit_list = j.value("unit_list", std::vector<SimpleUnitData>{});
}

// A list that is not set is written as null and an empty one as [], so the two stay distinct when
// read back.
void to_json(nlohmann::json& j, const CurriculumState& state) {
  j = {{"id", state.id},
       {"uid", state.uid},
       {"clearUnitList", state.clearUnitList ? nlohmann::json(*state.clearUnitList) : nlohmann::json()},
       {"evaluateUnitList", state.evaluateUnitList ? nlohmann::json(*state.evaluateUnitList) : nlohmann::json()},
       {"updateDate", state.updateDate},
       {"createDate", state.createDate},
       {"curriculumId", state.curriculumId},
       {"lastClearedUnitIndex", state.lastClearedUnitIndex}};
}

void from_json(const nlohmann::json& j, CurriculumState& state) {
  state.id = j.value("id", "");
  state.uid = j.value("uid", "");
  // Missing and null are treated alike: the field keeps the value it had, which matters when
  // reading into a state that is already filled.
  if (j.contains("clearUnitList") && !j["clearUnitList"].is_null())
    state.clearUnitList = j["clearUnitList"].get<std::vector<bool>>();
  if (j.contains("evaluateUnitList") && !j["evaluateUnitList"].is_null())
    state.evaluateUnitList = j["evaluateUnitList"].get<std::vector<bool>>();
  if (j.contains("updateDate")) state.updateDate = j["updateDate"].get<engine::cloud::Timestamp>();
  if (j.contains("createDate")) state.createDate = j["createDate"].get<engine::cloud::Timestamp>();
  state.curriculumId = j.value("curriculumId", "");
  state.lastClearedUnitIndex = j.value("lastClearedUnitIndex", 0);
}

namespace Catalogue {
namespace {

// All or nothing: one entry that is not a bool rejects the whole array, because dropping just that
// entry would shift the pages after it. An empty array is valid and gives an empty vector, not
// nullopt.
std::optional<std::vector<bool>> BoolArrayOf(const engine::cloud::Value& value) {
  const auto* array = std::get_if<engine::cloud::ValueArray>(&value.data);
  if (!array) return std::nullopt;
  std::vector<bool> pages;
  pages.reserve(array->size());
  for (const engine::cloud::Value& entry : *array) {
    const bool* page = std::get_if<bool>(&entry.data);
    if (!page) return std::nullopt;
    pages.push_back(*page);
  }
  return pages;
}

}  // namespace

std::vector<CurriculumData> ParseCatalogue(const std::string& text) {
  const nlohmann::json doc = engine::ParseJson<nlohmann::json>(text);
  // contains() and the index are reached only for an object, so a document that is an array or a
  // plain value ends in this error too.
  if (!doc.is_object() || !doc.contains("CurriculumData") || !doc["CurriculumData"].is_array())
    throw std::runtime_error("The curriculum catalogue has no \"CurriculumData\" array");
  Wrapper<CurriculumData> wrapper;
  wrapper.CurriculumData = doc["CurriculumData"].get<std::vector<CurriculumData>>();
  return wrapper.CurriculumData;
}

engine::Task<std::vector<CurriculumData>> LoadCatalogue() {
  engine::Task<std::shared_ptr<engine::TextAsset>> load =
      KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::TextAsset>(CATALOGUE_ADDRESS);
  std::shared_ptr<engine::TextAsset> asset = co_await load;
  // Thrown to whoever awaits the task; without the catalogue there is nothing to list.
  if (!asset) throw std::runtime_error(std::string("The curriculum catalogue is not a text asset: ") + CATALOGUE_ADDRESS);
  co_return ParseCatalogue(asset->text);
}

// Fields are judged one by one: with a7 holding [true, false] and another field holding a number,
// the result has a7 alone and the other is logged.
UnitStatusMap ConvertCompletionDocument(const engine::cloud::ValueMap& fields) {
  UnitStatusMap status;
  for (const auto& [unitKey, value] : fields) {
    if (std::optional<std::vector<bool>> pages = BoolArrayOf(value))
      status[unitKey] = std::move(*pages);
    else
      engine::Log::Warning("The completion of unit \"" + unitKey + "\" is not an array of bools and is skipped");
  }
  return status;
}

// Nullopt stands for no user, no database, no document or a failed read, and the caller cannot
// tell these apart. All but the missing document are logged. A document that exists without fields
// gives an empty map instead.
engine::Task<std::optional<UnitStatusMap>> ReadCompletionDocument(double timeoutMs) {
  const std::string uid = KIVO::UserManager::Instance()->CurrentUser().uid;
  engine::cloud::DocumentDatabase* database = engine::cloud::DocumentDatabase::DefaultInstance();
  if (!database || uid.empty()) {
    engine::Log::Warning("The unit completion is not read: no user is signed in or the database is unavailable");
    co_return std::nullopt;
  }
  try {
    engine::Task<engine::cloud::DocumentSnapshot> get =
        database->Collection(COMPLETE_STATUS_COLLECTION).Document(uid).GetSnapshotAsync();
    // A limit of zero or less means waiting as long as the database takes.
    if (timeoutMs > 0) get = engine::Timeout(std::move(get), timeoutMs);
    engine::cloud::DocumentSnapshot snapshot = co_await get;
    if (!snapshot.Exists()) co_return std::nullopt;
    co_return ConvertCompletionDocument(snapshot.ToDictionary());
  } catch (const std::exception& error) {
    engine::Log::Exception(error, "The unit completion could not be read");
  }
  co_return std::nullopt;
}

// Counts the true entries, so {true, false, true} gives 2 and an unknown unit 0. The number of
// pages in the unit's data file plays no part.
int PagesCompleted(const UnitStatusMap& status, const std::string& unitKey) {
  auto it = status.find(unitKey);
  if (it == status.end()) return 0;
  return static_cast<int>(std::count(it->second.begin(), it->second.end(), true));
}

bool IsUnitComplete(const UnitStatusMap& status, const std::string& unitKey) {
  auto it = status.find(unitKey);
  // Complete means stored with no false in it. An empty array therefore counts as complete, while
  // a unit with no entry does not.
  return it != status.end() && std::find(it->second.begin(), it->second.end(), false) == it->second.end();
}

int CompletedUnits(const UnitStatusMap& status, const CurriculumData& curriculum) {
  // Counts list entries, so a key listed twice in one curriculum counts twice, in line with a
  // total taken from the list's size.
  return static_cast<int>(std::count_if(curriculum.unit_list.begin(), curriculum.unit_list.end(),
                                        [&](const SimpleUnitData& unit) { return IsUnitComplete(status, unit.key); }));
}

// The key is taken by value because the coroutine can outlive the caller's string and still needs
// it for the warning after the load.
engine::Task<int> CountUnitPages(std::string unitKey) {
  try {
    engine::Task<std::shared_ptr<engine::TextAsset>> load =
        KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::TextAsset>(UNIT_DATA_PREFIX + unitKey);
    std::shared_ptr<engine::TextAsset> asset = co_await load;
    if (!asset) throw std::runtime_error("not a text asset");
    const nlohmann::json doc = engine::ParseJson<nlohmann::json>(asset->text);
    if (!doc.is_object() || !doc.contains("CurriculumTemplateData") || !doc["CurriculumTemplateData"].is_array())
      throw std::runtime_error("no \"CurriculumTemplateData\" array");
    // Each element of the array is one page; the elements themselves are not checked.
    co_return static_cast<int>(doc["CurriculumTemplateData"].size());
  } catch (const std::exception& error) {
    // Handles a failed load, bad JSON and a missing array alike, so callers that await many units
    // need no error handling of their own.
    engine::Log::Warning("The data file of unit \"" + unitKey + "\" cannot be read; it counts 0 pages: " + error.what());
  }
  co_return 0;
}

void OpenUnit(const std::string& unitKey, const std::string& curriculumKey, std::function<void()> onUnitComplete) {
  // Returns before the page is open, as the task is not awaited. The order of the three arguments
  // is a contract with the page, which reads them by position.
  KIVO::UIManager::Instance()
      ->OpenPageWithLoadingAsync(KIVO::Enum::LOADING_TYPE::TEK, KIVO::FRAME_KEY::PAGE_CURRICULUM_UNIT_MAIN,
                                 engine::Args{unitKey, curriculumKey, std::move(onUnitComplete)})
      .Forget();
}

}  // namespace Catalogue
}  // namespace Curriculum
