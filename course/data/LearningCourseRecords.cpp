/*
 * Converts progress records to compact JSON text for the guest cache and back. Writing goes
 * through the ToJson overloads, with ListText wrapping lists in an array. Reading runs a record
 * reader such as ChapterOf inside Parse, and the small typed readers beneath it throw ShapeError
 * at the first member that does not fit. Parse turns that into an empty optional, so a caller gets
 * the complete records or nothing. The two directions must agree on member names and on null for a
 * missing value, so a change to one needs the same change in the other.
 */
#include "course/data/LearningCourseRecords.h"

#include <limits>
#include <stdexcept>

#include "platform/core/text/JsonDepth.h"

namespace LearningCourse::Common {

namespace {

using Json = CacheJson;

// A cache text of the wrong shape: caught by the From* functions, which then give none.
struct ShapeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An absent member throws, while a member that is present but null is returned for the caller to
// judge. The reference points into the parsed document and is good only while that document lives.
const Json& Member(const Json& object, const char* name) {
  if (!object.is_object()) throw ShapeError("not an object");
  auto it = object.find(name);
  if (it == object.end()) throw ShapeError(std::string("no member \"") + name + "\"");
  return *it;
}

// Accepts whole numbers that fit an int; 1.0 is refused because JSON holds it as floating point.
int IntOf(const Json& value) {
  if (!value.is_number_integer()) throw ShapeError("not an integer");
  // Unsigned values are compared as unsigned first. 18446744073709551615 read as int64_t would
  // become -1 and pass the signed range test, whereas here it exceeds 2147483647 and throws.
  if (value.is_number_unsigned() ? value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())
                                 : (value.get<int64_t>() < std::numeric_limits<int>::min() ||
                                    value.get<int64_t>() > std::numeric_limits<int>::max()))
    throw ShapeError("an integer beyond 32 bits");
  return static_cast<int>(value.get<int64_t>());
}

bool BoolOf(const Json& value) {
  if (!value.is_boolean()) throw ShapeError("not a boolean");
  return value.get<bool>();
}

std::string StringOf(const Json& value) {
  if (!value.is_string()) throw ShapeError("not a string");
  return value.get<std::string>();
}

const Json& ArrayOf(const Json& value) {
  if (!value.is_array()) throw ShapeError("not an array");
  return value;
}

// Writes a missing value as null and keeps the member, since Member refuses an object that lacks
// it.
template <class T>
Json Optional(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

std::optional<bool> OptionalBoolOf(const Json& value) {
  if (value.is_null()) return std::nullopt;
  return BoolOf(value);
}

// LESSON serves as the upper bound, so 3 is accepted and 4 throws. An enumerator added after it is
// refused here until the bound moves too.
ContentType ContentTypeOf(const Json& value) {
  int n = IntOf(value);
  if (n < 0 || n > static_cast<int>(ContentType::LESSON)) throw ShapeError("no content type");
  return static_cast<ContentType>(n);
}

// Braces whose elements are all pairs starting with a string make a JSON object; otherwise they
// would make an array.
Json ToJson(const ApiLinker& link) {
  return Json{{"contentType", static_cast<int>(link.contentType)}, {"urlPath", link.urlPath}};
}

Json ToJson(const ChapterDTO& chapter) {
  Json progress = Json::array();
  // The elements of a vector<bool> are proxies, and the bool loop variable turns each into a plain
  // value before it is stored.
  for (bool done : chapter.progress) progress.push_back(done);
  Json links = Json::array();
  for (const ApiLinker& link : chapter.links) links.push_back(ToJson(link));
  return Json{{"id", chapter.id}, {"progress", progress}, {"links", links}};
}

Json ToJson(const PracticeData& practice) {
  Json missions = Json::array();
  for (const MissionData& m : practice.missions)
    missions.push_back(Json{{"id", m.id}, {"complete", m.complete}, {"urlPath", m.urlPath}});
  return Json{{"id", practice.id},
              {"contentType", static_cast<int>(practice.contentType)},
              {"title", practice.title},
              {"difficulty", practice.difficulty},
              {"circuitId", Optional(practice.circuitId)},
              {"missions", missions}};
}

// Keeps three states per flag, so {true, none, false} becomes [true,null,false] and positions are
// preserved.
Json ToJson(const std::vector<std::optional<bool>>& flags) {
  Json list = Json::array();
  for (const auto& flag : flags) list.push_back(Optional(flag));
  return list;
}

Json ToJson(const LearningStepApiData& step) {
  return Json{{"id", step.id},
              {"order", step.order},
              {"isCompleteContents", ToJson(step.isCompleteContents)},
              {"isCompleteExampleContents", ToJson(step.isCompleteExampleContents)}};
}

Json ToJson(const LearningStepContentApiData& content) {
  Json missions = Json::array();
  // A mission without a value is written as null, not skipped, so later missions keep their index.
  for (const auto& m : content.codingMissions)
    missions.push_back(m ? Json{{"id", m->id}, {"isComplete", m->isComplete}} : Json(nullptr));
  return Json{{"video", Optional(content.video)}, {"circuit", Optional(content.circuit)}, {"codingMissions", missions}};
}

// The element type picks the ToJson overload, and dump() without an indent gives text on one line.
// An empty list becomes [].
template <class T>
std::string ListText(const std::vector<T>& list) {
  Json array = Json::array();
  for (const T& item : list) array.push_back(ToJson(item));
  return array.dump();
}

ChapterDTO ChapterOf(const Json& object) {
  ChapterDTO chapter;
  chapter.id = IntOf(Member(object, "id"));
  for (const Json& flag : ArrayOf(Member(object, "progress"))) chapter.progress.push_back(BoolOf(flag));
  for (const Json& link : ArrayOf(Member(object, "links")))
    chapter.links.emplace_back(ContentTypeOf(Member(link, "contentType")), StringOf(Member(link, "urlPath")));
  return chapter;
}

PracticeData PracticeOf(const Json& object) {
  std::optional<int> circuitId;
  // The member must be present even for a practice without a circuit; null is what says there is
  // none.
  if (const Json& circuit = Member(object, "circuitId"); !circuit.is_null()) circuitId = IntOf(circuit);
  std::vector<MissionData> missions;
  for (const Json& m : ArrayOf(Member(object, "missions")))
    missions.emplace_back(IntOf(Member(m, "id")), BoolOf(Member(m, "complete")), StringOf(Member(m, "urlPath")));
  PracticeData practice(IntOf(Member(object, "id")), StringOf(Member(object, "title")),
                        IntOf(Member(object, "difficulty")), circuitId, std::move(missions));
  // The constructor sets PRACTICE, so the stored type has to be put in afterwards. Without this a
  // cached 2 would come back as PRACTICE instead of PRACTICE_GROUP.
  practice.contentType = ContentTypeOf(Member(object, "contentType"));
  return practice;
}

std::vector<std::optional<bool>> FlagsOf(const Json& value) {
  std::vector<std::optional<bool>> flags;
  for (const Json& flag : ArrayOf(value)) flags.push_back(OptionalBoolOf(flag));
  return flags;
}

LearningStepApiData StepOf(const Json& object) {
  LearningStepApiData step;
  step.id = IntOf(Member(object, "id"));
  step.order = IntOf(Member(object, "order"));
  step.isCompleteContents = FlagsOf(Member(object, "isCompleteContents"));
  step.isCompleteExampleContents = FlagsOf(Member(object, "isCompleteExampleContents"));
  return step;
}

// Null is accepted for video, circuit and single missions, but the three members themselves must
// exist and codingMissions must be an array.
LearningStepContentApiData ContentOf(const Json& object) {
  LearningStepContentApiData content;
  content.video = OptionalBoolOf(Member(object, "video"));
  content.circuit = OptionalBoolOf(Member(object, "circuit"));
  for (const Json& m : ArrayOf(Member(object, "codingMissions"))) {
    if (m.is_null())
      content.codingMissions.emplace_back(std::nullopt);
    else
      content.codingMissions.emplace_back(CodingMission{IntOf(Member(m, "id")), BoolOf(Member(m, "isComplete"))});
  }
  return content;
}

// The result type follows from the reader passed in. Only ShapeError becomes none; other
// exceptions pass to the caller. The document dies on return, so a reader must give records that
// own their data, as the ones here do by copying strings out.
template <class Read>
auto Parse(const std::string& text, Read read) -> std::optional<decltype(read(std::declval<const Json&>()))> {
  Json doc = engine::ParseJson<Json>(text, false);
  if (doc.is_discarded()) return std::nullopt;
  try {
    return read(doc);
  } catch (const ShapeError&) {
    return std::nullopt;
  }
}

// Turns a reader of one record into a reader of an array. One bad element loses the whole list: if
// the second of three chapters lacks "links", the result is none, not two chapters. The lambda
// copies the function pointer, so it can outlive this call.
template <class Item>
auto ListReader(Item (*item)(const Json&)) {
  return [item](const Json& doc) {
    std::vector<Item> list;
    for (const Json& element : ArrayOf(doc)) list.push_back(item(element));
    return list;
  };
}

}  // namespace

std::string ToCacheText(const std::vector<ChapterDTO>& chapters) { return ListText(chapters); }
std::string ToCacheText(const std::vector<PracticeData>& practices) { return ListText(practices); }
std::string ToCacheText(const std::vector<LearningStepApiData>& steps) { return ListText(steps); }
// A content record is a single object, so it is written without the array that the list overloads
// add.
std::string ToCacheText(const LearningStepContentApiData& content) { return ToJson(content).dump(); }

// An empty optional means unusable text, while [] gives a present but empty list; callers must
// keep the two apart. Members that ChapterOf does not ask for are ignored.
std::optional<std::vector<ChapterDTO>> ChaptersFromCacheText(const std::string& text) {
  return Parse(text, ListReader(&ChapterOf));
}
std::optional<std::vector<PracticeData>> PracticesFromCacheText(const std::string& text) {
  return Parse(text, ListReader(&PracticeOf));
}
std::optional<std::vector<LearningStepApiData>> StepsFromCacheText(const std::string& text) {
  return Parse(text, ListReader(&StepOf));
}
// Passes ContentOf directly, without ListReader, to match the single object written by
// ToCacheText.
std::optional<LearningStepContentApiData> ContentFromCacheText(const std::string& text) {
  return Parse(text, &ContentOf);
}

}  // namespace LearningCourse::Common
