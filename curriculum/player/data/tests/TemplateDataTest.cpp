// The page records built from page objects: every kind with its fields, the exact keys, answers
// truncated to 32 bits, incomplete or ill-typed objects giving none; the page contract's readers; the
// template loads by kind; the shipped units build their records.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/resources/ResourceManager.h"
#include "course/mission/BlockCodingMissionTutorial.h"
#include "curriculum/pages/blockcoding/BlockCodingTemplateTutorial.h"
#include "curriculum/hosts/ArduinoEditor.h"
#include "curriculum/hosts/BlockCodingTemplate.h"
#include "curriculum/hosts/CodingTab.h"
#include "curriculum/examples/ExampleProjectPage.h"
#include "curriculum/pages/circuit/CircuitPopups.h"
#include "curriculum/pages/circuit/CircuitTemplate.h"
#include "curriculum/pages/circuit/CircuitTutorials.h"
#include "curriculum/pages/content/ContentPages.h"
#include "curriculum/pages/mission/BlockCodingMissionTemplate.h"
#include "curriculum/pages/quiz/QuizTemplate.h"
#include "curriculum/pages/quiz/QuizTemplateTutorial.h"
#include "curriculum/pages/remote/RemoteControllerTemplate.h"
#include "curriculum/pages/simulation/SimulationPage.h"
#include "curriculum/pages/simulation/SimulationTutorials.h"
#include "curriculum/player/popups/CurriculumPopups.h"
#include "curriculum/player/popups/StepTutorial.h"
#include "curriculum/catalogue/lists/CurriculumPage.h"
#include "curriculum/catalogue/lists/LearningCards.h"
#include "curriculum/catalogue/lists/LearningSubPages.h"
#include "curriculum/catalogue/progress/CurriculumModels.h"
#include "curriculum/pages/note/LearningNoteTemplate.h"
#include "curriculum/player/unit/CurriculumMenuButton.h"
#include "curriculum/player/unit/CurriculumUnitMain.h"
#include "curriculum/guide/GuidePages.h"
#include "curriculum/guide/UnitFAQ.h"
#include "curriculum/player/data/CurriculumTemplateData.h"
#include "curriculum/player/data/PageContract.h"
#include "curriculum/player/data/TemplateFactory.h"
#include "curriculum/player/testing/PageHost.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/objects/GameObject.h"

namespace Curriculum {
namespace {

using nlohmann::json;

// Takes the key from the page itself, as ReadUnitData does, but without its checks: value() throws
// when `page` is no object, so callers pass objects only.
std::shared_ptr<CurriculumTemplateData> Create(const json& page) {
  return TemplateDataFactory().CreateTemplateData(page.value("template_key", ""), page);
}

// One page of each kind, in the order the test below indexes them. The members "extra" and
// "anything" belong to no record and must be ignored, the mission has three paths for two
// explanations, and the quiz answers are fractions so that truncation shows.
constexpr const char* ALL_KINDS = R"({"CurriculumTemplateData": [
  {"template_key": "unit_title", "path": "p/title", "title": "t_title", "source": "t_source", "extra": 5},
  {"template_key": "image_only", "path": "p/only"},
  {"template_key": "image_and_text", "path": "p/text", "title": "t_head", "content": "t_body"},
  {"template_key": "indicator", "title": "t_section", "content": "t_desc", "menu_icon": "icon_book"},
  {"template_key": "circuit", "circuit_path": "c/led"},
  {"template_key": "block_coding", "toolbox": "tb", "circuit_path": "c/car", "project_key": "pk"},
  {"template_key": "block_coding_mission", "explains": ["m1", "m2"], "paths": ["i1", "i2", "i3"]},
  {"template_key": "quiz", "questions": ["q1", "q2", "q3"], "answers": [1.9, 0.5, -0.7], "explains": ["e1", "e2", "e3"]},
  {"template_key": "learning_note"},
  {"template_key": "remote_controller", "anything": [1]}
]})";

