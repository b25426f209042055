// The exploring catalogue from its shipped template on a copy of the shipped assets whose container is
// replaced per case, opened as the kit list opens it (behind TEK) over a probe kit list, with a probe
// project page.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/audio/AudioManager.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "makerspace/exploring/catalogue/ExploringContentCard.h"
#include "makerspace/exploring/catalogue/ExploringContentsContainer.h"
#include "makerspace/exploring/catalogue/ExploringMain.h"
#include "makerspace/exploring/project/ExploringContent.h"
#include "makerspace/exploring/kit/KivoKit.h"
#include "makerspace/steps/cards/MakingAssemblyCard.h"
#include "makerspace/steps/cards/MakingAssemblyTray.h"
#include "makerspace/steps/cards/PartModeling.h"
#include "makerspace/steps/targets/TargetPartModeling.h"
#include "makerspace/steps/viewing/ExaminingTarget.h"
#include "makerspace/steps/viewing/Showcase.h"
#include "makerspace/steps/viewing/TouchButtons.h"
#include "makerspace/making/popups/AlertMakerSpace.h"
#include "makerspace/making/popups/AssemblingComplete.h"
#include "makerspace/making/popups/AssemblyParts.h"
#include "makerspace/making/play/MakingContentResult.h"
#include "makerspace/play/base/PlayTarget.h"
#include "makerspace/play/candy/CandyDispenser.h"
#include "makerspace/play/tutorials/Tutorials.h"
#include "makerspace/steps/base/AssembleStep.h"
#include "makerspace/steps/base/MakingContentStep.h"
#include "makerspace/making/progress/MakingLoading.h"
#include "makerspace/making/progress/MakingProgressBar.h"
#include "makerspace/making/assemble/MakingContentAssemble.h"
#include "makerspace/play/props/Props.h"
#include "makerspace/play/smartfarm/SmartFarm.h"
#include "makerspace/making/dialogue/Dialogue.h"
#include "makerspace/play/dice/ElectronicDice.h"
#include "makerspace/play/rsp/RockScissorsPaper.h"
#include "makerspace/play/trashcan/SmartTrashCan.h"
#include "makerspace/exploring/kitcourse/KivoKitContent.h"
#include "makerspace/exploring/parts/PartsView.h"
#include "makerspace/exploring/robot/RovikViews.h"
#include "makerspace/making/pages/MakingContentPages.h"
#include "makerspace/exploring/kitmission/KitCodingMission.h"
#include "makerspace/testing/MakerSpaceWorld.h"
#include "platform/core/objects/GameObject.h"
#include "platform/ui/driver/UiDriver.h"

namespace KIVO::testing {
namespace {

using ExploringContent::Common::ExploringContents;
using nlohmann::json;

// Path within the test's copy of the assets. Container overwrites this file, and the failure test
// breaks it.
constexpr const char* CONTAINER_FILE = "makerspace/exploring/asset_exploringContents_Container.json";
// Prefix of a project's address: "SmartFarm" gives the one ending in
// asset_exploringContents_SmartFarm.
constexpr const char* PROJECT = "Assets/AddressableAssets/Data/Exploring/asset_exploringContents_";

// The usual order in a case is Container, then StartOnKitList, then Open: the files must be in
// place before the catalogue's model reads them.
class ExploringCatalogue : public MakerSpaceWorld {
 protected:
  void SetUp() override {
    MakerSpaceWorld::SetUp();
    Probes();
  }
  // Kept apart from SetUp so that a case which rebuilds the world can register the probes again.
  void Probes() {
    templates->Add(FRAME_KEY::PAGE_KIVO_KIT, {.name = "KitList"});
    templates->Add(FRAME_KEY::PAGE_EXPLORING_CONTENT, {.name = "Project", .loads = true});
  }
  // The container of the named shipped projects, in this order.
  void Container(const std::vector<std::string>& projects) {
    json contents = json::array();
    for (const std::string& name : projects) contents.push_back({{"asset", PROJECT + name}});
    assets.Write(CONTAINER_FILE, json({{"contents", contents}}).dump());
  }
  // Puts the kit list beneath the catalogue, which gives the back button and the failure road a
  // page to return to.
  void StartOnKitList() {
    Start();
    Manager().OpenPageAsync(FRAME_KEY::PAGE_KIVO_KIT, {}).Forget();
    ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_KIVO_KIT) != nullptr; }));
  }
  // Null whenever another page is current, so the cases use it both to wait for the catalogue and
  // to see that it has closed.
  static Page_ExploringMain* Shown() { return dynamic_cast<Page_ExploringMain*>(Manager().CurrentPage()); }
  // Opens the catalogue as the kit list does and lets its overlay finish.
  Page_ExploringMain* Open() {
    Manager().OpenPageWithLoadingAsync(Enum::LOADING_TYPE::TEK, FRAME_KEY::PAGE_EXPLORING_MAIN, {}).Forget();
    // The page can be current before its cards exist, hence the further three seconds. This is an
    // EXPECT because googletest allows ASSERT only in functions returning void; callers check the
    // returned page themselves.
    EXPECT_TRUE(Until([] { return Shown() != nullptr; }));
    Seconds(3);
    return Shown();
  }
  // Reads the cards from the page's container and not from the controller's list, so a card left
  // behind by an earlier opening is counted too.
  static std::vector<ExploringContentCard*> Cards(Page_ExploringMain* page) {
    std::vector<ExploringContentCard*> cards;
    engine::Transform* container = page->Tr_exploringContents();
    for (int i = 0; i < container->childCount(); ++i)
      if (auto* card = container->GetChild(i)->gameObject()->GetComponent<ExploringContentCard>()) cards.push_back(card);
    return cards;
  }
};

