// The curriculum lists through the shell: the lobby road of the signed-in learner in a fresh data
// folder, then the learning button. The hub opens on its curriculum tab; a curriculum card opens the
// unit list of that curriculum, back returns to the hub, and the unit tab lists every unit once.
#include <gtest/gtest.h>

#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace kivo_test {
namespace {

// Walks the shared road to the learning hub before the given commands run. "quit\n" is appended
// directly, so commands must end with a newline or its last command would merge with the quit. The
// data folder is put between single quotes, which keeps a path with spaces in one piece.
Outcome RunCurriculumRoad(const std::string& commands, const std::string& dataDir) {
  return RunApp("wait 3\ntap btn_touchToStart\nwait 5\ntap btn_learning\nwait 3\n" + commands + "quit\n",
                "--data-dir '" + dataDir + "' --server tools/kivo/fixtures/learner --pref UserToken=learner-token " +
                    "--pref notShowDate=" + Today());
}

// Counts occurrences that do not overlap, since each search resumes behind the whole match. The
// part must not be empty: the search would then find the same position again and the loop would
// not end.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

TEST(CurriculumShell, TheRoadReachesTheLearningHubWithoutAFetchFailureOrAnError) {
  TempDir data;
  auto r = RunCurriculumRoad("screens\nserver\n", data.path().string());
  EXPECT_EQ(r.status, 0) << r.out;
  // The match spans three lines, so it holds only if the hub is on top while the popup and the
  // toast lists are both empty. A single open popup would put a name behind "popups:" and break
  // it.
  EXPECT_NE(r.out.find("current: PAGE_LEARNING_MAIN\npopups:\ntoasts:\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("GET /user/users 200\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("error: "), std::string::npos) << r.out;
}

TEST(CurriculumShell, CurriculumCardsOpenTheirUnitListAndTheUnitTabListsEveryUnitOnce) {
  TempDir data;
  // The index [1] counts from zero and picks the second card. Its curriculum is Moving robot,
  // whose single unit is what the unit list is checked for below.
  auto r = RunCurriculumRoad(
      "dump PanelArea/Area_Curriculum\n"
      "tap PanelArea/Area_Curriculum/ScrollRect_Curriculum/Content/CurriculumGrid(Clone)/Card_learn_curriculum(Clone)[1]\n"
      "wait 3\nscreens\ndump Page_Curriculum/Area_Contents\n"
      "tap Area_Title/Layout_Title/Button_Back\ntap MenuArea/Layout_MenuTab/Toggle_Unit\nwait 2\n"
      "dump PanelArea/Area_Unit\nscreens\n",
      data.path().string());
  EXPECT_EQ(r.status, 0) << r.out;
  // Each dump starts with the last element of its path on a line of its own. These three headers
  // cut the output into the hub, the opened unit list and the unit tab, in the order in which the
  // commands print them.
  const size_t hub = r.out.find("Area_Curriculum\n");
  const size_t list = r.out.find("Area_Contents\n");
  const size_t units = r.out.find("Area_Unit\n");
  // This has to be an ASSERT: the slices below use these positions, and substr throws when its
  // start is npos.
  ASSERT_TRUE(hub != std::string::npos && list != std::string::npos && units != std::string::npos) << r.out;
  const std::string curricula = r.out.substr(hub, list - hub);
  EXPECT_NE(curricula.find("Title(Clone) \"STEAM subject-linked curricula\""), std::string::npos) << curricula;
  EXPECT_EQ(Count(curricula, "Card_learn_curriculum(Clone)"), 2u) << curricula;
  EXPECT_NE(curricula.find("Text_Title \"First steps\""), std::string::npos) << curricula;
  EXPECT_NE(curricula.find("Text_Title \"Moving robot\""), std::string::npos) << curricula;
  // First steps holds three units, Moving robot one; the collection has no card.
  EXPECT_EQ(Count(curricula, "Text_Progress \"0/3\""), 1u) << curricula;
  EXPECT_EQ(Count(curricula, "Text_Progress \"0/1\""), 1u) << "the collection has no card\n" << curricula;

  EXPECT_NE(r.out.find("current: PAGE_CURRICULUM\n"), std::string::npos) << r.out;
  const std::string unitList = r.out.substr(list, units - list);
  // One card here agrees with the "0/1" that the curriculum card showed on the hub.
  EXPECT_EQ(Count(unitList, "Card_unit(Clone)"), 1u) << unitList;
  EXPECT_NE(unitList.find("Text_Title \"Drive the car\""), std::string::npos) << unitList;
  EXPECT_NE(unitList.find("Text_Progress \"0/5\""), std::string::npos) << unitList;

  const std::string allUnits = r.out.substr(units);
  // Four is the sum of both curricula, three units from First steps and one from Moving robot. A
  // unit listed twice would raise the count to five.
  EXPECT_EQ(Count(allUnits, "Card_unit(Clone)"), 4u) << allUnits;
  const size_t seven = allUnits.find("Text_Progress \"0/7\"");
  const size_t blink = allUnits.find("Text_Title \"Blink in blocks\"");
  const size_t traffic = allUnits.find("Text_Title \"Traffic light\"");
  const size_t drive = allUnits.find("Text_Title \"Drive the car\"");
  // Pins the order of the unit tab, with Moving robot's unit behind those of First steps. The npos
  // checks are needed beside the comparisons because npos is the largest size_t: a missing "Drive
  // the car" would otherwise still satisfy traffic < drive.
  EXPECT_TRUE(seven != std::string::npos && blink != std::string::npos && traffic != std::string::npos &&
              drive != std::string::npos && seven < blink && blink < traffic && traffic < drive) << allUnits;
  // Searched only behind the unit dump, so the hub has to be the current page again after the back
  // button. The earlier screens output, taken on the curriculum page, cannot satisfy it.
  EXPECT_NE(allUnits.find("current: PAGE_LEARNING_MAIN\n"), std::string::npos) << allUnits;
  EXPECT_EQ(r.out.find("error: "), std::string::npos) << r.out;
}

}  // namespace
}  // namespace kivo_test
