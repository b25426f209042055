// The catalogue of curricula and their units ("JsonFiles/CurriculumData"), the learner's completion
// document ("unitCompleteStatus"/uid) read as unit key → pages completed, the progress rules over
// both, the page count of a unit, and the one call that opens a unit in the unit player. The three
// list models (CurriculumModels.h) and the list pages stand on these.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/cloud/DocumentDatabase.h"
#include "platform/cloud/Value.h"
#include "platform/core/tasks/Task.h"

namespace Curriculum {

struct SimpleUnitData {
  std::string title;      // localisation key
  std::string key;        // names "JsonFiles/CurriculumUnits/" + key and the completion field
  std::string image_url;  // only its last "/"-segment is used: the sprite in the unit atlas

  // The sprite name in the unit thumbnail atlas.
  std::string ThumbnailName() const;
};

struct CurriculumData {
  std::string curriculum_title;  // localisation key
  std::string curriculum_key;
  std::vector<SimpleUnitData> unit_list;
};

// The JSON wrapper of the catalogue asset: one array member named "CurriculumData".
template <class T>
struct Wrapper {
  std::vector<T> CurriculumData;
};

// A per-user curriculum state document; nothing in the catalogue reads or writes it.
struct CurriculumState {
  std::string id;
  std::string uid;
  std::optional<std::vector<bool>> clearUnitList;
  std::optional<std::vector<bool>> evaluateUnitList;
  engine::cloud::Timestamp updateDate = engine::cloud::Timestamp::Now();
  engine::cloud::Timestamp createDate = engine::cloud::Timestamp::Now();
  std::string curriculumId;
  int lastClearedUnitIndex = 0;
};

void to_json(nlohmann::json& j, const SimpleUnitData& unit);
void from_json(const nlohmann::json& j, SimpleUnitData& unit);
void to_json(nlohmann::json& j, const CurriculumData& curriculum);
void from_json(const nlohmann::json& j, CurriculumData& curriculum);
void to_json(nlohmann::json& j, const CurriculumState& state);
void from_json(const nlohmann::json& j, CurriculumState& state);

// unit key → one entry per page, true when the page is completed.
using UnitStatusMap = std::map<std::string, std::vector<bool>>;

namespace Catalogue {

inline constexpr const char* CATALOGUE_ADDRESS = "JsonFiles/CurriculumData";
inline constexpr const char* UNIT_DATA_PREFIX = "JsonFiles/CurriculumUnits/";
inline constexpr const char* CURRICULUM_THUMBNAILS = "CurriculumDatas/Images/CurriculumThumbnail";
inline constexpr const char* UNIT_THUMBNAILS = "CurriculumDatas/Images/CurriculumUnitThumbnail";
inline constexpr const char* UNIT_COLLECTION_KEY = "Kivo_UnitCollection";
inline constexpr const char* COMPLETE_STATUS_COLLECTION = "unitCompleteStatus";
inline constexpr double COMPLETION_READ_TIMEOUT_MS = 5000;

// The catalogue entries in file order; throws on text that is not the wrapper.
std::vector<CurriculumData> ParseCatalogue(const std::string& text);
// Loads (cached) and parses the catalogue asset; fails when it does not load or parse.
engine::Task<std::vector<CurriculumData>> LoadCatalogue();

// The completion document converted field by field: a field that is not an array of bools is left
// out with a log line, and the others keep their progress.
UnitStatusMap ConvertCompletionDocument(const engine::cloud::ValueMap& fields);
// Reads the current user's completion document, with a time-out in scaled frame time when
// timeoutMs > 0. None, with one log line, when the read fails, times out or finds no document.
engine::Task<std::optional<UnitStatusMap>> ReadCompletionDocument(double timeoutMs);

// Pages completed: the true entries of the unit's array; 0 when the document has no field for it.
int PagesCompleted(const UnitStatusMap& status, const std::string& unitKey);
// Complete: the document has a field for the unit and it holds no false (so [] is complete).
bool IsUnitComplete(const UnitStatusMap& status, const std::string& unitKey);
// The units of the curriculum that are complete.
int CompletedUnits(const UnitStatusMap& status, const CurriculumData& curriculum);

// The length of "CurriculumTemplateData" in the unit's data file. A file that is missing or cannot
// be read counts 0 pages, with a log line, so that the other units still count.
engine::Task<int> CountUnitPages(std::string unitKey);

// Opens the unit in the unit player behind the TEK overlay with [unit key, curriculum key, action].
void OpenUnit(const std::string& unitKey, const std::string& curriculumKey, std::function<void()> onUnitComplete);

}  // namespace Catalogue
}  // namespace Curriculum
