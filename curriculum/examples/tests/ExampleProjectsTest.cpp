// The example project page from its shipped template with the "Night light" fixture: its tabs' open,
// refresh and close, the instruction rows, the circuit tab, the Coding tab's editor, and the project
// card's title width. The Q&A popup that the guide opens is a probe here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/common/Constants.h"
#include "app/resources/ResourceManager.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/user/UserManager.h"
#include "app/webview/WebViewManager.h"
#include "curriculum/pages/blockcoding/BlockCodingTemplateTutorial.h"
#include "curriculum/hosts/ArduinoEditor.h"
#include "curriculum/hosts/BlockCodingTemplate.h"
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
#include "curriculum/examples/ExampleProjectPage.h"
#include "curriculum/hosts/CodingTab.h"
#include "app/screens/testing/ScreenFixture.h"
#include "platform/core/device/Application.h"
#include "platform/core/objects/GameObject.h"
#include "platform/templates/Instantiate.h"
#include "platform/web/WebViewDriver.h"

namespace Curriculum {
namespace {

using engine::web::WebViewDriver;
using KIVO::FRAME_KEY;
using MENU = EXAMPLE_PROJECT_MENU_TYPE;

ExampleProjectContent NightLight() {
  std::ifstream in(std::string(KIVO_SOURCE_DIR) + "/curriculum/examples/tests/night_light.json");
  std::stringstream text;
  text << in.rdbuf();
  std::optional<ExampleProjectContent> content = ExampleProjectContent::FromJson(text.str());
  EXPECT_TRUE(content);
  return content.value_or(ExampleProjectContent{});
}

class ExampleProjects : public KIVO::testing::ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    templates->Add(FRAME_KEY::POPUP_QNA, {.name = "QnA"});
    Start();
    Data::User::User user;
    user.uid = "learner1";
    KIVO::UserManager::Instance()->SetCurrentUser(user);
    KIVO::Path::SetDeployedUrls("http://127.0.0.1:8081/", "");
  }
  void TearDown() override {
    KIVO::Path::SetDeployedUrls("", "");
    ScreenWorld::TearDown();
  }
  engine::GameObject* Make(const std::string& address) {
    auto load = KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::Template>(address, true);
    Until([&] { return load.IsCompleted(); });
    EXPECT_TRUE(load.Result()) << address;
    if (!load.Result()) return nullptr;
    return engine::Instantiate(*load.Result(), engine::GameObject::Find("MainCanvas")->transform());
  }
  // The page bound as the screen manager binds it, each tab's actions recorded before they run.
  Page_ExampleProjectContent* OpenPage(std::optional<ExampleProjectContent> content) {
    engine::GameObject* copy = Make("Prefabs/Curriculum/Page_ExampleProjectContent");
    if (!copy) return nullptr;
    auto* view = copy->GetComponent<Page_ExampleProjectContent>();
    Manager().InitializeFrame(view);
    const std::pair<MENU, const char*> names[] = {{MENU::INSTRUCTION, "I"}, {MENU::CIRCUIT, "C"}, {MENU::CODING, "K"}};
    for (auto [type, name] : names) {
      KIVO::Frame* sub = view->menuSubpages[type].Get();
      EXPECT_TRUE(sub) << name;
      if (!sub) continue;
      std::string tab = name;
      auto open = sub->OnOpen;
      sub->OnOpen = [this, tab, open](const engine::Args& a) { calls.push_back(tab + ".open"); open(a); };
      auto refresh = sub->OnRefresh;
      sub->OnRefresh = [this, tab, refresh] { calls.push_back(tab + ".refresh"); refresh(); };
      auto close = sub->OnClose;
      sub->OnClose = [this, tab, close] { calls.push_back(tab + ".close"); close(); };
    }
    if (content) view->OnOpen({*content});
    else view->OnOpen({});
    Seconds(0.1);
    return view;
  }
  static void Select(Page_ExampleProjectContent* view, MENU type) {
    view->menuToggles[type]->SetIsOn(true);
    Seconds(0.1);
  }
  // The rows built under the instruction list (the three hidden templates left out).
  static std::vector<engine::GameObject*> Rows(Page_ExampleProjectContent* view) {
    auto* sub = dynamic_cast<SubPage_Instructions*>(view->menuSubpages[MENU::INSTRUCTION].Get());
    std::vector<engine::GameObject*> rows;
    engine::Transform* content = sub->transform_content.Get();
    for (int i = 0; i < content->childCount(); ++i)
      if (content->GetChild(i)->gameObject()->activeSelf()) rows.push_back(content->GetChild(i)->gameObject());
    return rows;
  }
  static std::string TextOf(engine::GameObject* row) {
    auto* text = row->GetComponent<KIVO::Typography>();
    return text ? text->text : "<no text>";
  }
  std::vector<std::string> calls;
};