TEST(CurriculumTemplateData, AFileWithAllTenKindsBuildsEachClassWithItsFields) {
  std::vector<std::shared_ptr<CurriculumTemplateData>> records = ReadUnitData(ALL_KINDS, TemplateDataFactory());
  // Asserted rather than expected, since the lines below index up to records[9] and must not run
  // on a shorter vector.
  ASSERT_EQ(records.size(), 10u);
  const char* keys[] = {"unit_title", "image_only", "image_and_text", "indicator", "circuit", "block_coding",
                        "block_coding_mission", "quiz", "learning_note", "remote_controller"};
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(records[i]->templateKey, keys[i]);

  // Records keep page order, so the position tells which class to cast to. Each cast is asserted
  // before its fields are read, because a null pointer would crash the test instead of failing it.
  auto* title = dynamic_cast<UnitTitleTemplateData*>(records[0].get());
  ASSERT_TRUE(title);
  EXPECT_EQ(title->path, "p/title");
  EXPECT_EQ(title->title, "t_title");
  EXPECT_EQ(title->source, "t_source");
  auto* only = dynamic_cast<ImageOnlyTemplateData*>(records[1].get());
  ASSERT_TRUE(only);
  EXPECT_EQ(only->path, "p/only");
  auto* text = dynamic_cast<ImageAndTextTemplateData*>(records[2].get());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->path, "p/text");
  EXPECT_EQ(text->title, "t_head");
  EXPECT_EQ(text->content, "t_body");
  auto* indicator = dynamic_cast<IndicatorTemplateData*>(records[3].get());
  ASSERT_TRUE(indicator);
  EXPECT_EQ(indicator->title, "t_section");
  EXPECT_EQ(indicator->content, "t_desc");
  EXPECT_EQ(indicator->menuIcon, "icon_book");
  auto* circuit = dynamic_cast<CircuitTemplateData*>(records[4].get());
  ASSERT_TRUE(circuit);
  EXPECT_EQ(circuit->path, "c/led");
  auto* coding = dynamic_cast<BlockCodingTemplateData*>(records[5].get());
  ASSERT_TRUE(coding);
  EXPECT_EQ(coding->toolbox, "tb");
  EXPECT_EQ(coding->circuitPath, "c/car");
  EXPECT_EQ(coding->projectKey, "pk");
  auto* mission = dynamic_cast<BlockCodingMissionTemplateData*>(records[6].get());
  ASSERT_TRUE(mission);
  EXPECT_EQ(mission->explains, (std::vector<std::string>{"m1", "m2"}));
  EXPECT_EQ(mission->paths, (std::vector<std::string>{"i1", "i2", "i3"}));
  auto* quiz = dynamic_cast<QuizTemplateData*>(records[7].get());
  ASSERT_TRUE(quiz);
  EXPECT_EQ(quiz->questions, (std::vector<std::string>{"q1", "q2", "q3"}));
  // The three values tell truncation toward zero from its neighbours: rounding would turn 1.9 into
  // 2 and −0.7 into −1, and flooring would turn −0.7 into −1.
  EXPECT_EQ(quiz->answers, (std::vector<int32_t>{1, 0, 0})) << "1.9 → 1, 0.5 → 0, −0.7 → 0";
  EXPECT_EQ(quiz->explains, (std::vector<std::string>{"e1", "e2", "e3"}));
  EXPECT_TRUE(dynamic_cast<LearningNoteTemplateData*>(records[8].get()));
  EXPECT_TRUE(dynamic_cast<RemoteControllerTemplateData*>(records[9].get()));
}

TEST(CurriculumTemplateData, KeysAreExactAndCaseSensitive) {
  // Each inner list becomes a one-element array, and the outer list becomes an object because all
  // its elements are pairs that start with a string. The answer 1 comes from a C++ int and is
  // stored as signed, so it takes the int64 branch of TruncatedInt32, unlike a 1 parsed from text.
  const json quiz = {{"questions", {"q"}}, {"answers", {1}}, {"explains", {"e"}}};
  TemplateDataFactory factory;
  EXPECT_TRUE(factory.CreateTemplateData("quiz", quiz));
  // The page is complete and has just built under "quiz", so only the key can be the reason for a
  // refusal here: letter case, a trailing space or an unlisted name.
  for (const char* key : {"Quiz", "QUIZ", "quiz ", "", "video"})
    EXPECT_FALSE(factory.CreateTemplateData(key, quiz)) << key;
  // The kinds without fields read nothing, not even an object.
  EXPECT_TRUE(factory.CreateTemplateData("learning_note", json()));
  EXPECT_TRUE(factory.CreateTemplateData("remote_controller", json::array()));
}

