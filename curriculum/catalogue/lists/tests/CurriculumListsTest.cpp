// The curriculum lists from their shipped templates on the fixture catalogue: the learning hub's two
// tabs and the unit list of one curriculum, with a probe unit player under PAGE_CURRICULUM_UNIT_MAIN.
// Cards read d/n and c/t, open what they should with the right keys, refresh in place on return;
// closed tabs cancel their load and rebuild without duplicates; offline shows the load-failed panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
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
#include "curriculum/player/data/CurriculumTemplateData.h"
#include "curriculum/player/data/PageContract.h"
#include "curriculum/player/data/TemplateFactory.h"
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
#include "curriculum/catalogue/testing/CatalogueFixture.h"
#include "platform/core/device/Application.h"
#include "platform/core/objects/GameObject.h"
#include "platform/ui/driver/UiDriver.h"

namespace Curriculum::testing {
namespace {

using KIVO::FRAME_KEY;
using KIVO::testing::OpenedProbe;
using KIVO::testing::ProbeArgs;

// Both paths start at the current page's transform. The "(Clone)" objects are built at run time,
// so before a tab has built its grid the path leads nowhere and CardsUnder gives an empty list.
constexpr const char* CURRICULUM_GRID = "PanelArea/Area_Curriculum/ScrollRect_Curriculum/Content/CurriculumGrid(Clone)";
constexpr const char* UNIT_GRID = "PanelArea/Area_Unit/ScrollRect_Unit/Content/Grid(Clone)";

// Shared set-up and probes for the list tests. A test that needs stored progress before the first
// load calls Prepare, writes the completion and then calls StartHub; the others call StartHub
// alone. The static helpers look only at the current page, so each one needs the right page to be
// on top when it is called.
class CurriculumLists : public CatalogueWorld {
 protected:
  // Reachability is a static setting of the application. It goes back to online here so that a
  // test that ended offline, or failed halfway, does not take the next one offline.
  void TearDown() override {
    engine::Application::SetInternetReachability(engine::NetworkReachability::LOCAL_AREA);
    CatalogueWorld::TearDown();
  }
  // The world with the probe player and the learner signed in; the hub is not open yet.
  void Prepare() {
    templates->Add(FRAME_KEY::PAGE_CURRICULUM_UNIT_MAIN, {.name = "UnitPlayer", .loads = true});
    StartWithFixture();
  }
  void StartHub() {
    // Skipped when the test has already called Prepare itself, so the world is not started twice.
    if (!started) Prepare();
    Manager().OpenPageAsync(FRAME_KEY::PAGE_LEARNING_MAIN, {}).Forget();
    ASSERT_TRUE(Until([] { return Hub() != nullptr; }));
  }
  // The catalogue served remotely at a rate that keeps the first loads pending for about two seconds.
  void SlowCatalogue() {
    // At 120000 / 120 = 1000 bytes per frame the file takes 120 frames to arrive. SlowCatalogue
    // has to run before StartHub, or the catalogue is already loading from the local entry.
    const int64_t bytes = 120000;
    json catalogue = json::parse(std::ifstream(assets.dir() / "assets" / "catalogue.json"));
    auto& entries = catalogue["assets"];
    // Takes the local entry for this address out of the list, so that the remote one added below
    // is the one left to answer for it.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const json& e) { return e["address"] == Catalogue::CATALOGUE_ADDRESS; }),
                  entries.end());
    assets.Write("catalogue.json", catalogue.dump());
    assets.AddRemote(Catalogue::CATALOGUE_ADDRESS, "Curriculum", bytes);
    std::string padded = FIXTURE_CATALOGUE;
    // The file has to be as long as the size announced to AddRemote. Trailing spaces are legal
    // JSON whitespace, so the padded text still parses. A fixture longer than 120000 bytes would
    // be cut off here and no longer parse.
    padded.resize(static_cast<size_t>(bytes), ' ');
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything can load it.
    std::ofstream(assets.dir() / "remote" / (std::string(Catalogue::CATALOGUE_ADDRESS) + ".bin")) << padded;
    assets.source->SetBytesPerFrame(bytes / 120);
  }
  static KIVO::Frame* Hub() {
    // Null while no page or another page is on top, which lets Until poll it. The model getters
    // below use the result unchecked, so they need the hub to be the current page.
    KIVO::Frame* page = Manager().CurrentPage();
    return page && Manager().KeyOf(page) == FRAME_KEY::PAGE_LEARNING_MAIN ? page : nullptr;
  }
  static Model_LearningCurriculum* CurriculumModel() {
    return Hub()->transform()->Find("PanelArea/Area_Curriculum")->gameObject()->GetComponent<Model_LearningCurriculum>();
  }
  static Model_LearningUnit* UnitModel() {
    return Hub()->transform()->Find("PanelArea/Area_Unit")->gameObject()->GetComponent<Model_LearningUnit>();
  }
  static void Tab(const char* toggle) {
    // Goes through the UI driver by path instead of invoking the toggle's event, so a toggle that
    // cannot be clicked fails the test with its name.
    ASSERT_TRUE(engine::ui::Click(std::string("MenuArea/Layout_MenuTab/") + toggle).ok) << toggle;
  }
  // The cards of type C under the object at path, in order.
  template <class C>
  static std::vector<C*> CardsUnder(const std::string& path) {
    // Children without a C component are skipped, and the order is that of the siblings. A missing
    // path and an empty grid both give an empty list, so tests that expect cards check the size
    // first.
    std::vector<C*> cards;
    engine::Transform* root = Manager().CurrentPage()->transform()->Find(path);
    if (!root) return cards;
    for (int i = 0; i < root->childCount(); ++i)
      if (auto* card = root->GetChild(i)->gameObject()->GetComponent<C>()) cards.push_back(card);
    return cards;
  }
  static int ChildrenNamed(const std::string& path, const std::string& name) {
    // Counts direct children only, and 0 when the path is missing. Tests expect exactly 1 after a
    // rebuild: 2 would mean that the old grid or title was left beside the new one.
    engine::Transform* root = Manager().CurrentPage()->transform()->Find(path);
    int n = 0;
    for (int i = 0; root && i < root->childCount(); ++i)
      if (root->GetChild(i)->gameObject()->name == name) ++n;
    return n;
  }
  // Reads the text on the card and not the model, so the checks cover what the learner sees.
  static std::string Progress(const ProgressCard* card) { return card->text_progress->text; }
  static std::vector<std::string> Progresses(const std::vector<LearningUnitCard*>& cards) {
    std::vector<std::string> texts;
    for (const LearningUnitCard* card : cards) texts.push_back(Progress(card));
    return texts;
  }
  // Taps the card and returns the probe unit player's arguments.
  const engine::Args* OpenUnitOf(ProgressCard* card) {
    card->button_card->onClick.Invoke();
    // EXPECT and not ASSERT, since a gtest ASSERT cannot be used in a function that returns a
    // value. The callers therefore check the returned arguments for null themselves.
    EXPECT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_CURRICULUM_UNIT_MAIN) != nullptr; }));
    Seconds(1);
    return ProbeArgs(FRAME_KEY::PAGE_CURRICULUM_UNIT_MAIN);
  }
  // The cast gives null for any other page, and for no page at all, so it serves both as a test
  // for the unit list and as access to it.
  static Page_Curriculum* UnitList() { return dynamic_cast<Page_Curriculum*>(Manager().CurrentPage()); }
  Page_Curriculum* OpenUnitListOf(int curriculum) {
    std::vector<LearningCurriculumCard*> cards = CardsUnder<LearningCurriculumCard>(CURRICULUM_GRID);
    // With two cards, index 2 returns null before anything is tapped. Callers assert the result,
    // so a missing card fails there and not as a bad access.
    if (static_cast<int>(cards.size()) <= curriculum) return nullptr;
    cards[static_cast<size_t>(curriculum)]->button_card->onClick.Invoke();
    EXPECT_TRUE(Until([] { return UnitList() != nullptr; }));
    // The page is on top before its cards are filled; the wait gives the loads time to finish
    // before a test reads them.
    Seconds(3);
    return UnitList();
  }
  static constexpr const char* UNIT_CARDS = "Area_Contents/ScrollRect_CurriculumUnits/Content";
};