TEST_F(ExploringCatalogue, ProjectsGiveCardsInContainerOrderWithTitlesPicturesAndTheTap) {
  // Reverse alphabetical order, so a catalogue that sorted its projects by name would fail the
  // title checks.
  Container({"SmartFarm", "ElectronicDice", "CandyDispenser"});
  StartOnKitList();
  Page_ExploringMain* page = Open();
  ASSERT_TRUE(page);
  std::vector<ExploringContentCard*> cards = Cards(page);
  ASSERT_EQ(cards.size(), 3u);
  // These are the localized texts, while the project holds a key: "exploring_electronicDice" is
  // shown as "Electronic dice".
  const std::vector<std::string> titles = {"Smart farm", "Electronic dice", "Candy dispenser"};
  std::vector<const engine::Sprite*> pictures;
  for (size_t i = 0; i < cards.size(); ++i) {
    EXPECT_EQ(cards[i]->typography_title->text, titles[i]);
    ASSERT_TRUE(cards[i]->img_content->sprite) << i;
    EXPECT_TRUE(cards[i]->img_content->gameObject()->activeSelf());
    EXPECT_TRUE(cards[i]->btn_card->interactable());
    pictures.push_back(cards[i]->img_content->sprite.get());
  }
  // Having a picture is not enough: one sprite shared by neighbouring cards would pass the loop
  // above.
  EXPECT_NE(pictures[0], pictures[1]);
  EXPECT_NE(pictures[1], pictures[2]);
  EXPECT_EQ(AudioManager::Instance()->currentBgmType, BGM_TYPE::MAKING_CONTENTS_MAIN);
  EXPECT_TRUE(Sent("viewed_exploringProject"));

  // The bracketed index counts from 0, so [1] is the electronic dice, and the project page must
  // receive that project together with the number 1.
  ASSERT_TRUE(engine::ui::Click("ExploringContentCard(Clone)[1]").ok) << "the second card";
  ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_EXPLORING_CONTENT) != nullptr; }));
  const engine::Args* args = ProbeArgs(FRAME_KEY::PAGE_EXPLORING_CONTENT);
  ASSERT_TRUE(args);
  auto project = args->Get<std::shared_ptr<ExploringContents>>(0);
  // Checks two things: that the argument is there with this type, and that the shared pointer in
  // it is not null.
  ASSERT_TRUE(project && *project);
  EXPECT_EQ((*project)->contentName, "exploring_electronicDice");
  EXPECT_EQ(args->Get<int>(1), 1);
}

// The thumbnails come from the content source, the first slowest: each card still shows its own.
TEST_F(ExploringCatalogue, ThumbnailsFinishingInReverseOrderStayWithTheirCards) {
  const std::vector<std::pair<std::string, int64_t>> thumbnails = {
      {"thumbnail_smartTrashCan", 3000}, {"thumbnail_candyDispenser", 2000}, {"thumbnail_rockScissorsPaper", 1000}};
  for (const auto& [name, bytes] : thumbnails)
    RemoteSprite("Assets/AddressableAssets/Images/Exploring/" + name, name, bytes);
  // At 100 bytes a frame the three pictures need 30, 20 and 10 frames. Started together, the last
  // would finish first, and a model that appended pictures as they arrived would give them to the
  // wrong cards.
  assets.source->SetBytesPerFrame(100);
  Container({"SmartTrashCan", "CandyDispenser", "RockScissorsPaper"});
  StartOnKitList();
  Page_ExploringMain* page = Open();
  ASSERT_TRUE(page);
  std::vector<ExploringContentCard*> cards = Cards(page);
  ASSERT_EQ(cards.size(), 3u);
  const std::vector<std::string> titles = {"Smart trash can", "Candy dispenser", "Rock-scissors-paper machine"};
  for (size_t i = 0; i < cards.size(); ++i) {
    EXPECT_EQ(cards[i]->typography_title->text, titles[i]);
    ASSERT_TRUE(cards[i]->img_content->sprite) << i;
    // Compares names and not just presence, since a swapped picture would still be a picture.
    EXPECT_EQ(cards[i]->img_content->sprite->name, thumbnails[i].first);
  }
  // One fetch for each thumbnail: none is requested twice.
  EXPECT_EQ(assets.source->fetchCount(), 3);
}