// Each page has a recognised key, so the refusal comes from the Read method of its kind and not
// from the key lookup.
TEST(CurriculumTemplateData, IncompleteOrIllTypedPageObjectsGiveNone) {
  struct Case {
    const char* why;
    const char* page;
  };
  // The large answers take different branches of TruncatedInt32: 3e9 and -3e9 are parsed as floats
  // and fail the range check after truncation, while 3000000000 is parsed as an unsigned integer
  // and fails the comparison with 2147483647. A JSON true is no number at all and falls through to
  // none.
  const Case cases[] = {
      {"a missing member", R"({"template_key": "unit_title", "path": "p", "title": "t"})"},
      {"a number for a string", R"({"template_key": "image_only", "path": 5})"},
      {"null for a string", R"({"template_key": "indicator", "title": "t", "content": null, "menu_icon": "i"})"},
      {"a string for an array", R"({"template_key": "block_coding_mission", "explains": "m", "paths": ["p"]})"},
      {"a number in a string array", R"({"template_key": "block_coding_mission", "explains": ["m", 2], "paths": ["p", "q"]})"},
      {"an answer of 3e9", R"({"template_key": "quiz", "questions": ["q"], "answers": [3e9], "explains": ["e"]})"},
      {"an answer of 3000000000", R"({"template_key": "quiz", "questions": ["q"], "answers": [3000000000], "explains": ["e"]})"},
      {"an answer of -3e9", R"({"template_key": "quiz", "questions": ["q"], "answers": [-3e9], "explains": ["e"]})"},
      {"a true answer", R"({"template_key": "quiz", "questions": ["q"], "answers": [true], "explains": ["e"]})"},
      {"a text answer", R"({"template_key": "quiz", "questions": ["q"], "answers": ["1"], "explains": ["e"]})"},
      {"quiz arrays 3/3/2", R"({"template_key": "quiz", "questions": ["a", "b", "c"], "answers": [1, 0, 1], "explains": ["x", "y"]})"},
      {"quiz arrays 2/3/3", R"({"template_key": "quiz", "questions": ["a", "b"], "answers": [1, 0, 1], "explains": ["x", "y", "z"]})"},
      {"an empty quiz", R"({"template_key": "quiz", "questions": [], "answers": [], "explains": []})"},
      {"fewer paths than explains", R"({"template_key": "block_coding_mission", "explains": ["a", "b"], "paths": ["p"]})"},
      {"a mission without slides", R"({"template_key": "block_coding_mission", "explains": [], "paths": []})"},
      {"a circuit's path under the name of the field", R"({"template_key": "circuit", "path": "c"})"},
  };
  // json::parse throws on malformed text, so a typing error in the table fails the test instead of
  // passing as a page that builds nothing.
  for (const Case& c : cases) EXPECT_FALSE(Create(json::parse(c.page))) << c.why;
  // This is the accepting side of the limit: 2147483647.5 truncates to 2147483647, exactly the
  // largest int32, whereas a range check made before truncation would refuse it.
  EXPECT_TRUE(Create(json::parse(R"({"template_key": "quiz", "questions": ["q"], "answers": [2147483647.5], "explains": ["e"]})")))
      << "the largest 32-bit answer after truncation";
}

// In the fourth text the first page is valid and the second has the key "Quiz"; the result must
// still be empty, which shows that records built before the failure are not handed out.
TEST(CurriculumTemplateData, AUnitFileWithOneBadPageOrOfAnotherShapeBuildsNothing) {
  engine::LogCapture log;
  for (const char* text : {"", "[]", R"({"CurriculumTemplateData": {}})",
                           R"({"CurriculumTemplateData": [{"template_key": "image_only", "path": "p"}, {"template_key": "Quiz"}]})",
                           R"({"CurriculumTemplateData": [{"path": "p"}]})", R"({"CurriculumTemplateData": [7]})"})
    EXPECT_TRUE(ReadUnitData(text, TemplateDataFactory()).empty()) << text;
  // One error for each of the six texts: the first three fail the check of the file's shape, the
  // last three fail on a page, and reading stops at the first failing page.
  EXPECT_EQ(log.Texts().size(), 6u);
  // A present but empty array is a unit file of no pages: the loop does not run and the empty
  // vector is an ordinary result. A caller that has to tell this from a failure cannot do so by
  // the return value.
  EXPECT_TRUE(ReadUnitData(R"({"CurriculumTemplateData": []})", TemplateDataFactory()).empty());
}