TEST_F(ExampleProjects, ATabOpensOnceRefreshesLaterClosesWhenSwitchedOffAndReselectingDoesNothing) {
  Page_ExampleProjectContent* view = OpenPage(NightLight());
  ASSERT_TRUE(view);
  EXPECT_EQ(view->text_contentTitle->text, "Night light");
  auto* controller = view->GetComponent<Controller_ExampleProjectContent>();
  EXPECT_EQ(calls, std::vector<std::string>{"I.open"});
  Select(view, MENU::CIRCUIT);
  Select(view, MENU::INSTRUCTION);
  Select(view, MENU::CIRCUIT);
  calls.erase(calls.begin());
  std::sort(calls.begin(), calls.begin() + 2);
  std::sort(calls.begin() + 2, calls.begin() + 4);
  std::sort(calls.begin() + 4, calls.end());
  EXPECT_EQ(calls, (std::vector<std::string>{"C.open", "I.close", "C.close", "I.refresh", "C.refresh", "I.close"}));
  calls.clear();
  Select(view, MENU::CIRCUIT);
  controller->OnClickMenuEvent(MENU::CIRCUIT, true);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(view->menuSubpages[MENU::CIRCUIT]->gameObject()->activeSelf());
  EXPECT_FALSE(view->menuSubpages[MENU::INSTRUCTION]->gameObject()->activeSelf());
  EXPECT_EQ(controller->model->CurrentMenuType, MENU::CIRCUIT);
}

TEST_F(ExampleProjects, TheCodingTabOpensTheExamplesEditorAndClosingThePageDestroysTheView) {
  Page_ExampleProjectContent* view = OpenPage(NightLight());
  ASSERT_TRUE(view);
  Select(view, MENU::CODING);
  ASSERT_EQ(WebViewDriver::loads().size(), 1u);
  EXPECT_EQ(WebViewDriver::loads()[0].url,
            "http://127.0.0.1:8081/?lang=en&id=ex%261&ownerId=kivo&currentUser=learner1&isKivo=True");
  auto* coding = dynamic_cast<SubPage_Coding*>(view->menuSubpages[MENU::CODING].Get());
  EXPECT_TRUE(coding->loaderObject->activeSelf());
  WebViewDriver::SendMessage("onload", {});
  Seconds(0.05);
  EXPECT_FALSE(coding->loaderObject->activeSelf());
  EXPECT_TRUE(WebViewDriver::visible());
  Select(view, MENU::INSTRUCTION);
  EXPECT_FALSE(WebViewDriver::visible());
  Select(view, MENU::CODING);
  EXPECT_TRUE(WebViewDriver::visible());
  EXPECT_EQ(WebViewDriver::loads().size(), 1u);
  view->OnClose();
  EXPECT_TRUE(KIVO::WebViewManager::Instance()->IsWebViewNull());
}