// Follows curriculum progress from the first build through a refresh to the unit list. The two
// kinds of card count different things: a curriculum card counts complete units, a unit card
// counts completed pages.
TEST_F(CurriculumLists, TheCurriculumTabShowsCompletedUnitsAndItsCardOpensTheUnitList) {
  // The fixture curricula get thumbnails by their keys.
  assets.Write("CurriculumDatas/Images/CurriculumThumbnail.json",
               R"({"sprites": [{"name": "alpha", "texture": "CurriculumThumbnail/first_steps.png"},
                               {"name": "beta", "texture": "CurriculumThumbnail/moving_robot.png"}]})");
  Prepare();
  // The first curriculum lists a7 and b2: a7 has 3 of 7 pages and b2 has no entry, so it reads
  // 0/2. The second lists b2 and e0: the empty array of e0 holds no false, so it reads 1/2.
  WriteCompletion({{"a7", Pages({true, true, true, false, false, false, false})}, {"e0", Pages({})}});
  StartHub();
  Seconds(3);
  std::vector<LearningCurriculumCard*> cards = CardsUnder<LearningCurriculumCard>(CURRICULUM_GRID);
  ASSERT_EQ(cards.size(), 2u) << "no card for the collection";
  EXPECT_EQ(cards[0]->text_title->text, "First steps");
  EXPECT_EQ(Progress(cards[0]), "0/2");
  EXPECT_EQ(Progress(cards[1]), "1/2") << "an empty array counts as complete";
  EXPECT_EQ(cards[1]->slider_progress->maxValue, 2);
  EXPECT_EQ(cards[1]->slider_progress->value(), 1);
  // Replaces the stored document, so e0 is gone and b2 is now complete. After the refresh the
  // first curriculum reads 1/2 through b2. The second stays at 1/2, but now through b2 instead of
  // e0; had the old entry been kept, it would read 2/2.
  WriteCompletion({{"a7", Pages({true, true, true, false, false, false, false})}, {"b2", Pages({true, true})}});
  EXPECT_EQ(ChildrenNamed("PanelArea/Area_Curriculum/ScrollRect_Curriculum/Content", "Title(Clone)"), 1);
  ASSERT_TRUE(cards[0]->image_thumbnail->sprite);
  EXPECT_EQ(cards[0]->image_thumbnail->sprite->name, "alpha");

  // A return to the hub refreshes the current tab: c/t with the slider's maximum left as built.
  Hub()->OnRefresh();
  Seconds(1);
  EXPECT_EQ(Progress(cards[0]), "1/2");
  EXPECT_EQ(Progress(cards[1]), "1/2");
  EXPECT_EQ(cards[0]->slider_progress->maxValue, 2);
  EXPECT_EQ(cards[0]->slider_progress->value(), 1);

  Page_Curriculum* list = OpenUnitListOf(0);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->text_title->text, "First steps");
  std::vector<LearningUnitCard*> units = CardsUnder<LearningUnitCard>(UNIT_CARDS);
  ASSERT_EQ(units.size(), 2u);
  // The unit cards come from the second document: three true entries over the seven pages of a7,
  // and both pages of b2.
  EXPECT_EQ(Progresses(units), (std::vector<std::string>{"3/7", "2/2"}));
  EXPECT_EQ(units[0]->slider_progress->maxValue, 7);
  EXPECT_EQ(units[0]->slider_progress->value(), 3);
  EXPECT_FALSE(list->loadFailedPanel->activeSelf());
}