// The page contract's readers: a controller gets its own kind or none, logged as the screens' readers log.
class ReaderProbe : public engine::Behaviour {};

// The log count is checked step by step, so the order of the calls matters: no line after the
// matching reads, one after the wrong record kind, three after the two wrong value types, and
// still three after the null and absent entries.
TEST(CurriculumPageContract, ARecordReadsAsItsOwnKindOnlyAndTheCallbackKeepsItsType) {
  engine::LogCapture log;
  engine::GameObject* object = engine::GameObject::Create("Probe");
  auto* reader = object->AddComponent<ReaderProbe>();
  RecordPtr quiz = Create(json::parse(R"({"template_key": "quiz", "questions": ["q"], "answers": [1], "explains": ["e"]})"));
  bool called = false;
  // The lambda becomes a Box::BoolAction at the parameter of PageArgs, so it is boxed under the
  // type CallbackArgOf looks up. It holds `called` by reference and may only run while this test's
  // locals exist.
  engine::Args args = PageArgs(quiz, [&called](bool done) { called = done; });

  // Comparing the pointers shows that the reader receives the very record that was passed in,
  // sharing its ownership, and not a copy.
  EXPECT_EQ(RecordArgOf<QuizTemplateData>(*reader, args, 0), quiz);
  EXPECT_TRUE(log.Texts().empty());
  engine::Box::BoolAction callback = CallbackArgOf(*reader, args, 1);
  ASSERT_TRUE(callback);
  callback(true);
  EXPECT_TRUE(called);

  // The entry does hold a RecordPtr, so the lookup succeeds and the dynamic cast from quiz to
  // image record is what fails.
  EXPECT_FALSE(RecordArgOf<ImageOnlyTemplateData>(*reader, args, 0)) << "another kind reads as none";
  ASSERT_EQ(log.Texts().size(), 1u);
  EXPECT_NE(log.Texts()[0].find("Argument 0 of"), std::string::npos) << log.Texts()[0];
  // Here the lookup itself fails: a string is no RecordPtr and, in the next line, an int is no
  // callback. Both end in the same log call as a failed cast.
  EXPECT_FALSE(RecordArgOf<QuizTemplateData>(*reader, engine::Args{std::string("quiz")}, 0));
  EXPECT_FALSE(CallbackArgOf(*reader, engine::Args{quiz, 1}, 1));
  EXPECT_EQ(log.Texts().size(), 3u);
  // IsNull answers for a null entry and for an index past the end alike, and it is asked before
  // the lookup, so neither reaches the log.
  EXPECT_FALSE(RecordArgOf<QuizTemplateData>(*reader, engine::Args{nullptr}, 0));
  EXPECT_FALSE(RecordArgOf<QuizTemplateData>(*reader, engine::Args{}, 0));
  EXPECT_EQ(log.Texts().size(), 3u) << "null and absent entries are quiet";
  // Destroyed last, because the logged message takes its component name from `reader`, which
  // belongs to this object.
  engine::Object::Destroy(object);
}

// On the shipped assets: the templates load by kind and the shipped units build.
class CurriculumAssets : public testing::PageHost {
 protected:
  // Loads a unit file uncached and builds its records, giving an empty vector when the load fails.
  // Callers therefore assert the size before they index the result.
  std::vector<std::shared_ptr<CurriculumTemplateData>> Unit(const std::string& address) {
    auto load = KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::TextAsset>(address, false);
    Until([&] { return load.IsCompleted(); });
    EXPECT_TRUE(load.IsCompleted() && !load.IsFaulted() && load.Result()) << address;
    // Repeats the conditions of the expectation above, since EXPECT only records a failure and
    // carries on, and the ASSERT forms cannot be used in a function that returns a value. Result()
    // is read only after a completed load without a fault.
    if (!load.IsCompleted() || load.IsFaulted() || !load.Result()) return {};
    return ReadUnitData(load.Result()->text, TemplateDataFactory());
  }
};

