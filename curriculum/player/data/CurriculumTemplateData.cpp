/*
 * Turns the JSON text of a curriculum unit into typed page records. ReadUnitData parses the text
 * and passes each page with its "template_key" to a factory; TemplateDataFactory finds the key in
 * KINDS and calls that row's build function, which runs the Read of the record class or, for kinds
 * without fields, just makes the object. Failure travels back as a value: a helper returns false,
 * Read gives null, the factory passes the null on, and ReadUnitData logs the page and drops the
 * whole unit.
 */
#include "curriculum/player/data/CurriculumTemplateData.h"

#include <cmath>
#include <limits>
#include <optional>

#include "platform/core/log/Log.h"
#include "platform/core/text/JsonDepth.h"

namespace Curriculum {
namespace {

using nlohmann::json;

// A member read into its field; false when it is absent or of another JSON type.
bool ReadString(const json& page, const char* member, std::string& out) {
  auto it = page.find(member);
  if (it == page.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

// Fills `out` in array order and stops at the first element that is no string, so after false
// `out` may hold the elements before it; the Read methods then discard the record. An empty array
// reads as true, which is why callers that need entries check the sizes themselves.
bool ReadStrings(const json& page, const char* member, std::vector<std::string>& out) {
  auto it = page.find(member);
  if (it == page.end() || !it->is_array()) return false;
  out.clear();
  for (const json& element : *it) {
    if (!element.is_string()) return false;
    out.push_back(element.get<std::string>());
  }
  return true;
}

// A number truncated toward zero; none when it is no number or lies outside 32 bits after truncation.
std::optional<int32_t> TruncatedInt32(const json& value) {
  if (value.is_number_integer()) {
    // Non-negative literals are parsed as unsigned, and is_number_integer() holds for them too, so
    // they are split off before the signed read: a value above the int64 range would wrap there.
    // 3000000000 exceeds 2147483647 and gives none.
    if (value.is_number_unsigned()) {
      const auto u = value.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
      return static_cast<int32_t>(u);
    }
    const auto i = value.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(i);
  }
  if (!value.is_number_float()) return std::nullopt;
  // Truncating comes before the range check, so 2147483647.5 becomes 2147483647 and passes. The
  // check must precede the cast, because converting a double outside the int32 range is undefined;
  // isfinite is needed for NaN, which passes both comparisons.
  const double truncated = std::trunc(value.get<double>());
  if (!std::isfinite(truncated) || truncated < std::numeric_limits<int32_t>::min() ||
      truncated > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(truncated);
}

bool ReadInts(const json& page, const char* member, std::vector<int32_t>& out) {
  auto it = page.find(member);
  if (it == page.end() || !it->is_array()) return false;
  out.clear();
  for (const json& element : *it) {
    std::optional<int32_t> value = TruncatedInt32(element);
    if (!value) return false;
    out.push_back(*value);
  }
  return true;
}

// Ignores the page and succeeds for any JSON value, so these kinds cannot fail to build.
template <class T>
std::shared_ptr<CurriculumTemplateData> Empty(const json&) {
  return std::make_shared<T>();
}

// Gives each Read the one signature that Kind::build can point to: the shared_ptr to T converts to
// the base pointer on return, while a pointer to T::Read itself would not convert.
template <class T>
std::shared_ptr<CurriculumTemplateData> Built(const json& page) {
  return T::Read(page);
}

struct Kind {
  std::string_view key;
  std::shared_ptr<CurriculumTemplateData> (*build)(const json&);
};

// The keys must stay in step with TEMPLATES in TemplateFactory.cpp, which lists the same ten: a
// kind present in one table only would have a record without a template, or the reverse.
constexpr Kind KINDS[] = {
    {"unit_title", Built<UnitTitleTemplateData>},
    {"image_only", Built<ImageOnlyTemplateData>},
    {"image_and_text", Built<ImageAndTextTemplateData>},
    {"indicator", Built<IndicatorTemplateData>},
    {"circuit", Built<CircuitTemplateData>},
    {"block_coding", Built<BlockCodingTemplateData>},
    {"block_coding_mission", Built<BlockCodingMissionTemplateData>},
    {"quiz", Built<QuizTemplateData>},
    {"learning_note", Empty<LearningNoteTemplateData>},
    {"remote_controller", Empty<RemoteControllerTemplateData>},
};

}  // namespace

std::shared_ptr<UnitTitleTemplateData> UnitTitleTemplateData::Read(const json& page) {
  auto data = std::make_shared<UnitTitleTemplateData>();
  if (!page.is_object() || !ReadString(page, "path", data->path) || !ReadString(page, "title", data->title) ||
      !ReadString(page, "source", data->source))
    return nullptr;
  return data;
}

std::shared_ptr<ImageOnlyTemplateData> ImageOnlyTemplateData::Read(const json& page) {
  auto data = std::make_shared<ImageOnlyTemplateData>();
  if (!page.is_object() || !ReadString(page, "path", data->path)) return nullptr;
  return data;
}

std::shared_ptr<ImageAndTextTemplateData> ImageAndTextTemplateData::Read(const json& page) {
  auto data = std::make_shared<ImageAndTextTemplateData>();
  if (!page.is_object() || !ReadString(page, "path", data->path) || !ReadString(page, "title", data->title) ||
      !ReadString(page, "content", data->content))
    return nullptr;
  return data;
}

std::shared_ptr<IndicatorTemplateData> IndicatorTemplateData::Read(const json& page) {
  auto data = std::make_shared<IndicatorTemplateData>();
  if (!page.is_object() || !ReadString(page, "title", data->title) || !ReadString(page, "content", data->content) ||
      !ReadString(page, "menu_icon", data->menuIcon))
    return nullptr;
  return data;
}

// The JSON member is "circuit_path" though the field is `path`; a page that carries "path" instead
// builds nothing.
std::shared_ptr<CircuitTemplateData> CircuitTemplateData::Read(const json& page) {
  auto data = std::make_shared<CircuitTemplateData>();
  if (!page.is_object() || !ReadString(page, "circuit_path", data->path)) return nullptr;
  return data;
}

std::shared_ptr<BlockCodingTemplateData> BlockCodingTemplateData::Read(const json& page) {
  auto data = std::make_shared<BlockCodingTemplateData>();
  if (!page.is_object() || !ReadString(page, "toolbox", data->toolbox) ||
      !ReadString(page, "circuit_path", data->circuitPath) || !ReadString(page, "project_key", data->projectKey))
    return nullptr;
  return data;
}

std::shared_ptr<BlockCodingMissionTemplateData> BlockCodingMissionTemplateData::Read(const json& page) {
  auto data = std::make_shared<BlockCodingMissionTemplateData>();
  if (!page.is_object() || !ReadStrings(page, "explains", data->explains) || !ReadStrings(page, "paths", data->paths))
    return nullptr;
  // Every slide needs its picture; the page shows one slide at least.
  if (data->explains.empty() || data->paths.size() < data->explains.size()) return nullptr;
  return data;
}

std::shared_ptr<QuizTemplateData> QuizTemplateData::Read(const json& page) {
  auto data = std::make_shared<QuizTemplateData>();
  if (!page.is_object() || !ReadStrings(page, "questions", data->questions) ||
      !ReadInts(page, "answers", data->answers) || !ReadStrings(page, "explains", data->explains))
    return nullptr;
  // Both other arrays are measured against the questions, so one question number indexes all
  // three: sizes 3/3/2 and 2/3/3 both give none.
  const size_t count = data->questions.size();
  if (count == 0 || data->answers.size() != count || data->explains.size() != count) return nullptr;
  return data;
}

std::shared_ptr<CurriculumTemplateData> TemplateDataFactory::CreateTemplateData(std::string_view templateKey,
                                                                                const json& page) const {
  for (const Kind& kind : KINDS) {
    if (kind.key != templateKey) continue;
    std::shared_ptr<CurriculumTemplateData> data = kind.build(page);
    // Read does not fill templateKey, so it is set here once the build has succeeded. A null goes
    // back as it is, and the caller cannot tell an unknown key from an incomplete page.
    if (data) data->templateKey = std::string(templateKey);
    return data;
  }
  return nullptr;
}

std::vector<std::shared_ptr<CurriculumTemplateData>> ReadUnitData(std::string_view text,
                                                                  const ITemplateDataFactory& factory) {
  json file = engine::ParseJson<json>(text, false);
  // contains() has to come before the subscript: `file` is not const, so operator[] would insert a
  // null member for a missing name.
  if (file.is_discarded() || !file.is_object() || !file.contains("CurriculumTemplateData") ||
      !file["CurriculumTemplateData"].is_array()) {
    engine::Log::Error("The unit data is no object with a \"CurriculumTemplateData\" array");
    return {};
  }
  std::vector<std::shared_ptr<CurriculumTemplateData>> records;
  int index = 0;
  for (const json& page : file["CurriculumTemplateData"]) {
    // The subscript on a const json needs an existing key, hence the contains() check first. A
    // page that is no object, or whose key is missing or no string, ends as a null record without
    // reaching the factory.
    const json* key = page.is_object() && page.contains("template_key") ? &page["template_key"] : nullptr;
    std::shared_ptr<CurriculumTemplateData> record =
        key && key->is_string() ? factory.CreateTemplateData(key->get<std::string>(), page) : nullptr;
    // One failing page discards the records already built, so a caller never receives a unit with
    // gaps. The logged index counts from 0: a bad second page is reported as page 1.
    if (!record) {
      engine::Log::Error("Page " + std::to_string(index) + " of the unit data builds no record");
      return {};
    }
    records.push_back(std::move(record));
    ++index;
  }
  return records;
}

}  // namespace Curriculum