TEST_F(CurriculumLists, AUnitCardOpensTheUnitPlayerAndTheReturnUpdatesTheSameCards) {
  StartHub();
  Seconds(3);
  Page_Curriculum* list = OpenUnitListOf(1);
  ASSERT_TRUE(list);
  std::vector<LearningUnitCard*> units = CardsUnder<LearningUnitCard>(UNIT_CARDS);
  // No completion has been written, so done is 0 on both cards. The total comes from the unit's
  // own page count, which is 0 for the second unit.
  ASSERT_EQ(Progresses(units), (std::vector<std::string>{"0/2", "0/0"}));
  const engine::Args* args = OpenUnitOf(units[0]);
  ASSERT_TRUE(args);
  // The order is the one Catalogue::OpenUnit packs: unit key, curriculum key, callback. The
  // callback has to be asked for as exactly std::function<void()>, the type it was stored as.
  EXPECT_EQ(args->Get<std::string>(0), "b2");
  EXPECT_EQ(args->Get<std::string>(1), "beta");
  auto action = args->Get<std::function<void()>>(2);
  // Checks first that the argument is there and then that the function in it is not empty, since
  // calling an empty std::function throws.
  ASSERT_TRUE(action && *action);
  (*action)();  // looks the card up and changes nothing

  // Written while the player is still on top, so the list can only learn of it through the refresh
  // that its return triggers.
  WriteCompletion({{"b2", Pages({true, false})}});
  Manager().CloseFrame(true);
  ASSERT_TRUE(Until([] { return UnitList() != nullptr; }));
  Seconds(1);
  // Compares pointers: a list that rebuilt its cards would show the right texts and still fail
  // here.
  EXPECT_EQ(CardsUnder<LearningUnitCard>(UNIT_CARDS), units) << "the same card objects";
  EXPECT_EQ(Progresses(units), (std::vector<std::string>{"1/2", "0/0"}));
  EXPECT_EQ(units[0]->slider_progress->value(), 1);
}

