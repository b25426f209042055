// The parts catalogue model over the shipped data file and variants of it, the part card's name box on
// the engine's text metrics (an advance of half the font size per letter), and the detail page from its
// shipped template over a probe page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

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
#include "platform/core/math/Quaternion.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Scene.h"
#include "platform/templates/Template.h"
#include "platform/ui/canvas/Layout.h"
#include "platform/ui/testing/UiTestSupport.h"

namespace KIVO::testing {
namespace {

// Runs the catalogue model without any page. The world is started late, inside Load, so a test can
// first replace or remove files in the asset store.
class PartsCatalogue : public MakerSpaceWorld {
 protected:
  // Runs a screen-less model's load on the world's asset store.
  Model_3DPartsView* Load() {
    if (!started) Start();
    engine::GameObject* holder = engine::GameObject::Create("PartsHolder");
    auto* model = holder->AddComponent<Model_3DPartsView>();
    // No screen owns this model, so the test starts the load itself.
    model->Initialize();
    // EXPECT and not ASSERT, because gtest's fatal checks need a function that returns void. The
    // task ends after the atlas step, so both the list and the pictures are settled here.
    EXPECT_TRUE(Until([model] { return model->IsLoadingDatasCompleted(); }));
    return model;
  }
};

TEST_F(PartsCatalogue, TheShippedFileGivesItsThreePartsInOrderAndTheirPictures) {
  Model_3DPartsView* model = Load();
  // Fatal, because the lines below index the list; the log's texts tell why a load came up short.
  ASSERT_EQ(model->MakerSpacePartDatas.size(), 3u) << ::testing::PrintToString(log.Texts());
  EXPECT_EQ(model->MakerSpacePartDatas[0], (MakerSpacePartData{"part_name_arduinoUno", "part_explain_arduinoUno",
                                                               "part_arduinoUno", "Models/Parts/ArduinoUno"}));
  EXPECT_EQ(model->MakerSpacePartDatas[1].name, "part_name_neoPixel");
  EXPECT_EQ(model->MakerSpacePartDatas[2].name, "part_name_tactSwitch");
  ASSERT_TRUE(model->GetPartImage("part_neoPixel"));
  EXPECT_EQ(model->GetPartImage("part_neoPixel")->name, "part_neoPixel");
  // An unknown name gives null even with the atlas loaded, so a caller has to expect a missing
  // picture.
  EXPECT_EQ(model->GetPartImage("part_unknown"), nullptr);
}

// Checks the reader on its own with four texts, then one bad file through the whole load.
TEST_F(PartsCatalogue, FilesThatCannotBeReadCompleteWithAnEmptyList) {
  struct Case {
    const char* what;
    const char* content;
    // Null marks a text that has to parse; otherwise it is a part of the expected error.
    const char* logged;
  };
  // An empty array is a valid file with no parts and gives an empty list, unlike the other three,
  // which give no list at all.
  for (const Case& c : {Case{"an empty array", R"({"makerSpacePartsData": []})", nullptr},
                        Case{"not json", "not json", "not JSON"},
                        Case{"another shape", R"({"parts": [{"name": "a"}]})", "no \"makerSpacePartsData\" array"},
                        Case{"a name that is a number", R"({"makerSpacePartsData": [{"name": 3}]})", "is not a string"}}) {
    SCOPED_TRACE(c.what);
    std::string error;
    std::optional<std::vector<MakerSpacePartData>> parts = Model_3DPartsView::ParsePartData(c.content, error);
    EXPECT_EQ(parts.has_value(), c.logged == nullptr);
    if (parts) {
      EXPECT_TRUE(parts->empty());
    } else {
      EXPECT_NE(error.find(c.logged), std::string::npos) << error;
    }
  }
  // Through the store: one world per file.
  assets.Write("JsonFiles/MakerSpacePartDatas.json", "not json");
  // The bad file is already in the store, because Load is what starts the world.
  Model_3DPartsView* model = Load();
  EXPECT_TRUE(model->MakerSpacePartDatas.empty());
  // The exception is caught inside the coroutine, so the task ends as a normal completion and the
  // log is the sign of the failure.
  EXPECT_FALSE(model->loadDataTask->IsFaulted()) << "the failure stays inside the task";
  EXPECT_GE(LogLines("The parts catalogue did not load: not JSON"), 1);
}

TEST_F(PartsCatalogue, AMissingFileCompletesWithAnEmptyList) {
  // Has to come before Load starts the world and asks for the file.
  std::filesystem::remove(assets.dir() / "assets" / "JsonFiles" / "MakerSpacePartDatas.json");
  Model_3DPartsView* model = Load();
  EXPECT_TRUE(model->IsLoadingDatasCompleted());
  EXPECT_TRUE(model->MakerSpacePartDatas.empty());
  // The atlas is requested only after a good list, so it is missing here although its own file was
  // left alone.
  EXPECT_EQ(model->partImage, nullptr);
  // Only the start of the message is matched, since the reason after it depends on how the load
  // fails.
  EXPECT_GE(LogLines("The parts catalogue did not load"), 1);
}

// Initialize is not called, so loadDataTask holds no value. Completed therefore means that nothing
// is pending, not that there is data.
TEST_F(PartsCatalogue, AModelThatStartedNoLoadCountsAsCompleted) {
  Start();
  auto* model = engine::GameObject::Create("PartsHolder")->AddComponent<Model_3DPartsView>();
  EXPECT_TRUE(model->IsLoadingDatasCompleted());
}

// Builds a card with the child names PartBase searches for, and keeps pointers to the parts of the
// newest card.
class PartCard : public engine::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    MakeCard();
  }
  void MakeCard() {
    engine::RectTransform* card = engine::testing::MakeBox("PartCard", root(), {320, 400});
    // Inactive until the children exist, so that Awake, which looks them up by path, runs when
    // there is something to find.
    card->gameObject()->SetActive(false);
    engine::testing::MakeBox("Image_thumbnail", card, {200, 200})->gameObject()->AddComponent<engine::Image>();
    engine::RectTransform* box = engine::testing::MakeBox("Image_text", card, {100, 50});
    fitter = box->gameObject()->AddComponent<engine::ContentSizeFitter>();
    // Both axes start at PREFERRED_SIZE, so UNCONSTRAINED in a test can only have come from
    // SetName.
    fitter->horizontalFit = fitter->verticalFit = engine::ContentSizeFitter::FitMode::PREFERRED_SIZE;
    layout = box->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    // No side starts at zero, so padding that was cleared can be told from padding that was kept.
    layout->padding = {10, 10, 12, 12};
    name = engine::testing::MakeBox("Typography", box, {100, 50})->gameObject()->AddComponent<Typography>();
    name->fontSize = 20;  // 10 units a letter
    part = card->gameObject()->AddComponent<PartBase>();
    card->gameObject()->SetActive(true);
    textBox = box;
  }
  PartBase* part = nullptr;
  Typography* name = nullptr;
  engine::RectTransform* textBox = nullptr;
  engine::ContentSizeFitter* fitter = nullptr;
  engine::HorizontalLayoutGroup* layout = nullptr;
};

