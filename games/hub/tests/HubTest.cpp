// The games hub on a copy of the shipped assets with the three game scenes added, opened as the lobby
// opens it (behind the TEK overlay) over a probe lobby.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "app/audio/AudioManager.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/screens/testing/ScreenFixture.h"
#include "games/hub/Controller_CodingGameWorld.h"
#include "games/hub/Page_CodingGameWorld.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/testing/Journal.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/driver/UiDriver.h"
#include "platform/ui/events/Input.h"

namespace KIVO::testing {
namespace {

// A scene's catalogue address and the name of its root object, by which a test sees that it was
// loaded.
struct GameScene {
  const char* address;
  const char* root;
};
// The order matches the button names in EachGameButtonLoadsItsScene, which pairs the two by index.
constexpr GameScene SCENES[] = {{"Scenes/CodingGame_PaintGame", "PaintGameWorld"},
                                {"Scenes/CodingGame_AlgorithmTravel", "AlgorithmTravelWorld"},
                                {"Scenes/CodingGame_Hamburger", "HamburgerWorld"}};

// Prepares the assets, starts the app and opens a probe lobby, so that the hub later lies above a
// page it can return to. The tests share helpers to open the hub, read its cover and touch its
// buttons.
class GamesHub : public ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    templates->Add(FRAME_KEY::PAGE_LOBBY_START, {.name = "Lobby"});
    nlohmann::json catalogue = nlohmann::json::parse(ReadShipped("catalogue.json"));
    for (const GameScene& scene : SCENES) {
      const std::string file = std::string(scene.address) + ".json";
      // A stand-in world in place of the game's own scene start, which would open the game's pages.
      nlohmann::json& entries = catalogue["assets"];
      // Removes existing entries for the address so that the one added next is the sole match.
      // Erasing already yields the following element, so the iterator moves on only when nothing
      // was erased.
      for (auto it = entries.begin(); it != entries.end();) it = (*it)["address"] == scene.address ? entries.erase(it) : it + 1;
      catalogue["assets"].push_back({{"address", scene.address}, {"type", "Scene"}, {"file", file}});
      assets.Write(file, nlohmann::json({{"name", scene.root}, {"roots", {{{"name", scene.root}}}}}).dump());
    }
    assets.Write("catalogue.json", catalogue.dump());
    // The altered catalogue and the scene files have to be written by now, before the app starts
    // and uses them.
    Start();
    Manager().OpenPageAsync(FRAME_KEY::PAGE_LOBBY_START, {}).Forget();
    ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_LOBBY_START) != nullptr; }));
  }
  static std::string ReadShipped(const std::string& relative);

  // Opens the hub as the lobby's coding-game button does.
  Page_CodingGameWorld* OpenHub() {
    Manager().OpenPageWithLoadingAsync(Enum::LOADING_TYPE::TEK, FRAME_KEY::PAGE_CODING_GAME_WORLD, {}).Forget();
    // The open task is not awaited, so the frames run here until the hub is the current page. If
    // that never happens the cast returns null, which is why the tests check the result first.
    EXPECT_TRUE(Until([] { return dynamic_cast<Page_CodingGameWorld*>(Manager().CurrentPage()) != nullptr; }));
    return dynamic_cast<Page_CodingGameWorld*>(Manager().CurrentPage());
  }
  static float ForegroundAlpha(Page_CodingGameWorld* hub) {
    // The cover fades through its canvas group, not through the image colour, so the alpha is read
    // from the group.
    return hub->img_foreground->gameObject()->GetComponent<engine::CanvasGroup>()->alpha;
  }
  // A left-button touch at a screen point.
  static void TouchAt(engine::Vector2 point) {
    engine::Input::InjectMousePosition(point);
    // Press and release are separated by running frames, so the input system gets to see the
    // button held down and then let go.
    engine::Input::InjectMouseButton(0, true);
    Seconds(0.05);
    engine::Input::InjectMouseButton(0, false);
    Seconds(0.05);
  }
  // 4 px inside the bottom-left corner of the button's box.
  static engine::Vector2 CornerOf(DesignSystem::CustomButton* button) {
    auto* rect = button->gameObject()->GetComponent<engine::RectTransform>();
    engine::Vector2 centre = *engine::ui::ScreenCentre(button->gameObject());
    // A button of 100 by 60 centred on (200, 100) is touched at (154, 74).
    return {centre.x - rect->rect().width / 2 + 4, centre.y - rect->rect().height / 2 + 4};
  }
  static bool SceneLoaded(const char* root) { return engine::GameObject::Find(root) != nullptr; }
};

std::string GamesHub::ReadShipped(const std::string& relative) {
  std::ifstream in(std::string(KIVO_SOURCE_DIR) + "/assets/" + relative);
  // Reads the whole file as it is; a file that cannot be opened gives an empty string, and parsing
  // that in SetUp then fails.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(GamesHub, TheLoadedSoundsSwitchTheMusicFadeTheCoverInOneSecondAndRecordTheVisit) {
  Page_CodingGameWorld* hub = OpenHub();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(Manager().KeyOf(Manager().LoadingPopup()), FRAME_KEY::POPUP_LOADING_TEK);
  // The sequence is set in the callback that runs when the sounds are in, after the music change
  // and just before the event is sent. Once it is there, the music and the event can be checked
  // without further waiting.
  ASSERT_TRUE(Until([&] { return hub->gameSequence.has_value(); })) << ::testing::PrintToString(log.Texts());
  EXPECT_EQ(AudioManager::Instance()->currentBgmType, BGM_TYPE::GAME);
  EXPECT_TRUE(Sent("viewed_codingGames"));
  Seconds(0.5);
  // Halfway through the one-second fade the wide bounds merely ask that it is under way, whatever
  // its easing.
  EXPECT_GT(ForegroundAlpha(hub), 0.05f);
  EXPECT_LT(ForegroundAlpha(hub), 0.95f);
  // Together with the first half second this makes 1.05 seconds, just past the end of the fade.
  Seconds(0.55);
  EXPECT_FLOAT_EQ(ForegroundAlpha(hub), 0);
}