// Several curricula can list the same unit, but this tab shows one card for each unit key. The
// curriculum key handed to the player then has to come from the first curriculum that lists the
// unit.
TEST_F(CurriculumLists, TheAllUnitsTabShowsEachUnitOnceAndOpensItWithItsFirstCurriculum) {
  Prepare();
  WriteCompletion({{"a7", Pages({true, true, true, false, false, false, false})}});
  StartHub();
  Tab("Toggle_Unit");
  Seconds(3);
  std::vector<LearningUnitCard*> units = CardsUnder<LearningUnitCard>(UNIT_GRID);
  ASSERT_EQ(units.size(), 5u) << "a7, b2, e0, c3, ghost: b2 and a7 once each";
  // The order follows the first appearance of each key. The last unit has no readable data file;
  // it still gets a card, with a total of 0.
  EXPECT_EQ(Progresses(units), (std::vector<std::string>{"3/7", "0/2", "0/0", "0/3", "0/0"}));
  // Exactly one warning, so the pages of that unit were counted once and not once more for another
  // listing.
  EXPECT_EQ(LinesWith("unit \"ghost\" cannot be read"), 1);
  EXPECT_EQ(ChildrenNamed("PanelArea/Area_Unit/ScrollRect_Unit/Content", "Grid(Clone)"), 1);
  ASSERT_TRUE(units[0]->image_thumbnail->sprite);
  // The ratio is width over height, so the landscape picture gives about 1.78 and the portrait one
  // about 0.67. Using one of each would catch a swapped division.
  EXPECT_NEAR(units[0]->thumbnailFitter->aspectRatio, 64.0f / 36, 1e-4);
  EXPECT_NEAR(units[1]->thumbnailFitter->aspectRatio, 40.0f / 60, 1e-4);

  EXPECT_EQ(units[0]->slider_progress->maxValue, 7);
  EXPECT_EQ(units[0]->slider_progress->value(), 3);

  const engine::Args* args = OpenUnitOf(units[1]);
  ASSERT_TRUE(args);
  EXPECT_EQ(args->Get<std::string>(0), "b2");
  EXPECT_EQ(args->Get<std::string>(1), "alpha") << "the first curriculum listing the unit";
  // Five true entries of seven, so the refreshed card has to move from 3/7 to 5/7.
  WriteCompletion({{"a7", Pages({true, true, true, true, true, false, false})}});
  Manager().CloseFrame(true);
  ASSERT_TRUE(Until([] { return Hub() != nullptr; }));
  Seconds(1);
  EXPECT_EQ(CardsUnder<LearningUnitCard>(UNIT_GRID), units) << "the same card objects";
  EXPECT_EQ(Progress(units[0]), "5/7");
  EXPECT_EQ(units[0]->slider_progress->value(), 5);

  // The fourth card is c3. No ordinary curriculum lists it before the collection, so the
  // collection's key is what the player receives.
  units[3]->button_card->onClick.Invoke();
  ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_CURRICULUM_UNIT_MAIN) != nullptr; }));
  Seconds(1);
  EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_CURRICULUM_UNIT_MAIN)->Get<std::string>(1), "Kivo_UnitCollection");
}