TEST_F(CurriculumAssets, TheTemplateOfAKindLoadsCachedAndAnUnknownKindLoadsNothing) {
  EXPECT_EQ(TemplateFactory::TemplateAddressOf("quiz"), "Assets/Prefabs/Frames/SubPage_QuizTemplate.prefab");
  TemplateFactory factory;
  auto load = factory.LoadTemplate("image_only");
  ASSERT_TRUE(load);
  Until([&] { return load->IsCompleted(); });
  ASSERT_TRUE(load->IsCompleted() && !load->IsFaulted() && load->Result());
  EXPECT_TRUE(KIVO::ResourceManager::Instance()->IsCached("Assets/Prefabs/Frames/SubPage_ImageOnlyTemplate.prefab"));
  // Counted after the first template is in the cache, so any difference further down could only
  // come from the unknown keys.
  const size_t cached = KIVO::ResourceManager::Instance()->CachedCount();
  // Each of these keys gives an empty optional at once, so there is no task to wait for before the
  // cache is counted again.
  for (const char* key : {"video", "Quiz", ""}) EXPECT_FALSE(factory.LoadTemplate(key)) << key;
  EXPECT_EQ(KIVO::ResourceManager::Instance()->CachedCount(), cached);
}

// The page counts, positions and answers are those of the shipped unit files, so a change to the
// pages of either unit has to be matched here. The asserted sizes also protect the indexing:
// led[5] needs at least six pages and car[3] at least four.
TEST_F(CurriculumAssets, TheShippedUnitsBuildTheirPages) {
  std::vector<std::shared_ptr<CurriculumTemplateData>> led = Unit("JsonFiles/CurriculumUnits/first_steps_u01");
  ASSERT_EQ(led.size(), 7u);
  auto* quiz = dynamic_cast<QuizTemplateData*>(led[5].get());
  ASSERT_TRUE(quiz);
  EXPECT_EQ(quiz->answers, (std::vector<int32_t>{1, 0, 1}));
  std::vector<std::shared_ptr<CurriculumTemplateData>> car = Unit("JsonFiles/CurriculumUnits/moving_robot_u01");
  ASSERT_EQ(car.size(), 5u);
  auto* mission = dynamic_cast<BlockCodingMissionTemplateData*>(car[2].get());
  ASSERT_TRUE(mission);
  EXPECT_EQ(mission->paths.size(), 3u);
  EXPECT_TRUE(dynamic_cast<RemoteControllerTemplateData*>(car[3].get()));
}

// The pages built so far; learning_note, circuit and block_coding bring their own templates.
TEST_F(CurriculumAssets, EveryShippedPageTemplateBindsWithoutAMissingChild) {
  // Seven of the ten kinds are listed; a kind added to the template table is not covered until its
  // key is added here too.
  for (const char* key : {"unit_title", "image_only", "image_and_text", "indicator", "block_coding_mission", "quiz",
                          "remote_controller"}) {
    KIVO::Frame* frame = OpenKind(key, nullptr);
    ASSERT_TRUE(frame) << key;
    // rfind with position 0 can match only at the start, so this is a prefix test: the object's
    // name must begin with the class name of its view, and anything may follow it.
    EXPECT_EQ(frame->gameObject()->name.rfind(engine::ComponentRegistry::NameOf(*frame), 0), 0u)
        << "a copy is named after its template: " << frame->gameObject()->name;
    engine::Object::Destroy(frame->gameObject());
  }
  // This template has no key in the template table, so it is opened by its address and not by
  // kind.
  ASSERT_TRUE(OpenAddress("Assets/Prefabs/Frames/SubPage_VideoOnlyTemplate", nullptr));
  // Read after the last page was opened, so one pass covers the loop and the video page together.
  // Only lines containing "Not Found" fail the test; other logged lines are tolerated.
  for (const std::string& line : log.Texts()) EXPECT_EQ(line.find("Not Found"), std::string::npos) << line;
}

}  // namespace
}  // namespace Curriculum