TEST_F(GamesHub, ATransparentCornerOfThePaintButtonDoesNothingWhileTheHamburgerButtonTakesTheSameTouch) {
  Page_CodingGameWorld* hub = OpenHub();
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(Until([&] { return hub->gameSequence.has_value(); }));
  Seconds(2);  // the overlay is gone
  for (auto* button : {hub->btn_paintGame.Get(), hub->btn_algorithmTravelGame.Get()}) {
    TouchAt(CornerOf(button));
    // Gives a wrongly started scene load time to show up before the check below.
    Seconds(0.5);
  }
  for (const GameScene& scene : SCENES) EXPECT_FALSE(SceneLoaded(scene.root)) << scene.address;

  // The hamburger button has no opacity threshold, so the same corner counts as a hit. It also
  // proves that the touch helper works, and that the silence of the other two buttons comes from
  // their pictures.
  TouchAt(CornerOf(hub->btn_hamburgerGame.Get()));
  ASSERT_TRUE(Until([] { return SceneLoaded("HamburgerWorld"); }));
  EXPECT_EQ(Manager().CurrentPage(), hub) << "the hub stays on the page stack under the game's pages";
}

TEST_F(GamesHub, EachGameButtonLoadsItsScene) {
  Page_CodingGameWorld* hub = OpenHub();
  ASSERT_NE(hub, nullptr);
  // Lets the sounds finish and the loading overlay go away, since it would otherwise lie over the
  // buttons.
  Seconds(2);
  const char* paths[] = {"btn_paintGame", "btn_algorithmTravelGame", "btn_hamburgerGame"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(paths[i]);
    ASSERT_TRUE(engine::ui::Click(paths[i]));
    // The three root names differ, so finding one proves that this button loaded its own scene and
    // not a neighbour's.
    EXPECT_TRUE(Until([&] { return SceneLoaded(SCENES[i].root); }));
    EXPECT_EQ(Manager().CurrentPage(), hub);
  }
}

TEST_F(GamesHub, BackClosesTheHubAndRefreshesTheLobby) {
  Page_CodingGameWorld* hub = OpenHub();
  ASSERT_NE(hub, nullptr);
  Seconds(2);
  engine::ui::Back();
  Seconds(0.2);
  EXPECT_EQ(Manager().CurrentPage(), hub) << "the hardware back key does nothing on the hub";
  // Cleared just before the click, so a refresh found afterwards belongs to this closing and not
  // to earlier lobby activity.
  Journal().clear();
  ASSERT_TRUE(engine::ui::Click("btn_back"));
  ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_LOBBY_START) != nullptr; }));
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "Lobby.OnRefresh"), Journal().end())
      << ::testing::PrintToString(Journal());
}

TEST_F(GamesHub, DestroyingTheHubDuringTheFadeKillsTheFade) {
  Page_CodingGameWorld* hub = OpenHub();
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(Until([&] { return hub->gameSequence.has_value(); }));
  Seconds(0.3);
  // Copies the handle, because the page's own one disappears with the page while the copy can
  // still be asked about the tween.
  engine::Sequence fade = *hub->gameSequence;
  // Makes sure the fade is really running at 0.3 of its 1 second when the hub is destroyed.
  ASSERT_TRUE(fade.IsActive());
  Manager().DestroyFrame(FRAME_KEY::PAGE_CODING_GAME_WORLD);
  Seconds(1.5);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_EQ(engine::GameObject::Find("Page_CodingGameWorld(Clone)"), nullptr);
}

TEST_F(GamesHub, ACompletionAfterTheHubIsGoneTouchesNothing) {
  ASSERT_NE(OpenHub(), nullptr);
  // Destroyed in the frame it opened, before the sounds are in.
  Manager().DestroyFrame(FRAME_KEY::PAGE_CODING_GAME_WORLD);
  // Leaves the sounds time to finish loading, so the completion callback gets its chance to run
  // and has to notice that the controller is gone.
  Seconds(3);
  // The music change and the visit event both sit behind the callback's check of the controller,
  // so neither may happen.
  EXPECT_NE(AudioManager::Instance()->currentBgmType, BGM_TYPE::GAME);
  EXPECT_FALSE(Sent("viewed_codingGames"));
}

class GamesHubWithoutSounds : public GamesHub {
 protected:
  void SetUp() override {
    // The text is not valid JSON, so the game sounds cannot load. It is written before the base
    // SetUp because that one starts the app.
    assets.Write("Sound/asset_audioClip_game.json", "{not a sound set");
    GamesHub::SetUp();
  }
};

TEST_F(GamesHubWithoutSounds, AFailedSoundLoadEndsThroughTheLoadingPopupAndTheHubCloses) {
  ASSERT_NE(OpenHub(), nullptr);
  ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_LOBBY_START) != nullptr; }, 20))
      << ::testing::PrintToString(log.Texts());
  // Both effects belong to the success callback, so their absence shows that a failed load does
  // not run it.
  EXPECT_NE(AudioManager::Instance()->currentBgmType, BGM_TYPE::GAME);
  EXPECT_FALSE(Sent("viewed_codingGames"));
}

}  // namespace
}  // namespace KIVO::testing