TEST_F(CurriculumLists, FindUnitCardOfAnUnknownKeyGivesNoneAndAKeyHeldTwiceKeepsTheNewCard) {
  StartHub();
  Tab("Toggle_Unit");
  Seconds(3);
  Model_LearningUnit* model = UnitModel();
  EXPECT_EQ(model->FindUnitCard("nope"), nullptr);
  LearningUnitCard* first = model->FindUnitCard("a7");
  LearningUnitCard* other = model->FindUnitCard("b2");
  ASSERT_TRUE(first && other);
  // Registers the card of b2 under a key that is already held. The newer card has to win, because
  // a refresh finds its cards through this lookup.
  model->StackUnitCard("a7", other);
  EXPECT_EQ(model->FindUnitCard("a7"), other);
}

TEST_F(CurriculumLists, ClosingTheCurriculumTabWhileItLoadsCancelsAndShowingItAgainRebuildsOnce) {
  SlowCatalogue();
  StartHub();
  // A precondition of the test: if the load had already ended, switching tabs would have nothing
  // to cancel and the checks below would prove nothing.
  ASSERT_FALSE(CurriculumModel()->IsLoadingDataComplete());
  Tab("Toggle_Unit");
  EXPECT_TRUE(CurriculumModel()->IsTaskCanceled());
  // Longer than the slowed download, so a cancelled load that went on to build cards anyway would
  // have done so by now.
  Seconds(4);
  EXPECT_TRUE(CardsUnder<LearningCurriculumCard>(CURRICULUM_GRID).empty());
  // The cancel belongs to the closed tab alone; the tab now showing still finishes its own load.
  EXPECT_EQ(CardsUnder<LearningUnitCard>(UNIT_GRID).size(), 5u);
  Tab("Toggle_Curriculum");
  Seconds(3);
  EXPECT_EQ(CardsUnder<LearningCurriculumCard>(CURRICULUM_GRID).size(), 2u);
  const std::string content = "PanelArea/Area_Curriculum/ScrollRect_Curriculum/Content";
  // One grid and one title: the cancelled attempt left no half-built content for the second build
  // to add to.
  EXPECT_EQ(ChildrenNamed(content, "CurriculumGrid(Clone)"), 1);
  EXPECT_EQ(ChildrenNamed(content, "Title(Clone)"), 1);
}

// A learner without a completion document: the rebuild of the all-units tab still comes.
TEST_F(CurriculumLists, ClosingTheUnitTabWhileItLoadsCancelsAndShowingItAgainRebuildsOnce) {
  SlowCatalogue();
  StartHub();
  Tab("Toggle_Unit");
  // The load has to be pending when the tab is left, or the cancel is not exercised.
  ASSERT_FALSE(UnitModel()->IsLoadingDataCompleted());
  Tab("Toggle_Curriculum");
  EXPECT_TRUE(UnitModel()->IsTaskCanceled());
  Seconds(4);
  EXPECT_EQ(CardsUnder<LearningCurriculumCard>(CURRICULUM_GRID).size(), 2u);
  Tab("Toggle_Unit");
  Seconds(3);
  EXPECT_EQ(CardsUnder<LearningUnitCard>(UNIT_GRID).size(), 5u);
  EXPECT_EQ(ChildrenNamed("PanelArea/Area_Unit/ScrollRect_Unit/Content", "Grid(Clone)"), 1);
  // The circle must be off once the rebuild is done, even though the first load never reached its
  // end.
  EXPECT_FALSE(Hub()->transform()->Find("PanelArea/Area_Unit/LoadingCircle")->gameObject()->activeSelf());
}

