// The round and tutorial files read through the asset store, one fixture file per case.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/screens/testing/ScreenFixture.h"
#include "games/travel/AlgorithmTravelJsonLoader.h"
#include "games/travel/tests/TravelWorld.h"

namespace KIVO::testing {
namespace {

using Json = nlohmann::json;

// Writes small round and tutorial files into the test's assets, loads them and checks the values
// read or the line logged when a load is refused. LoadRounds and LoadTutorials store the file,
// start the app, run one load with a new loader and turn a failed task into an empty optional, so
// a refusal differs from an empty list. A single unusable round fails the whole file. The last
// test reads the shipped files instead and checks properties that the screen tests build on.
class TravelLoader : public ScreenWorld {
 protected:
  // True once the task has ended either way and false when the wait runs out, so callers still
  // look at IsFaulted before they take the result.
  template <class T>
  static bool Finished(const engine::Task<T>& task) {
    return Until([&] { return task.IsCompleted() || task.IsFaulted(); });
  }
  // Loads the round file holding the given rounds; none when the load failed.
  std::optional<std::vector<AlgorithmTravelMapData>> LoadRounds(const Json& file) {
    assets.Write("JsonFiles/Map.json", file.dump());
    Start();
    AlgorithmTravelJsonLoader loader;
    engine::Task<std::vector<AlgorithmTravelMapData>> loading = loader.LoadAlgorithmTravelGameMapData();
    EXPECT_TRUE(Finished(loading));
    if (loading.IsFaulted()) return std::nullopt;
    return loading.Result();
  }
  // The map's keys are zero-based round indexes, while the file holds one-based text.
  std::optional<std::map<int32_t, std::vector<AlgorithmTravelTutorial>>> LoadTutorials(const Json& file) {
    assets.Write("JsonFiles/Tutorial.json", file.dump());
    Start();
    AlgorithmTravelJsonLoader loader;
    auto loading = loader.LoadAlgorithmTravelGameTutorialData();
    EXPECT_TRUE(Finished(loading));
    if (loading.IsFaulted()) return std::nullopt;
    return loading.Result();
  }
  // A valid round of two rows with three cells each, the start in one corner and the item in the
  // opposite one. Tests change parts of it and leave the rest valid.
  static Json Base() { return Round({"111", "121"}, At(0, 0), "Right", Json::array({At(2, 1)})); }
};

TEST_F(TravelLoader, ReadsEveryFieldOfARound) {
  Json round = Base();
  // "yes" and 1 might pass as true in a looser reading; here they switch nothing on, yet they do
  // not fail the load. A key that is left out does fail it, as the MissingCode case shows.
  round["activeCode"] = {{"forward", true}, {"left", false}, {"right", "yes"}, {"jump", 1},
                         {"interaction", false}, {"function", true}};
  round["blockLimit"] = {{"main", 15}, {"function", 4}};
  // Text is accepted here and falls back to 0, while text in a block limit fails the load, as the
  // TextLimit case shows.
  round["minimumBlockCount"] = "abc";
  auto rounds = LoadRounds({{"Rounds", {round, Base()}}});
  ASSERT_TRUE(rounds) << ::testing::PrintToString(log.Texts());
  ASSERT_EQ(rounds->size(), 2u);
  const AlgorithmTravelMapData& data = (*rounds)[0];
  EXPECT_EQ(data.chapter_key, "test");
  EXPECT_EQ(data.round, "1");
  EXPECT_EQ(data.map, (std::vector<std::string>{"111", "121"}));
  EXPECT_EQ(data.playerDirection, "Right");
  EXPECT_EQ(data.playerPosition, Position2D(0, 0));
  EXPECT_EQ(data.itemPositions, (std::vector<Position2D>{Position2D(2, 1)}));
  EXPECT_EQ(data.activeCode, (std::vector<CODE>{CODE::FORWARD, CODE::FUNCTION})) << "only JSON true switches a code on";
  EXPECT_EQ(data.mainBlockLimit, 12) << "a limit is clamped to 12";
  EXPECT_EQ(data.functionBlockLimit, 4);
  EXPECT_EQ(data.minimumBlockCount, 0) << "a text that is no integer reads 0";
  EXPECT_EQ((*rounds)[1].minimumBlockCount, 3);
}

TEST_F(TravelLoader, TheRoundValueKeepsItsJsonText) {
  Json number = Base(), text = Base(), object = Base();
  // The value is kept as compact JSON, so the number 3 reads as one character, while the text "3"
  // keeps its quotes and reads as three.
  number["round"] = 3;
  text["round"] = "3";
  object["round"] = {{"n", 3}};
  auto rounds = LoadRounds({{"Rounds", {number, text, object}}});
  ASSERT_TRUE(rounds);
  EXPECT_EQ((*rounds)[0].round, "3");
  EXPECT_EQ((*rounds)[1].round, "\"3\"");
  EXPECT_EQ((*rounds)[2].round, "{\"n\":3}");
}

TEST_F(TravelLoader, AnUnknownHeadingReadsUp) {
  // The lookup is called directly, without a file. It is case-sensitive, so "right" falls back to
  // up just as an unknown word does.
  for (auto [text, direction] : {std::pair{"Up", DIRECTION::UP}, {"Right", DIRECTION::RIGHT}, {"Down", DIRECTION::DOWN},
                                 {"Left", DIRECTION::LEFT}, {"Sideways", DIRECTION::UP}, {"right", DIRECTION::UP}})
    EXPECT_EQ(AlgorithmTravelModel::DirectionByString(text), direction) << text;
}

// A round the game cannot play fails the whole load with a line saying why.
struct BadRound {
  // The lambda at the end of the suite makes this part of the test's name, so it has to be unique
  // and hold just letters, digits or underscores.
  const char* name;
  std::function<void(Json&)> spoil;
  const char* logLine;
};

class TravelLoaderRefuses : public TravelLoader, public ::testing::WithParamInterface<BadRound> {};

TEST_P(TravelLoaderRefuses, TheWholeFileWithItsLogLine) {
  Json round = Base();
  GetParam().spoil(round);
  // The bad round stands behind a good one, so the empty result shows that the good round is
  // dropped as well. The "round 2" in the log lines is the one-based position in the file, as both
  // rounds carry the same round value.
  EXPECT_FALSE(LoadRounds({{"Rounds", {Base(), round}}}));
  EXPECT_TRUE(log.Contains(GetParam().logLine)) << ::testing::PrintToString(log.Texts());
}

// The first four cases spoil a value's type, range or presence, the other five the map or a
// position on it. 3000000000 is a whole number but lies above 2147483647. The start (3, 0) is one
// cell past the edge, since rows of three cells have x from 0 to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, TravelLoaderRefuses,
    ::testing::Values(
        BadRound{"FractionalX", [](Json& r) { r["player"]["x"] = 1.5; }, "\"x\" is not a 32-bit integer: 1.5"},
        BadRound{"HugeY", [](Json& r) { r["items"][0]["y"] = 3000000000LL; }, "\"y\" is not a 32-bit integer: 3000000000"},
        BadRound{"TextLimit", [](Json& r) { r["blockLimit"]["main"] = "4"; }, "\"main\" is not a 32-bit integer: \"4\""},
        BadRound{"MissingCode", [](Json& r) { r["activeCode"].erase("jump"); }, "\"activeCode\": \"jump\" is missing"},
        BadRound{"EmptyMap", [](Json& r) { r["map"] = Json::array(); }, "round 2: the map is empty"},
        BadRound{"UnevenRows", [](Json& r) { r["map"] = {"111", "12"}; }, "round 2: the rows of the map differ in length"},
        BadRound{"BadCell", [](Json& r) { r["map"] = {"111", "1a1"}; }, "round 2: the map cell 'a' is not a height from 0 to 9"},
        BadRound{"StartOutside", [](Json& r) { r["player"] = At(3, 0); }, "round 2: the start (3, 0) is outside the map"},
        BadRound{"ItemOutside", [](Json& r) { r["items"] = {At(0, -1)}; }, "round 2: the item (0, -1) is outside the map"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TravelLoader, AMissingOrMalformedFileFails) {
  // This text is well-formed JSON and is refused because its top level is an array and not an
  // object.
  EXPECT_FALSE(LoadRounds(Json::array({1, 2})));
  EXPECT_TRUE(log.Contains("\"JsonFiles/Map\" is not a JSON object"));
}

TEST_F(TravelLoader, ASecondLoadByTheSameLoaderReadsNoTextAgain) {
  assets.Write("JsonFiles/Map.json", Json({{"Rounds", {Base()}}}).dump());
  Start();
  AlgorithmTravelJsonLoader loader;
  auto first = loader.LoadAlgorithmTravelGameMapData();
  ASSERT_TRUE(Finished(first));
  // The kept array is about to be changed by hand while the file still says "Right", so a "Down"
  // from the second load can only come from the kept array.
  ASSERT_TRUE(loader.allMapDataByRound);
  (*loader.allMapDataByRound)[0]["playerDirection"] = "Down";
  auto second = loader.LoadAlgorithmTravelGameMapData();
  ASSERT_TRUE(second.IsCompleted()) << "answered from the kept array, without a wait";
  EXPECT_EQ(second.Result()[0].playerDirection, "Down");
}

TEST_F(TravelLoader, TutorialRoundsAreOneBasedTextAndAnIndexIsTakenOnce) {
  Json steps = Json::array({{{"type", "text"}, {"contents", {"text_hello"}}},
                            {{"type", "cursor"}, {"contents", {"btn_blockForward", "btn_blockForward"}}}});
  auto tutorials = LoadTutorials({{"Tutorials", {{{"round", "3"}, {"flows", steps}}, {{"round", "abc"}, {"flows", steps}}}}});
  ASSERT_TRUE(tutorials) << ::testing::PrintToString(log.Texts());
  ASSERT_EQ(tutorials->count(2), 1u) << "\"3\" is round index 2";
  // The text counts as 0, and the step from one-based to zero-based makes that -1.
  EXPECT_EQ(tutorials->count(-1), 1u) << "a text that is no integer matches no round";
  const std::vector<AlgorithmTravelTutorial>& flow = tutorials->at(2);
  ASSERT_EQ(flow.size(), 2u);
  EXPECT_EQ(flow[0].type, "text");
  EXPECT_EQ(flow[1].contents, (std::vector<std::string>{"btn_blockForward", "btn_blockForward"}));
}

TEST_F(TravelLoader, TwoTutorialEntriesForOneRoundFail) {
  // Entries that match no round can still clash: both texts become -1, and the second entry fails
  // the load instead of replacing the first.
  Json entry = {{"round", "abc"}, {"flows", Json::array()}};
  EXPECT_FALSE(LoadTutorials({{"Tutorials", {entry, entry}}}));
  EXPECT_TRUE(log.Contains("two tutorial entries are for the round index -1"));
}

TEST_F(TravelLoader, TheShippedFilesLoad) {
  Start();
  AlgorithmTravelJsonLoader loader;
  // Both loads start on one loader before either is waited for, so they must not disturb each
  // other.
  auto rounds = loader.LoadAlgorithmTravelGameMapData();
  auto tutorials = loader.LoadAlgorithmTravelGameTutorialData();
  ASSERT_TRUE(Finished(rounds));
  ASSERT_TRUE(Finished(tutorials));
  ASSERT_TRUE(rounds.IsCompleted() && tutorials.IsCompleted()) << ::testing::PrintToString(log.Texts());
  const std::vector<AlgorithmTravelMapData> shipped = rounds.Result();
  const auto steps = tutorials.Result();
  ASSERT_GE(shipped.size(), 5u);
  const AlgorithmTravelMapData& first = shipped[0];
  EXPECT_EQ(first.map, (std::vector<std::string>{"111"}));
  EXPECT_EQ(first.minimumBlockCount, 3);
  bool widths[9] = {};
  bool jumps = false, functions = false;
  for (const AlgorithmTravelMapData& round : shipped) {
    // The array ends at index 8, so a wider round is left out here instead of writing past it.
    if (round.Width() <= 8) widths[round.Width()] = true;
    for (CODE code : round.activeCode) {
      jumps |= code == CODE::JUMP;
      functions |= code == CODE::FUNCTION;
    }
  }
  for (int w = 3; w <= 6; ++w) EXPECT_TRUE(widths[w]) << "a round " << w << " wide";
  EXPECT_TRUE(jumps);
  EXPECT_TRUE(functions);
  // Stops the test before at(1) would throw on a missing key. The three steps are the ones the
  // tutorial screen test plays one by one.
  ASSERT_EQ(steps.count(1), 1u) << "round 2 has a tutorial";
  EXPECT_EQ(steps.at(1).size(), 3u);
}

}  // namespace
}  // namespace KIVO::testing