TEST_F(ExploringCatalogue, AnEmptyContainerOpensWithoutCardsYetWithTheMusicAndTheEvent) {
  // With no projects the model is ready as soon as the card template is there, and the card loop
  // runs zero times; the opening still counts as a success.
  Container({});
  StartOnKitList();
  Page_ExploringMain* page = Open();
  ASSERT_TRUE(page);
  EXPECT_TRUE(Cards(page).empty());
  EXPECT_EQ(AudioManager::Instance()->currentBgmType, BGM_TYPE::MAKING_CONTENTS_MAIN);
  EXPECT_TRUE(Sent("viewed_exploringProject"));
}

// A catalogue part that does not load takes the overlay's failure road at once, not after 15 s.
TEST_F(ExploringCatalogue, AFailingContainerOrCardTemplateClosesThePageWithinAFewFrames) {
  // The two files fail at opposite ends of the model's Load: the container before any project is
  // read, the card template after the last thumbnail. Both must end in loadFailed.
  for (const char* broken : {CONTAINER_FILE, "makerspace/exploring/ExploringContentCard.json"}) {
    SCOPED_TRACE(broken);
    // Each round gets a fresh world, so the container broken in the first round is whole again in
    // the second and the template is tested alone. The fixture's own TearDown then closes the last
    // world.
    MakerSpaceWorld::TearDown();
    MakerSpaceWorld::SetUp();
    Probes();
    assets.Write(broken, "{ not json");
    StartOnKitList();
    // Open is not used here: it waits three seconds and returns the current catalogue, which by
    // then has closed.
    Manager().OpenPageWithLoadingAsync(Enum::LOADING_TYPE::TEK, FRAME_KEY::PAGE_EXPLORING_MAIN, {}).Forget();
    // The page must be seen open first, or the wait for null below would succeed at once without
    // testing anything.
    ASSERT_TRUE(Until([] { return Shown() != nullptr; }));
    EXPECT_TRUE(Until([] { return Shown() == nullptr; }, 1.0)) << "the failure road within a second";
    EXPECT_EQ(Manager().KeyOf(Manager().CurrentPage()), FRAME_KEY::PAGE_KIVO_KIT);
    EXPECT_FALSE(Sent("viewed_exploringProject"));
  }
}

TEST_F(ExploringCatalogue, AFailingThumbnailGivesItsCardWithoutPictureAndOneErrorLine) {
  // The thumbnail names a picture that does not exist, while contentName stays valid, so the title
  // and the log line can still be checked.
  json broken = {{"contentName", "exploring_smartFarm"}, {"thumbnail", {{"assetGUID", "Images/NoSuchThumbnail"}}}};
  assets.Write("makerspace/exploring/asset_exploringContents_SmartFarm.json", broken.dump());
  // The broken project stands in the middle: if its empty picture were dropped from the list, the
  // dice's picture would slide onto card 1 and card 2 would have none.
  Container({"CandyDispenser", "SmartFarm", "ElectronicDice"});
  StartOnKitList();
  Page_ExploringMain* page = Open();
  ASSERT_TRUE(page);
  std::vector<ExploringContentCard*> cards = Cards(page);
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_TRUE(cards[0]->img_content->sprite);
  EXPECT_FALSE(cards[1]->img_content->sprite);
  EXPECT_EQ(cards[1]->typography_title->text, "Smart farm");
  EXPECT_TRUE(cards[2]->img_content->sprite);
  EXPECT_EQ(LogLines("The thumbnail of \"exploring_smartFarm\" did not load"), 1);
  EXPECT_TRUE(Sent("viewed_exploringProject"));
}

// A reused instance opened again shows this opening's cards only.
TEST_F(ExploringCatalogue, OpeningTheSameInstanceAgainShowsThreeCards) {
  Container({"CandyDispenser", "ElectronicDice", "SmartFarm"});
  StartOnKitList();
  Page_ExploringMain* page = Open();
  ASSERT_TRUE(page);
  auto* controller = page->gameObject()->GetComponent<Controller_ExploringMain>();
  ASSERT_TRUE(controller);
  // Calls OnOpen directly on the same controller. The model still holds its lists and template, so
  // the new cards come from those without another load.
  controller->OnOpen({});
  Seconds(3);
  // Without the clean-up in OnOpen there would be six cards here, three from each opening. The
  // next line checks that the controller's list was emptied as well as the page.
  EXPECT_EQ(Cards(page).size(), 3u);
  EXPECT_EQ(controller->cards.size(), 3u);
}

TEST_F(ExploringCatalogue, BackLeavesTheKitListCurrent) {
  Container({"CandyDispenser"});
  StartOnKitList();
  // Open has to finish first, so that the tap reaches the page and not a loading still in
  // progress.
  ASSERT_TRUE(Open());
  ASSERT_TRUE(engine::ui::Click("Page_ExploringMain/btn_back").ok);
  ASSERT_TRUE(Until([] { return Shown() == nullptr; }));
  // Going back also starts a load of the lobby scene; the check comes after it to show that the
  // kit list stays current through that load.
  Seconds(2);  // the lobby scene loads
  EXPECT_EQ(Manager().KeyOf(Manager().CurrentPage()), FRAME_KEY::PAGE_KIVO_KIT);
}

}  // namespace
}  // namespace KIVO::testing