TEST_F(CurriculumLists, OfflineTheUnitListShowsItsPanelOverItsCardsAndRetryOnlineHidesItAndRefreshes) {
  Prepare();
  WriteCompletion({{"b2", Pages({true, false})}});
  StartHub();
  Seconds(3);
  // Goes offline only after the hub has loaded, so the curriculum card needed to open the list is
  // there.
  engine::Application::SetInternetReachability(engine::NetworkReachability::NOT_REACHABLE);
  Page_Curriculum* list = OpenUnitListOf(1);
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->loadFailedPanel->activeSelf());
  std::vector<LearningUnitCard*> units = CardsUnder<LearningUnitCard>(UNIT_CARDS);
  EXPECT_EQ(Progresses(units), (std::vector<std::string>{"1/2", "0/0"})) << "the stored progress";

  // Newer progress is stored before the offline retry. A retry that read it would show 2/2, so the
  // 1/2 below proves that the cards were left alone.
  WriteCompletion({{"b2", Pages({true, true})}});
  list->button_retry->onClick.Invoke();
  Seconds(1);
  EXPECT_TRUE(list->loadFailedPanel->activeSelf());
  EXPECT_EQ(Progress(units[0]), "1/2");

  engine::Application::SetInternetReachability(engine::NetworkReachability::LOCAL_AREA);
  list->button_retry->onClick.Invoke();
  Seconds(1);
  EXPECT_FALSE(list->loadFailedPanel->activeSelf());
  EXPECT_EQ(Progress(units[0]), "2/2");
}

TEST_F(CurriculumLists, OfflineTheAllUnitsTabShowsItsPanelOnOpeningAndARefreshChangesNothing) {
  StartHub();
  // Offline before the tab is first opened, so this covers the first build and not only a refresh.
  engine::Application::SetInternetReachability(engine::NetworkReachability::NOT_REACHABLE);
  Tab("Toggle_Unit");
  Seconds(3);
  auto* view = Hub()->transform()->Find("PanelArea/Area_Unit")->gameObject()->GetComponent<SubPage_LearningUnit>();
  EXPECT_TRUE(view->loadFailedPanel->activeSelf());
  std::vector<LearningUnitCard*> units = CardsUnder<LearningUnitCard>(UNIT_GRID);
  ASSERT_EQ(units.size(), 5u);
  // One entry for a unit of seven pages. Done comes from the document and the total from the data
  // file, so the card reads 1/7 once the refresh goes through and 0/7 until then.
  WriteCompletion({{"a7", Pages({true})}});
  view->button_retry->onClick.Invoke();
  Seconds(1);
  EXPECT_TRUE(view->loadFailedPanel->activeSelf());
  EXPECT_EQ(Progress(units[0]), "0/7");

  engine::Application::SetInternetReachability(engine::NetworkReachability::LOCAL_AREA);
  view->button_retry->onClick.Invoke();
  Seconds(1);
  EXPECT_FALSE(view->loadFailedPanel->activeSelf());
  EXPECT_EQ(Progress(units[0]), "1/7");
}

TEST_F(CurriculumLists, AUnitListClosedBeforeItsReadEndsIsLeftUntouched) {
  StartHub();
  Seconds(3);
  // Set after the hub's own loads, so that only the read started by the unit list is held back, by
  // 3 seconds.
  cloud::Cloud::InjectDelayMs(cloud::CloudOperation::DOCUMENT_GET, 3000);
  std::vector<LearningCurriculumCard*> cards = CardsUnder<LearningCurriculumCard>(CURRICULUM_GRID);
  ASSERT_EQ(cards.size(), 2u);
  cards[0]->button_card->onClick.Invoke();
  ASSERT_TRUE(Until([] { return UnitList() != nullptr; }));
  Seconds(1);
  Manager().CloseFrame(true);
  // The page is closed about 1 second into the 3-second read. Waiting 5 more lets the read end
  // with its page gone, which is when a late write to the cards would show up as a task error.
  Seconds(5);
  EXPECT_TRUE(Hub());
  EXPECT_EQ(LinesWith("Unobserved task error"), 0);
}

}  // namespace
}  // namespace Curriculum::testing
