/*
 * Moves the course assets between memory and their authored form through a FieldVisitor, one
 * Fields method serving both directions and IsReading telling them apart. Fields that refer to
 * another course asset go through CourseAssetValue, which takes the asset from the store by
 * address or builds it inline from its "$type". Both routes rest on the Kinds table and end in a
 * check against the type the field wants. Inline assets read their own fields the same way, so a
 * course descends through steps and practices to simulations. A reference that cannot be resolved
 * throws from FailLoad and so ends the read of the whole tree.
 */
#include "course/data/LearningCourseAssets.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <typeindex>

#include "platform/assets/AssetHandle.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Catalogue.h"
#include "platform/core/log/Log.h"

namespace LearningCourse::Common {

namespace {

// One kind a course-asset field may hold: how to make it inline, and its base from what the store
// loaded as the kind's own type.
struct Kind {
  // Handed to LoadSync in LoadByAddress, so the store is asked for the same type that fromLoaded
  // casts back to.
  std::type_index type;
  std::function<std::shared_ptr<CourseAsset>()> make;
  std::function<std::shared_ptr<CourseAsset>(const std::shared_ptr<void>&)> fromLoaded;
};

// A shared_ptr<void> carries no usable type, so the loaded pointer is first cast back to exactly T
// and only then converted to CourseAsset. Casting from void straight to the base would skip any
// pointer adjustment between the two.
template <class T>
Kind KindOf() {
  return {typeid(T), [] { return std::make_shared<T>(); },
          [](const std::shared_ptr<void>& loaded) { return std::shared_ptr<CourseAsset>(std::static_pointer_cast<T>(loaded)); }};
}

// Each key must equal what the class returns from Kind(): writing puts Kind() into "$type", and
// reading looks that text up here. A new asset class needs an entry before it can be read, inline
// or by address. The table is built on first use, and std::less<> allows lookups without making a
// std::string.
const std::map<std::string, Kind, std::less<>>& Kinds() {
  static const std::map<std::string, Kind, std::less<>> kinds = {
      {"TheoryVideo", KindOf<TheoryVideo>()},     {"CodingSimulation", KindOf<CodingSimulation>()},
      {"Practice", KindOf<Practice>()},           {"LearningStep", KindOf<LearningStep>()},
      {"KivoKitStep", KindOf<KivoKitStep>()},     {"CLanguageStep", KindOf<CLanguageStep>()},
      {"Certification", KindOf<Certification>()}, {"LearningCourse", KindOf<LearningCourse>()},
  };
  return kinds;
}

// The store logs only the address of a failed load, so the reason is logged here first.
[[noreturn]] void FailLoad(const std::string& why) {
  engine::Log::Error("Course asset: " + why);
  throw std::runtime_error(why);
}

// Starts from an empty text, which callers take to mean that the field names nothing.
std::string ReadString(engine::FieldVisitor& v, std::string_view name) {
  std::string text;
  v.Field(name, text);
  return text;
}

// The asset a course field names by address, as the kind the catalogue gives it.
std::shared_ptr<CourseAsset> LoadByAddress(const std::string& address) {
  // Without a catalogue, each address counts as unknown and fails with the same message.
  const engine::Catalogue* catalogue = engine::Assets::catalogue();
  const engine::CatalogueEntry* entry = catalogue ? catalogue->Find(address) : nullptr;
  if (!entry) FailLoad("no course asset at address '" + address + "'");
  // The catalogue's type is checked before anything is loaded, so an address that leads to some
  // other sort of asset fails with its type named in the message.
  auto kind = Kinds().find(entry->type);
  if (kind == Kinds().end())
    FailLoad("the asset at address '" + address + "' is a " + entry->type + ", no course asset");
  try {
    std::shared_ptr<void> loaded = engine::Assets::LoadSync(address, "", kind->second.type);
    if (!loaded) FailLoad("the course asset at address '" + address + "' is empty");
    return kind->second.fromLoaded(loaded);
  } catch (const engine::AssetException& e) {
    FailLoad("the course asset at address '" + address + "' did not load: " + e.what());
  }
}

// Reads a field that holds a T by address or inline ("$type"); anything else leaves it none. A kind
// that is unknown or not a T, or an address that does not load, fails the read.
template <class T>
void CourseAssetField(engine::FieldVisitor& v, std::string_view name, std::shared_ptr<T>& asset);

// Writing uses the inline form, "$type" followed by the asset's own fields. Reading tries the
// address first, so in {"asset": "a", "$type": "Practice"} the "$type" is ignored and the
// catalogue decides the kind.
template <class T>
void CourseAssetValue(engine::FieldVisitor& v, std::shared_ptr<T>& asset, std::string_view where) {
  if (!v.IsReading()) {
    if (!asset) return;
    std::string kind(asset->Kind());
    v.Field("$type", kind);
    asset->Fields(v);
    return;
  }
  // Cleared first, so a field with neither an address nor a "$type" ends as none and does not keep
  // an earlier asset.
  asset = nullptr;
  std::string address = ReadString(v, "asset");
  std::string kindName = ReadString(v, "$type");
  std::shared_ptr<CourseAsset> read;
  if (!address.empty()) {
    read = LoadByAddress(address);
  } else if (!kindName.empty()) {
    auto kind = Kinds().find(kindName);
    if (kind == Kinds().end()) FailLoad("unknown \"$type\" \"" + kindName + "\" in " + std::string(where));
    // The order matters: the asset is made with its defaults, then filled, and OnAfterDeserialize
    // runs last so that it sees the fields already read.
    read = kind->second.make();
    read->Fields(v);
    read->OnAfterDeserialize();
  } else {
    return;
  }
  // The table yields any course kind, so the cast decides whether it fits the field. A
  // LearningStep fits a list of LearningCourseStep because it derives from it; a Practice in the
  // same list gives null and fails the read.
  asset = std::dynamic_pointer_cast<T>(read);
  if (!asset) FailLoad("a " + std::string(read->Kind()) + " where " + std::string(where) + " wants another kind");
}

template <class T>
void CourseAssetField(engine::FieldVisitor& v, std::string_view name, std::shared_ptr<T>& asset) {
  // An absent asset is left out of the written form entirely, without an empty object under its
  // name.
  if (!v.IsReading() && !asset) return;
  if (!v.Enter(name)) return;
  CourseAssetValue(v, asset, name);
  v.Leave();
}

// Unlike a single field, a list may not hold none: an entry {} at index 1 of practices fails with
// "entry 1 of practices is no course asset". Reading replaces the old contents with n empty slots
// before filling them, and entry order is kept.
template <class T>
void CourseAssetList(engine::FieldVisitor& v, std::string_view name, std::vector<std::shared_ptr<T>>& list) {
  if (!v.Enter(name)) return;
  size_t n = v.List(list.size());
  if (v.IsReading()) list.assign(n, nullptr);
  for (size_t i = 0; i < n; ++i) {
    if (!v.EnterIndex(i)) continue;
    CourseAssetValue(v, list[i], name);
    v.Leave();
    if (v.IsReading() && !list[i]) FailLoad("entry " + std::to_string(i) + " of " + std::string(name) + " is no course asset");
  }
  v.Leave();
}

// An engine asset field ({"asset": address}) whose address must load.
template <class T>
void CheckedAssetField(engine::FieldVisitor& v, std::string_view name, std::shared_ptr<T>& asset) {
  std::string address;
  // The address is read by itself ahead of the ordinary read, because a null handle afterwards
  // does not tell whether the field named no asset or named one that failed. Only the second case
  // is an error.
  if (v.IsReading() && v.Enter(name)) {
    address = ReadString(v, "asset");
    v.Leave();
  }
  v.Field(name, asset);
  if (v.IsReading() && !address.empty() && !asset)
    FailLoad("the asset at address '" + address + "' of " + std::string(name) + " did not load");
}

// The circuit of a practice: a CircuitAssemble by address or inline.
void CircuitField(engine::FieldVisitor& v, std::shared_ptr<CircuitAssemble>& circuit) {
  if (!v.IsReading()) {
    v.Field("circuit", circuit);
    return;
  }
  circuit = nullptr;
  if (!v.Enter("circuit")) return;
  std::string address = ReadString(v, "asset");
  std::string kind = ReadString(v, "$type");
  if (!address.empty()) {
    try {
      // A circuit has a single possible type, so there is no lookup in Kinds; the cast from void
      // is right because the same type was requested from the store.
      circuit = std::static_pointer_cast<CircuitAssemble>(engine::Assets::LoadSync(address, "", typeid(CircuitAssemble)));
    } catch (const engine::AssetException& e) {
      FailLoad("the circuit at address '" + address + "' did not load: " + e.what());
    }
  } else if (kind == "CircuitAssemble") {
    circuit = std::make_shared<CircuitAssemble>();
    circuit->Fields(v);
    circuit->OnAfterDeserialize();
  } else if (!kind.empty()) {
    // Only a "$type" that is present and different fails; with no address and no "$type" the
    // practice simply has no circuit.
    FailLoad("a circuit of \"$type\" \"" + kind + "\"");
  }
  v.Leave();
}

}  // namespace

// The quoted names are the keys in the authored JSON, here and in the methods below, so changing
// one stops existing assets from filling that field.
void TheoryVideo::Fields(engine::FieldVisitor& v) {
  v.Field("id", id);
  v.Field("title", title);
  v.Field("difficulty", difficulty);
  v.Field("videoUrl", videoUrl);
}

void Missions::Fields(engine::FieldVisitor& v) {
  v.Field("missionTitle", missionTitle);
  v.Field("missionDetail", missionDetail);
  v.Field("code", code);
}

void TutorialInfo::Fields(engine::FieldVisitor& v) {
  v.Field("tutorialPlayerPrefs", tutorialPlayerPrefs);
  v.Field("tutorialType", tutorialType);
  v.Field("inputDevice", inputDevice);
  v.Field("index", index);
  v.Field("command", command);
  v.Field("speechBubbleType", speechBubbleType);
  v.Field("tutorialTxtKey", tutorialTxtKey);
}

void CodingSimulation::Fields(engine::FieldVisitor& v) {
  CheckedAssetField(v, "simulationGameObject", simulationGameObject);
  v.Field("shouldAdjustCamera", shouldAdjustCamera);
  v.Field("cameraPosition", cameraPosition);
  v.Field("hasPiezoBuzzer", hasPiezoBuzzer);
  v.Field("inputDevices", inputDevices);
  v.Field("missions", missions);
  v.Field("tutorialInfos", tutorialInfos);
}

void Practice::Fields(engine::FieldVisitor& v) {
  v.Field("title", title);
  CircuitField(v, circuit);
  CourseAssetList(v, "codingSimulation", codingSimulation);
}

void ChapterContentsData::Fields(engine::FieldVisitor& v) {
  v.Field("title", title);
  v.Field("isPro", isPro);
  v.Field("isActive", isActive);
}

// The override replaces the base method, so the shared title and flags are read only because the
// base is called explicitly.
void CLanguageLesson::Fields(engine::FieldVisitor& v) {
  ChapterContentsData::Fields(v);
  v.Field("isTheory", isTheory);
  v.Field("shouldLocalizedTitle", shouldLocalizedTitle);
}

void CLanguageExampleProject::Fields(engine::FieldVisitor& v) {
  ChapterContentsData::Fields(v);
  v.Field("level", level);
  CheckedAssetField(v, "thumbnail", thumbnail);
}

void LearningCourseStep::Fields(engine::FieldVisitor& v) {
  v.Field("id", id);
  v.Field("name", name);
  v.Field("thumbnailkey", thumbnailkey);
  v.Field("stepState", stepState);
  v.Field("stepProgram", stepProgram);
  CheckedAssetField(v, "stepCard", stepCard);
}

// The shared step fields come from the explicit base call; Certification, which adds no fields,
// inherits that base method unchanged.
void LearningStep::Fields(engine::FieldVisitor& v) {
  LearningCourseStep::Fields(v);
  CourseAssetField(v, "theoryVideo", theoryVideo);
  CourseAssetList(v, "practices", practices);
}

void KivoKitStep::Fields(engine::FieldVisitor& v) {
  LearningCourseStep::Fields(v);
  v.Field("adImageKey", adImageKey);
  v.Field("purchaseLink", purchaseLink);
  CourseAssetList(v, "practices", practices);
}

// Lessons and example projects are plain values held by the step, so they carry no "$type" and
// cannot be given by address as practices can.
void CLanguageStep::Fields(engine::FieldVisitor& v) {
  LearningCourseStep::Fields(v);
  v.Field("lessons", lessons);
  v.Field("exampleProjects", exampleProjects);
}

void LearningCourse::Fields(engine::FieldVisitor& v) { CourseAssetList(v, "learningCourseSteps", learningCourseSteps); }

}  // namespace LearningCourse::Common