TEST_F(ExampleProjects, InstructionRowsFollowTheirTypesAndOnlyWebLinksOpen) {
  Page_ExampleProjectContent* view = OpenPage(NightLight());
  ASSERT_TRUE(view);
  std::vector<engine::GameObject*> rows = Rows(view);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(TextOf(rows[0]), "What you build");
  EXPECT_EQ(rows[0]->name, "Typograpy_Header(Clone)");
  EXPECT_EQ(TextOf(rows[1]), "An LED that turns on when the room gets dark.");
  auto* sub = dynamic_cast<SubPage_Instructions*>(view->menuSubpages[MENU::INSTRUCTION].Get());
  ASSERT_TRUE(sub->image_projectMain->sprite);
  EXPECT_EQ(sub->image_projectMain->sprite->name, "night_light_main");
  EXPECT_FLOAT_EQ(sub->image_projectMain->GetComponent<engine::AspectRatioFitter>()->aspectRatio, 800.0f / 500.0f);
  auto* picture = rows[2]->GetComponent<engine::Image>();
  EXPECT_EQ(picture->sprite, sub->image_projectMain->sprite);
  EXPECT_FLOAT_EQ(rows[2]->GetComponent<engine::LayoutElement>()->preferredHeight, 500.0f);
  EXPECT_EQ(TextOf(rows[3]), "20" + KIVO::UtilMethod::GetLocalizedText("text_minutes"));
  EXPECT_EQ(TextOf(rows[3]), "20 minutes");
  auto* link = rows[4]->GetComponent<KIVO::Typography>();
  EXPECT_EQ(link->text, "• https://example.org/night-light");
  EXPECT_EQ(link->fontStyle, engine::FontStyles::ITALIC);
  EXPECT_EQ(link->color, Controller_Instructions::LINK_COLOR);
  EXPECT_EQ(rows[5]->transform()->GetSiblingIndex(), rows[5]->transform()->parent()->childCount() - 1);
  ASSERT_TRUE(rows[4]->GetComponent<engine::Button>());
  rows[4]->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_EQ(engine::Application::openedUrls(), std::vector<std::string>{"https://example.org/night-light"});
  // Refreshing the tab builds nothing more.
  Select(view, MENU::CIRCUIT);
  Select(view, MENU::INSTRUCTION);
  EXPECT_EQ(Rows(view).size(), 6u);
}

TEST_F(ExampleProjects, AnUnknownTypeStopsTheListAndAScriptLinkGetsNoClick) {
  ExampleProjectContent content = NightLight();
  content.instructions = {{"l", "javascript:alert(1)"}, {"h", "Before"}, {"x", "Unknown"}, {"b", "After"}};
  Page_ExampleProjectContent* view = OpenPage(content);
  ASSERT_TRUE(view);
  std::vector<engine::GameObject*> rows = Rows(view);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(TextOf(rows[0]), "• javascript:alert(1)");
  EXPECT_FALSE(rows[0]->GetComponent<engine::Button>());
  EXPECT_TRUE(engine::Application::openedUrls().empty());
  EXPECT_EQ(TextOf(rows[1]), "Before");
  EXPECT_TRUE(log.Contains("Unknown instruction type \"x\""));
}

TEST_F(ExampleProjects, WithoutContentThePageLogsAndStaysEmpty) {
  Page_ExampleProjectContent* view = OpenPage(std::nullopt);
  ASSERT_TRUE(view);
  EXPECT_TRUE(log.Contains("without an example project"));
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(view->text_contentTitle->text, "");
}

TEST_F(ExampleProjects, TheCircuitTabShowsTheCircuitRotatesItAndItsGuideOpensTheQnA) {
  Page_ExampleProjectContent* view = OpenPage(NightLight());
  ASSERT_TRUE(view);
  Select(view, MENU::CIRCUIT);
  auto* circuit = dynamic_cast<SubPage_Circuit*>(view->menuSubpages[MENU::CIRCUIT].Get());
  ASSERT_TRUE(circuit->image_circuit->sprite);
  EXPECT_EQ(circuit->image_circuit->sprite->name, "night_light_circuit");
  EXPECT_FALSE(circuit->text_noCircuit->activeSelf());
  circuit->button_rotate->onClick.Invoke();
  EXPECT_NEAR(circuit->transform_circuit->localEulerAngles().z, 270, 1e-3);
  circuit->button_rotate->onClick.Invoke();
  EXPECT_NEAR(circuit->transform_circuit->localEulerAngles().z, 180, 1e-3);
  circuit->button_guide->onClick.Invoke();
  Seconds(0.2);
  const engine::Args* args = KIVO::testing::ProbeArgs(FRAME_KEY::POPUP_QNA);
  ASSERT_TRUE(args);
  EXPECT_EQ(args->Size(), 0);
}

