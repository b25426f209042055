/*
 * Checks the app/util helpers group by group: binding by child path, localised text and toasts,
 * block XML, numbers from text, rotation, small records, stored tables and sprite sheets. Tests
 * that need the log or a reset loop use the Utilities fixture, so they can compare exact messages
 * as well as results. The toast test builds on ScreenTest because it needs a screen manager, and
 * tests of plain functions and records run without a fixture.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/framework/tests/ScreenTestSupport.h"
#include "app/util/GameEnum.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/Position2D.h"
#include "app/util/SerializableDictionary.h"
#include "app/util/SpriteSheetManager.h"
#include "app/util/Timer.h"
#include "app/util/UtilMethod.h"
#include "app/util/Util_Convert.h"
#include "app/util/Util_Transform.h"
#include "platform/assets/Assets.h"
#include "platform/core/text/Culture.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/device/i18n/Localization.h"
#include "platform/templates/JsonFields.h"
#include "platform/ui/text/Text.h"

namespace KIVO {
namespace {

class Utilities : public ::testing::Test {
 protected:
  // The reset also runs the registered reset hooks, among them the one that empties the sprite
  // sheet cache once that cache has been used.
  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    engine::Loop::Reset();
  }
  void TearDown() override { engine::Loop::Reset(); }
  // A member, so it is constructed before SetUp runs and captures from the start of each test.
  // Tests that expect no lines rely on the setup being silent.
  engine::LogCapture log;
};

// ---- binding by child path ----

TEST_F(Utilities, LinkComponentBindsTheComponentAtTheChildPath) {
  engine::GameObject* root = engine::GameObject::Create("Page_Lobby");
  engine::GameObject* bar = engine::GameObject::Create("Area_TopMenuBar", root);
  engine::GameObject* tab = engine::GameObject::Create("MenuTab", bar);
  engine::GameObject* toggle = engine::GameObject::Create("Toggle_Coding", tab);
  auto* text = toggle->AddComponent<engine::Text>();
  // A child of the same name elsewhere must not be found: the path is relative, not a search.
  engine::GameObject::Create("Toggle_Coding", root)->AddComponent<engine::Text>();

  engine::Ref<engine::Text> field;
  GameObjectExtension::LinkComponent(root->transform(), "Area_TopMenuBar/MenuTab/Toggle_Coding", field);
  EXPECT_EQ(field.Get(), text);
  // The raw-pointer overload must find the same component as the Ref overload above.
  engine::Text* raw = nullptr;
  GameObjectExtension::LinkComponent(root->transform(), "Area_TopMenuBar/MenuTab/Toggle_Coding", raw);
  EXPECT_EQ(raw, text);
  engine::Ref<engine::GameObject> object;
  GameObjectExtension::LinkGameObject(root->transform(), "Area_TopMenuBar/MenuTab", object);
  EXPECT_EQ(object.Get(), tab);
  // Successful bindings log nothing.
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Utilities, BindingFailuresLogTheirExactTextAndKeepTheField) {
  engine::GameObject* root = engine::GameObject::Create("Popup_Alert");
  engine::GameObject* label = engine::GameObject::Create("txt_title", root);
  engine::GameObject* kept = engine::GameObject::Create("kept", root);
  auto* keptText = kept->AddComponent<engine::Text>();

  // Starts out bound, so the checks below can tell a field that kept its value from one that was
  // cleared.
  engine::Ref<engine::Text> field(keptText);
  // Two different failures: here the child is missing, while on the next line the child exists but
  // has no Text component. Each has its own message.
  GameObjectExtension::LinkComponent(root->transform(), "Area/txt_missing", field);
  GameObjectExtension::LinkComponent(root->transform(), "txt_title", field);
  engine::GameObject* object = kept;
  GameObjectExtension::LinkGameObject(root->transform(), "btn_none", object);

  EXPECT_EQ(field.Get(), keptText);
  EXPECT_EQ(object, kept);
  (void)label;
  ASSERT_EQ(log.Lines().size(), 3u);
  EXPECT_EQ(log.Texts()[0], "Not Found Child : LinkComponent, Area/txt_missing at Popup_Alert");
  EXPECT_EQ(log.Texts()[1], "Not Found Component : LinkComponent, txt_title at Popup_Alert");
  EXPECT_EQ(log.Texts()[2], "Not Found Child : LinkGameObject, btn_none at Popup_Alert");
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 3u);
}

// ---- localised text and toasts ----

TEST_F(Utilities, GetLocalizedTextWarnsOfAMissingKeyAndReturnsEmpty) {
  // message_blank is a known key whose texts are empty. It must give the same empty result and
  // warning as message_none, which is not in the table at all.
  engine::Localization::ImportCsv("Key,English,Korean\nmessage_hello,Hello,안녕\nmessage_blank,,\n");
  EXPECT_EQ(UtilMethod::GetLocalizedText("message_hello"), "Hello");
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(UtilMethod::GetLocalizedText("message_blank"), "");
  EXPECT_EQ(UtilMethod::GetLocalizedText("message_none"), "");
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Localize key(message_blank) is may not exist.",
                                                   "Localize key(message_none) is may not exist."}));
  EXPECT_EQ(log.Count(engine::LogLevel::WARNING), 2u);
}

// Takes the screen manager, the templates and the frame stepping from ScreenTest.
class Toasts : public testing::ScreenTest {};

TEST_F(Toasts, ShowToastOpensTheToastWithMessageAndCodeWithoutWaiting) {
  templates->Add(FRAME_KEY::POPUP_TOAST, {.name = "Toast"});
  // Delays the toast's creation by two frames, so the empty stack checked right after the call
  // shows that ShowToast does not wait.
  templates->instantiateFrames = 2;
  UtilMethod::ShowToast("Saved", TOAST_CODE::ERROR);
  EXPECT_TRUE(Manager().ToastStack().empty());  // returned before the toast is shown
  Settle();
  ASSERT_EQ(Manager().ToastStack().size(), 1u);
  testing::ProbeController* toast = ControllerOf(Manager().ToastStack()[0]);
  ASSERT_NE(toast, nullptr);
  // The arguments keep the order ShowToast packs them in: message at 0, code at 1.
  EXPECT_EQ(toast->lastArgs.Get<std::string>(0), "Saved");
  EXPECT_EQ(toast->lastArgs.GetEnum<TOAST_CODE>(1), TOAST_CODE::ERROR);
}

TEST(ToastCode, MembersKeepTheirNumbers) {
  EXPECT_EQ(static_cast<int>(TOAST_CODE::SUCCESS), 0);
  EXPECT_EQ(static_cast<int>(TOAST_CODE::NETWORK_ERROR), 4);
  EXPECT_EQ(static_cast<int>(TOAST_CODE::NONE), 5);
}

// ---- block XML ----

TEST(RemoveXmlIdValue, EmptiesOnlyTheValuesOfIdAttributes) {
  struct Case {
    const char* xml;
    const char* expected;
  };
  // In the first case the "+" sits inside the id, so its escaped form vanishes with the value. A
  // single-quoted id is kept because only double quotes delimit values. In guid the character
  // before "id" is "u", not a space, so its value stays. Spaces and line breaks around the name
  // and "=" are accepted.
  const Case cases[] = {
      {R"(<block type="led_on" id="a+b/c"></block>)", R"(<block type="led_on" id=""></block>)"},
      {R"(<block id="x1" type="t"><block id='y'>)", R"(<block id="" type="t"><block id='y'>)"},
      {R"(<variable guid="g-1" id="v">n</variable>)", R"(<variable guid="g-1" id="">n</variable>)"},
      {R"(<field name="valid=3">ok</field>)", R"(<field name="valid=3">ok</field>)"},
      // A value holding "id=" empties nothing after it: the markup that follows stays whole.
      {R"(<field name="a id=">b</field><next type="c"/>)", R"(<field name="a id=">b</field><next type="c"/>)"},
      {R"(<block type="t"
  id  =  "7">)", R"(<block type="t"
  id  =  "">)"},
      {"no quotes 1+2=3", "no quotes 1%2B2=3"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    EXPECT_EQ(UtilMethod::RemoveXmlIdValue(c.xml), c.expected);
  }
}

// ---- numbers from text ----

TEST_F(Utilities, StringToIntTakesWholeNumbersOnly) {
  struct Case {
    std::optional<std::string_view> text;
    int expected;
  };
  // The fallback -1 is not the expected value of any readable text here, so it marks a refusal.
  // 2147483648 and -2147483649 lie one step outside the int range, and "3.5" is refused instead of
  // being cut to 3.
  const Case cases[] = {
      {"42", 42},          {"  -17 ", -17},     {"+5", 5},          {"3.5", -1},       {"", -1},
      {std::nullopt, -1},  {"2147483647", 2147483647},             {"2147483648", -1}, {"-2147483649", -1},
      {"12abc", -1},       {"1,000", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? std::string(*c.text) : "absent");
    EXPECT_EQ(Util_Convert::StringToInt(c.text, -1), c.expected);
  }
}

TEST_F(Utilities, StringToLongReachesThe64BitRange) {
  // 4294967296 is 2 to the power 32, the first value that no longer fits in 32 bits.
  EXPECT_EQ(Util_Convert::StringToLong("4294967296", 0), int64_t{4294967296});
  EXPECT_EQ(Util_Convert::StringToLong("9223372036854775807", 0), std::numeric_limits<int64_t>::max());
  // One above the largest int64_t, so the fallback 7 comes back instead of a clamped or wrapped
  // number.
  EXPECT_EQ(Util_Convert::StringToLong("9223372036854775808", 7), 7);
  EXPECT_EQ(Util_Convert::StringToLong(std::nullopt, 7), 7);
}

TEST_F(Utilities, StringToFloatReadsTheInvariantFormThenTheCurrentCulture) {
  EXPECT_FLOAT_EQ(Util_Convert::StringToFloat("0.5", 0), 0.5f);
  EXPECT_FLOAT_EQ(Util_Convert::StringToFloat("x", 9), 9.0f);
  // German text uses a comma as the decimal mark. "0.5" still reads as one half because the
  // invariant form is tried first; "0,5" holds the invariant group separator, so it skips that
  // form and is read by the current culture.
  ASSERT_TRUE(engine::Culture::SetCurrent("de-DE"));
  EXPECT_FLOAT_EQ(Util_Convert::StringToFloat("0.5", 0), 0.5f);
  EXPECT_FLOAT_EQ(Util_Convert::StringToFloat("0,5", 0), 0.5f);
  EXPECT_FLOAT_EQ(Util_Convert::StringToFloat(" -2.25 ", 0), -2.25f);
  EXPECT_FLOAT_EQ(Util_Convert::StringToFloat("", 3), 3.0f);
}

// ---- rotation ----

TEST(GetLocalRotate, IsTheHamiltonProduct) {
  engine::Quaternion euler = engine::Quaternion::Euler(10, 20, 30);
  // With an identity base, w is 1 and x, y and z are 0, so each component of the product reduces
  // to that of euler.
  engine::Quaternion same = Util_Transform::GetLocalRotate(engine::Quaternion::identity, euler);
  EXPECT_FLOAT_EQ(same.x, euler.x);
  EXPECT_FLOAT_EQ(same.y, euler.y);
  EXPECT_FLOAT_EQ(same.z, euler.z);
  EXPECT_FLOAT_EQ(same.w, euler.w);
  engine::Quaternion base = engine::Quaternion::Euler(0, 90, 0);
  // Checks the written-out formula against the engine's own operator with the operands in the same
  // order. The small tolerance allows for different rounding.
  engine::Quaternion product = Util_Transform::GetLocalRotate(base, euler), expected = base * euler;
  EXPECT_NEAR(product.x, expected.x, 1e-6);
  EXPECT_NEAR(product.y, expected.y, 1e-6);
  EXPECT_NEAR(product.z, expected.z, 1e-6);
  EXPECT_NEAR(product.w, expected.w, 1e-6);
}

// ---- records ----

TEST(TimerRecord, CountsUpToItsLimitAndNeverBelowZero) {
  Timer timer(2);
  EXPECT_FALSE(timer.IsTimeout());
  // Against a limit of 2 the time goes 1, 2, and then stays at 2 because the third step would
  // reach 3.
  for (int i = 0; i < 3; ++i) timer.Update(1);
  EXPECT_FLOAT_EQ(timer.GetTime(), 2);
  EXPECT_TRUE(timer.IsTimeout());
  // Reset clears only the elapsed time; the limit stays, so the timer can run again.
  timer.Reset();
  EXPECT_FALSE(timer.IsTimeout());
  EXPECT_FLOAT_EQ(timer.limitTime, 2);
  timer.Update(0.5f);
  // 0.5 minus 3 would be -2.5, which is held at 0.
  timer.Update(-3);
  EXPECT_FLOAT_EQ(timer.elapsedTime, 0);
  EXPECT_TRUE(Timer(0).IsTimeout());
  Timer copy = timer;  // a value: the copy runs on its own
  copy.Update(1);
  EXPECT_FLOAT_EQ(timer.elapsedTime, 0);
}

TEST(GameEnums, KeepTheirNumbers) {
  EXPECT_EQ(static_cast<int>(GameEnum::CODE::FUNCTION), 5);
  EXPECT_EQ(static_cast<int>(GameEnum::STATE::CLEAR), 4);
  EXPECT_EQ(static_cast<int>(GameEnum::DIRECTION::LEFT), 3);
  EXPECT_EQ(static_cast<int>(GameEnum::PLAY_SPEED::FASTEST), 2);
  EXPECT_EQ(static_cast<int>(GameEnum::EVENT_VALUES::STATE), 3);
  EXPECT_EQ(Position2D(3, -4), Position2D(3, -4));
}

// ---- serialisable tables ----

enum class Sound { CLICK = 0, BACK = 2, WALK = 6 };

using Table = AudioBase::SerializableDictionary<Sound, std::string>;

// Runs a table's Fields with a reader, so CheckStoredForm looks at the lists and logs any damage
// before the base class fills the map.
Table Read(const engine::detail::Json& json) {
  engine::detail::ReadContext context;
  engine::detail::JsonFieldReader reader(json, context);
  Table table;
  table.Fields(reader);
  return table;
}

TEST_F(Utilities, SerializableDictionaryRoundTripsThroughItsLists) {
  Table table;
  // Listed out of order on purpose: the map sorts by enum value, so the stored keys come out as 0,
  // 2, 6 and each value sits at the index of its key.
  table.map = {{Sound::WALK, "Sound/walk"}, {Sound::CLICK, "Sound/click"}, {Sound::BACK, "Sound/back"}};
  engine::detail::Json stored = engine::detail::Json::object();
  engine::detail::WriteContext context;
  engine::detail::JsonFieldWriter writer(stored, context);
  table.Fields(writer);
  EXPECT_EQ(stored["keys"], engine::detail::Json::parse("[0, 2, 6]"));
  EXPECT_EQ(stored["values"], engine::detail::Json::parse(R"(["Sound/click", "Sound/back", "Sound/walk"])"));
  EXPECT_EQ(Read(stored).map, table.map);
  // Neither writing nor reading back a well-formed table logs anything.
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_TRUE(Table().map.empty());
}

TEST_F(Utilities, DamagedStoredListsLoadWhatPairsUpAndAreLogged) {
  // Pairs up to the shorter list: 0 goes with "a" and 2 with "b", while key 6 has no value and is
  // dropped.
  Table uneven = Read(engine::detail::Json::parse(R"({"keys": [0, 2, 6], "values": ["a", "b"]})"));
  EXPECT_EQ(uneven.map, (std::map<Sound, std::string>{{Sound::CLICK, "a"}, {Sound::BACK, "b"}}));
  // Key 2 appears at index 0 and again at index 2. The later index is the one reported, and
  // "first" is kept over "second".
  Table repeated = Read(engine::detail::Json::parse(R"({"keys": [2, 0, 2], "values": ["first", "c", "second"]})"));
  EXPECT_EQ(repeated.map, (std::map<Sound, std::string>{{Sound::BACK, "first"}, {Sound::CLICK, "c"}}));
  // One line for each damaged read, however many entries are affected.
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Texts()[0],
            "SerializableDictionary: damaged stored lists: 3 keys and 2 values, the 1 unpaired dropped");
  EXPECT_EQ(log.Texts()[1], "SerializableDictionary: damaged stored lists: repeated key at index 2, the first value kept");
}

// ---- sprite sheets ----

TEST_F(Utilities, SpriteSheetsKeepTheFirstSpriteOfEachName) {
  namespace fs = std::filesystem;
  // The process id keeps runs going on at the same time out of each other's folder, and the
  // removal below clears what an earlier run may have left.
  fs::path dir = fs::path(::testing::TempDir()) / ("kivo_util_sprites_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "Resources/Icons");
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // loaded.
  std::ofstream(dir / "Resources/Icons/a.json") << R"({"name": "a", "rect": [0, 0, 1, 1]})";
  std::ofstream(dir / "Resources/Icons/b.json") << R"({"name": "b"})";
  // A second sprite named "a" under another file name. Its 2 by 2 rectangle, against 1 by 1 in
  // a.json, shows which of the two the cache kept.
  std::ofstream(dir / "Resources/Icons/again.json") << R"({"name": "a", "rect": [0, 0, 2, 2]})";
  engine::Catalogue catalogue;
  for (const char* name : {"a", "b", "again"})
    catalogue.Add({.address = std::string("Resources/Icons/") + name, .type = "Sprite",
                   .file = std::string("Resources/Icons/") + name + ".json", .labels = {}});
  // The root and the catalogue must be in place before Load, which finds the sprites through them.
  engine::Assets::SetRoot(dir);
  engine::Assets::SetCatalogue(catalogue);
  // The path is given without the Resources folder that the catalogue addresses start with.
  SpriteSheetManager::Load("Icons");
  auto a = SpriteSheetManager::GetSpriteByName("Icons", "a");
  ASSERT_NE(a, nullptr);
  EXPECT_FLOAT_EQ(a->rect.width, 1);
  EXPECT_NE(SpriteSheetManager::GetSpriteByName("Icons", "b"), nullptr);
  SpriteSheetManager::Load("Icons");
  // Compares pointers, so an equal sprite loaded afresh would not pass.
  EXPECT_EQ(SpriteSheetManager::GetSpriteByName("Icons", "a"), a);  // a second load keeps the first
  EXPECT_EQ(SpriteSheetManager::GetSpriteByName("Icons", "c"), nullptr);
  // A lookup does not load: a path that was never passed to Load gives null, as does an unknown
  // name in a loaded sheet.
  EXPECT_EQ(SpriteSheetManager::GetSpriteByName("Other", "a"), nullptr);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace KIVO