TEST_F(PartCard, TheNamesWidthChoosesTheAutomaticBoxTheFixedBoxOrBestFit) {
  // These two show that Awake found the label by its path and took the label's parent as the box.
  ASSERT_EQ(part->textBox.Get(), textBox);
  ASSERT_EQ(part->text_name.Get(), name);
  struct Case {
    int letters;  // width = 10 × letters
    bool fixed, bestFit;
  };
  // The widths are 250, 300 and 450. The first is within 258, the second is over 258 but within
  // 410, and the third is over both limits.
  for (const Case& c : {Case{25, false, false}, Case{30, true, false}, Case{45, true, true}}) {
    SCOPED_TRACE(c.letters);
    // A new card for each case, so a box fixed by one name does not carry over to the next. It
    // also points name, fitter and textBox at the new card.
    MakeCard();
    part->SetName(std::string(static_cast<size_t>(c.letters), 'a'));
    EXPECT_EQ(name->text.size(), static_cast<size_t>(c.letters));
    EXPECT_EQ(fitter->horizontalFit == engine::ContentSizeFitter::FitMode::UNCONSTRAINED, c.fixed);
    EXPECT_EQ(fitter->verticalFit == engine::ContentSizeFitter::FitMode::UNCONSTRAINED, c.fixed);
    if (c.fixed) {
      EXPECT_EQ(textBox->sizeDelta, (engine::Vector2{296, 107}));
    }
    EXPECT_EQ(name->enableAutoSizing, c.bestFit);
  }
}