TEST_F(ExampleProjects, AnEmptyCircuitShowsTheNoCircuitTextAndHidesRotate) {
  ExampleProjectContent content = NightLight();
  content.circuitUrl = "";
  content.ImageUrl = "night_light_main";  // a name without "/" is the sprite's whole name
  Page_ExampleProjectContent* view = OpenPage(content);
  ASSERT_TRUE(view);
  auto* sub = dynamic_cast<SubPage_Instructions*>(view->menuSubpages[MENU::INSTRUCTION].Get());
  ASSERT_TRUE(sub->image_projectMain->sprite);
  Select(view, MENU::CIRCUIT);
  auto* circuit = dynamic_cast<SubPage_Circuit*>(view->menuSubpages[MENU::CIRCUIT].Get());
  EXPECT_TRUE(circuit->text_noCircuit->activeSelf());
  EXPECT_FALSE(circuit->button_rotate->gameObject()->activeSelf());
  EXPECT_FALSE(circuit->image_circuit->gameObject()->activeSelf());
}

TEST_F(ExampleProjects, ACardTitleOfWidth315OverflowsAnd314DoesNot) {
  engine::GameObject* copy = Make("Prefabs/Curriculum/ExampleProjectCard");
  ASSERT_TRUE(copy);
  auto* card = copy->GetComponent<ExampleProjectCard>();
  ASSERT_TRUE(card);
  EXPECT_FALSE(card->image_profile->gameObject()->activeSelf());
  EXPECT_TRUE(card->kivoLogo->activeSelf());
  EXPECT_FALSE(card->button_kebabMenu->gameObject()->activeSelf());
  EXPECT_FALSE(card->text_downloadCount->gameObject()->activeSelf());
  card->text_title->fontSize = 2;  // one layout unit per character
  auto* box = card->text_title->GetComponent<engine::RectTransform>();
  card->SetProjectTitle(std::string(315, 'a'));
  EXPECT_FLOAT_EQ(box->rect().width, 280);
  EXPECT_TRUE(card->overFlowed->activeSelf());
  card->SetProjectTitle(std::string(314, 'a'));
  EXPECT_FLOAT_EQ(box->rect().width, 315);
  EXPECT_FALSE(card->overFlowed->activeSelf());

  int likes = 0;
  card->OnClickLike = [&](ExampleProjectCard* from) { likes += from == card && from->GetLikeState(); };
  card->toggle_like->SetIsOn(true);
  EXPECT_EQ(likes, 1);
  card->SetLikeState(false);
  EXPECT_FALSE(card->GetLikeState());
  EXPECT_EQ(likes, 1);
}

TEST(ExampleProjectRecords, DefaultsAndJsonByMemberName) {
  ExampleProject project;
  EXPECT_EQ(project.downloadCount, 0);
  EXPECT_TRUE(project.likeList.empty());
  EXPECT_EQ(project.createDate, project.updateDate);
  CustomProject custom;
  EXPECT_FALSE(custom.isShared);
  EXPECT_EQ(custom.id, "");
  EXPECT_EQ(SpriteNameOf("a/b/c"), "c");
  EXPECT_EQ(SpriteNameOf("plain"), "plain");
  EXPECT_FALSE(ExampleProjectContent::FromJson(R"({"instructions": "not a list"})"));
  std::optional<ExampleProjectContent> partial = ExampleProjectContent::FromJson(R"({"title": "T"})");
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->title, "T");
  EXPECT_TRUE(partial->instructions.empty());
}

}  // namespace
}  // namespace Curriculum