TEST_F(PartCard, TheFontSetsItsSizesAndClearsTheBoxsVerticalPadding) {
  auto font = std::make_shared<engine::FontAsset>();
  part->SetFont(font);
  EXPECT_EQ(name->font, font);
  // The label was made with size 20, so 36 has to come from SetFont.
  EXPECT_EQ(name->fontSize, 36);
  EXPECT_EQ(name->fontSizeMax, 36);
  EXPECT_EQ(layout->padding.top, 0);
  EXPECT_EQ(layout->padding.bottom, 0);
  EXPECT_EQ(layout->padding.left, 10) << "the sides stay";
  auto sprite = std::make_shared<engine::Sprite>();
  part->SetImage(sprite);
  EXPECT_EQ(part->image_thumbnail->sprite, sprite);
}

// Opens the detail page over a kit list probe, which gives the close button a page to return to.
class PartsDetail : public MakerSpaceWorld {
 protected:
  void SetUp() override {
    MakerSpaceWorld::SetUp();
    templates->Add(FRAME_KEY::PAGE_KIVO_KIT, {.name = "KitList"});
    Start();
    Manager().OpenPageAsync(FRAME_KEY::PAGE_KIVO_KIT, {}).Forget();
    ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_KIVO_KIT) != nullptr; }));
  }
  // The pose is different from the page's own in position and in angles, so a model left as
  // authored would fail the test.
  static std::shared_ptr<engine::Template> PartModel() {
    // A template authored in another pose and place.
    auto json = std::make_shared<const nlohmann::ordered_json>(nlohmann::ordered_json::parse(R"({
      "name": "Part_NeoPixel",
      "components": [{"type": "Transform", "fields": {"localPosition": [3, 4, 5], "localEulerAngles": [10, 20, 30]}}]})"));
    return std::make_shared<engine::Template>(json, "Part_NeoPixel");
  }
  // Looks only at the scene's root objects, so a model placed under the page would not be counted.
  // The instance may or may not carry the clone suffix, so both names are accepted.
  static std::vector<engine::GameObject*> Parts() {
    std::vector<engine::GameObject*> parts;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene()->GetRootGameObjects())
      if (root->name == "Part_NeoPixel(Clone)" || root->name == "Part_NeoPixel") parts.push_back(root);
    return parts;
  }
};

TEST_F(PartsDetail, TheModelStandsAtTheOriginTurnedZThenXThenYAndCloseLoadsTheLobby) {
  Manager().OpenPageAsync(FRAME_KEY::PAGE_PARTS_DETAIL_VIEW, {PartModel(), 7}).Forget();
  ASSERT_TRUE(Until([] { return Parts().size() == 1; })) << ::testing::PrintToString(log.Texts());
  engine::Transform* part = Parts()[0]->transform();
  EXPECT_NEAR((part->position() - engine::Vector3{0, 0, 0}).magnitude(), 0, 1e-5f);
  // Built from single-axis turns and not with Euler, so it checks Euler's order as well. In a
  // product the rightmost turn acts first: -40 about Z, then 47 about X, then 131 about Y.
  const engine::Quaternion expected = engine::Quaternion::AngleAxis(131, engine::Vector3::up) *
                                      engine::Quaternion::AngleAxis(47, engine::Vector3::right) *
                                      engine::Quaternion::AngleAxis(-40, engine::Vector3::forward);
  // The rotations are compared by what they do to a vector, because a quaternion and its negative
  // are the same rotation although their numbers differ.
  const engine::Vector3 probe{0.3f, 0.5f, 0.7f};
  EXPECT_NEAR(((part->rotation() * probe) - (expected * probe)).magnitude(), 0, 1e-4f);
  EXPECT_EQ(IntParameter(LastEvent("viewed_learningPreview"), "stepId"), 7);

  // Opened again without closing the first page, with a text where the step number belongs.
  Manager().OpenPageAsync(FRAME_KEY::PAGE_PARTS_DETAIL_VIEW, {PartModel(), "seven"}).Forget();
  ASSERT_TRUE(Until([] { return Parts().size() == 2; })) << "each opening adds one model";
  EXPECT_EQ(IntParameter(LastEvent("viewed_learningPreview"), "stepId"), 0) << "a non-int step counts as 0";

  auto* page = dynamic_cast<Page_PartsDetailView*>(Manager().CurrentPage());
  ASSERT_TRUE(page);
  // Goes through the real button, so the whole chain from the page's function to the controller's
  // close is covered.
  page->button_close->Press();
  ASSERT_TRUE(Until([] { return engine::SceneManager::GetActiveScene()->name() == "Lobby"; }));
  EXPECT_TRUE(Parts().empty()) << "the models went with the old scene";
}

}  // namespace
}  // namespace KIVO::testing
