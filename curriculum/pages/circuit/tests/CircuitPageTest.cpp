// The circuit page on its shipped template, hosted as the unit player hosts it, on fixture circuits
// and part data: the part buttons, the steps and the progress, the tutorials, the tool tips and their
// detail popup, the module information popup's animation, the blur and the failures of the open.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "app/framework/FrameKey.h"
#include "app/util/UtilMethod.h"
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
#include "curriculum/player/testing/PageHost.h"
#include "platform/assets/AssetTypes.h"
#include "platform/device/prefs/Prefs.h"

namespace Curriculum::testing {
namespace {

using nlohmann::json;

json Rect(float w = 100, float h = 100) {
  return {{"type", "RectTransform"}, {"fields", {{"sizeDelta", {w, h}}}}};
}

// A part picture as the kit draws it: its drawing and its option group.
json Picture(const std::string& name) {
  // The name doubles as the key into the part data: the page looks up a record by it, so a picture
  // whose name has no record stops the open at that child.
  return {{"name", name},
          {"components",
           {Rect(), {{"type", "CircuitItem"}, {"fields", {{"currentCircuitState", 1}, {"circuitDescription", ""}}}}}},
          {"children",
           {{{"name", "ModuleImage"}, {"active", false}, {"components", {Rect(), {{"type", "Image"}}}}},
            {{"name", "Option"}, {"active", false}, {"components", {Rect()}}}}}};
}

// A circuit template whose root child 0 holds the named children; "Timer" is a plain object.
std::string CircuitOf(const std::vector<std::string>& children) {
  // The children start as an explicit array, so a circuit without parts still serialises as an
  // empty list rather than null.
  json circuit = {{"name", "Circuit"}, {"components", {Rect(1200, 800)}}, {"children", json::array()}};
  // Children keep the order of the names passed in, and the button list is expected in that same
  // order. "Timer" gets no CircuitItem.
  for (const std::string& child : children)
    circuit["children"].push_back(child == "Timer" ? json{{"name", "Timer"}, {"components", {Rect()}}}
                                                   : Picture(child));
  // The extra root is needed because the page places child 0 of the template, not the template
  // itself; the parts must therefore sit two levels down.
  return json{{"name", "CircuitRoot"}, {"components", {Rect(1200, 800)}}, {"children", {circuit}}}.dump();
}

// The label becomes the localisation key of the button's text. All records share one picture name,
// so a sprite check shows that the picture was loaded but cannot tell two parts apart.
json PartRecord(const std::string& name, const std::string& label) {
  return {{"name", name}, {"imageName", "module_LED"}, {"localizeKey", label}, {"highlightMaterial", ""}};
}

// Fixture for the page cases. SetUp writes circuits and part records as assets, OpenOn opens the
// page on one of them and waits for its open sequence, and the helpers then press the page's
// buttons and read back its state. Anything that changes an asset has to happen before OpenOn,
// because the page loads its data while opening.
class CircuitPage : public PageHost {
 public:
  // Replaces the whole file, so the records written in SetUp are gone afterwards. It is public,
  // like Break, because the prepare functions of the failure cases call it from outside the class.
  void WritePartDatas(const std::vector<json>& records) {
    assets.Write("JsonFiles/PartDatas.json", json{{"partDatas", records}}.dump());
  }
  // Overwrites an asset with text that is not valid JSON, so its load fails while its catalogue
  // entry stays in place.
  void Break(const std::string& file) { assets.Write(file, "{not json"); }

 protected:
  void SetUp() override {
    PageHost::SetUp();
    // Three parts and a timer: the kit's maximum is 3 here, not 4.
    AddAsset("Circuits/test_abc", "Template", CircuitOf({"A", "B", "C", "Timer"}));
    AddAsset("Circuits/test_tips", "Template", CircuitOf({"Servomotor", "LED", "Breadboard"}));
    AddAsset("Circuits/test_timer", "Template", CircuitOf({"Timer"}));
    // "Mystery" stands between two known parts, so a stopped open shows up as a button for A and
    // none for B.
    AddAsset("Circuits/test_unknown", "Template", CircuitOf({"A", "Mystery", "B"}));
    // Replacing these records in a test must still cover each part of the circuit it opens, or the
    // open stops. "Mystery" is left without one.
    WritePartDatas({PartRecord("A", "title_module_Arduino"), PartRecord("B", "title_module_Breadboard"),
                    PartRecord("C", "title_module_Resistor"), PartRecord("Servomotor", "title_module_Servomotor"),
                    PartRecord("LED", "title_module_LED"), PartRecord("Breadboard", "title_module_Breadboard")});
    assets.Use();
    // Most cases are not about the page tutorial.
    engine::Prefs::SetString(Model_CircuitTemplate::CIRCUIT_TUTORIAL_KEY, "true");
  }

  // Writes the content and lists it in the catalogue, where the page finds it by address:
  // "Circuits/test_abc" leads to the file "test/Circuits/test_abc.json".
  void AddAsset(const std::string& address, const std::string& type, const std::string& content) {
    const std::string file = "test/" + address + ".json";
    assets.Write(file, content);
    const std::filesystem::path catalogueFile = assets.dir() / "assets" / "catalogue.json";
    // The present catalogue is read, extended and written back whole, so the shipped entries and
    // those of earlier calls stay.
    json catalogue = json::parse(std::ifstream(catalogueFile));
    catalogue["assets"].push_back({{"address", address}, {"type", type}, {"file", file}});
    assets.Write("catalogue.json", catalogue.dump());
  }
  // Opens and shows the page on the circuit and runs frames until its open sequence has ended.
  SubPage_CircuitTemplate* OpenOn(const std::string& path) {
    auto record = std::make_shared<CircuitTemplateData>();
    record->templateKey = "circuit";
    record->path = path;
    // Null means the page could not be opened at all. A page whose open sequence stopped early
    // still returns its view, which the failure cases rely on.
    if (!OpenKind("circuit", record)) return nullptr;
    Show();
    // The task is an optional that stays empty until the page opens, so controller and task are
    // checked before it is asked. A sequence that stopped with a log counts as completed too.
    Until([this] { return Controller() && Controller()->openTask && Controller()->openTask->IsCompleted(); });
    // Leaves time for what follows the open, such as the page tutorial, which its case reads
    // without a wait of its own.
    Seconds(0.1);
    return ViewAs<SubPage_CircuitTemplate>();
  }
  Controller_CircuitTemplate* Controller() const {
    return page ? page->GetComponent<Controller_CircuitTemplate>() : nullptr;
  }
  // Needs an open page: the view is used without a null check, unlike in Controller().
  KIVO::CircuitModuleItemContainer* Kit() const { return ViewAs<SubPage_CircuitTemplate>()->circuitModuleItemContainer.Get(); }
  std::vector<std::string> ButtonNames() const {
    std::vector<std::string> names;
    engine::Transform* list = ViewAs<SubPage_CircuitTemplate>()->chapterModuleItems.Get();
    // A missing list yields no names, and children without a ModuleItem are passed over, so other
    // objects under the content do not count as buttons.
    for (int i = 0; list && i < list->childCount(); ++i)
      if (list->GetChild(i)->GetComponent<KIVO::ModuleItem>()) names.push_back(list->GetChild(i)->gameObject()->name);
    return names;
  }
  float Progress() const { return ViewAs<SubPage_CircuitTemplate>()->slider_assembleProgress->value(); }
  // Presses the real button instead of calling the controller, so the result also depends on the
  // button's click action being connected.
  void Assemble() { ViewAs<SubPage_CircuitTemplate>()->button_assemble->Press(); }
  void Disassemble() { ViewAs<SubPage_CircuitTemplate>()->button_disAssemble->Press(); }
  // The tutorial child that the top popup shows, or "".
  static std::string ShownTutorial() {
    // The last entry of the stack is the top popup. If another popup covers the tutorial, the
    // result is "".
    std::vector<KIVO::Frame*> popups = Manager().PopupStack();
    if (popups.empty() || Manager().KeyOf(popups.back()) != KIVO::FRAME_KEY::POPUP_CURRICULUM_UNIT_TUTORIAL) return "";
    engine::Transform* root = popups.back()->transform();
    // The tutorials are children of one popup, and the first active child is taken as the one
    // shown.
    for (int i = 0; i < root->childCount(); ++i)
      if (root->GetChild(i)->gameObject()->activeSelf()) return root->GetChild(i)->gameObject()->name;
    return "";
  }
  // Looks at the object's own active flag, not at its parents, and a null reference reads as not
  // shown.
  static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }
  template <class T>
  static bool ShownComponent(const engine::Ref<T>& c) {
    return c && c->gameObject()->activeSelf();
  }
  // Matches a part of a log line, so a case need not know the full wording.
  bool Logged(const std::string& part) const {
    for (const std::string& line : log.Texts())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(CircuitPage, EveryChildButTheTimerGetsOneButtonNamedAfterItsRecordInChildOrder) {
  SubPage_CircuitTemplate* view = OpenOn("Circuits/test_abc");
  ASSERT_TRUE(view);
  EXPECT_EQ(ButtonNames(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_FALSE(Shown(view->noCircuitAlarm));
  EXPECT_FALSE(Shown(view->partsCreatorArea));
  engine::Transform* list = view->chapterModuleItems.Get();
  auto* first = list->GetChild(0)->GetComponent<KIVO::ModuleItem>();
  EXPECT_EQ(first->text_moduleName->text, KIVO::UtilMethod::GetLocalizedText("title_module_Arduino"));
  ASSERT_TRUE(first->image_module->sprite);
  EXPECT_EQ(first->image_module->sprite->name, "module_LED");
  EXPECT_EQ(Kit()->MaxAssemblyCount(), 3);
  EXPECT_EQ(Progress(), 0);
  // The fixture's own circuit object is called "Circuit" as well; the check is on its parent, the
  // area it was placed under.
  EXPECT_EQ(view->chapterCircuit->parent()->gameObject()->name, "Circuit") << "placed under the circuit area";
}

TEST_F(CircuitPage, ThreeAssemblesStepToCompletionCallBackOnceAndShowTheListWithItsTutorialOnFirstUse) {
  SubPage_CircuitTemplate* view = OpenOn("Circuits/test_abc");
  ASSERT_TRUE(view);
  // One step is 100 / 3 percent: 1 of 3 gives 33.3, 2 of 3 gives 66.7 and 3 of 3 gives 100.
  const std::vector<float> expected = {100.0f / 3, 200.0f / 3, 100};
  for (float percent : expected) {
    Assemble();
    EXPECT_FLOAT_EQ(Progress(), percent);
  }
  // No frame has run since the last press, so the completion callback, the part list and the
  // hidden buttons all have to come within the press itself.
  EXPECT_EQ(callbacks, std::vector<bool>{true});
  EXPECT_TRUE(Shown(view->partsCreatorArea));
  EXPECT_FALSE(ShownComponent(view->button_assemble));
  EXPECT_FALSE(ShownComponent(view->button_disAssemble));
  Seconds(0.2);
  EXPECT_EQ(ShownTutorial(), "SubPage_CircuitListTutorial");
  // The key is already stored while the tutorial is still open, so it does not wait for
  // "Button_Next".
  EXPECT_EQ(engine::Prefs::GetString(Model_CircuitTemplate::CIRCUIT_LIST_TUTORIAL_KEY), "true");

  Manager().CloseAllPopups();
  ASSERT_TRUE(OpenOn("Circuits/test_abc"));
  for (int i = 0; i < 3; ++i) Assemble();
  Seconds(0.2);
  EXPECT_TRUE(PopupKeys().empty()) << "the list tutorial comes on first use only";
}

TEST_F(CircuitPage, DisassembleAtZeroStaysAtZeroAndHidesThePartsAreaAndAnEmptyCircuitShowsZero) {
  SubPage_CircuitTemplate* view = OpenOn("Circuits/test_abc");
  ASSERT_TRUE(view);
  // The area is hidden until completion, so it is switched on by hand to make the hiding visible.
  view->partsCreatorArea->SetActive(true);
  Disassemble();
  EXPECT_EQ(Kit()->AssemblyCount(), 0);
  EXPECT_EQ(Progress(), 0);
  EXPECT_FALSE(Shown(view->partsCreatorArea));
  Assemble();
  Assemble();
  Disassemble();
  // Two steps forward and one back leave 1 of 3.
  EXPECT_FLOAT_EQ(Progress(), 100.0f / 3);

  view = OpenOn("Circuits/test_timer");
  ASSERT_TRUE(view);
  EXPECT_TRUE(ButtonNames().empty());
  EXPECT_EQ(Progress(), 0) << "no parts reads 0, not 0 / 0";
  // With a maximum of 0 the plain quotient would be NaN, which equals nothing and would fail the
  // check below.
  Controller()->SetProgressBarPercent();
  EXPECT_EQ(Progress(), 0);
}

TEST_F(CircuitPage, TheFirstRefreshOnAFreshDeviceOpensThePageTutorialOnceAndStoresIt) {
  // SetUp marks this tutorial as done; removing the key restores the state of a first use.
  engine::Prefs::DeleteKey(Model_CircuitTemplate::CIRCUIT_TUTORIAL_KEY);
  ASSERT_TRUE(OpenOn("Circuits/test_abc"));
  EXPECT_EQ(ShownTutorial(), "SubPage_CircuitTemplateTutorial");
  EXPECT_EQ(engine::Prefs::GetString(Model_CircuitTemplate::CIRCUIT_TUTORIAL_KEY), "true");
  Manager().CloseAllPopups();
  Leave();
  Show();
  Seconds(0.2);
  EXPECT_TRUE(PopupKeys().empty());

  // The stored text counts, not the mere presence of the key, and it is read again when the page
  // comes back.
  engine::Prefs::SetString(Model_CircuitTemplate::CIRCUIT_TUTORIAL_KEY, "false");
  Leave();
  Show();
  Seconds(0.2);
  EXPECT_EQ(ShownTutorial(), "SubPage_CircuitTemplateTutorial") << "\"false\" is due again";
}

TEST_F(CircuitPage, AFirstServomotorOpensItsDetailAndItsToolTipComesWhenItClosesThenDirectly) {
  ASSERT_TRUE(OpenOn("Circuits/test_tips"));
  KIVO::ToolTipContainer* tips = ViewAs<SubPage_CircuitTemplate>()->tooltipContainer.Get();
  ASSERT_TRUE(tips);
  // OpenOn waits for the open sequence only; the container's template load is waited for here,
  // before a tool tip is expected.
  Until([tips] { return tips->IsTemplateLoaded(); });
  // Item 0 is the Servomotor, the first child of this circuit. Raising its event directly spares
  // stepping through the assembly and takes the same way into the page.
  Kit()->moduleItemList[0]->OnAssemblingSucceeded.Invoke();
  Seconds(0.2);
  ASSERT_EQ(PopupKeys(), std::vector<std::string>{"POPUP_TOOL_TIP_DETAIL"});
  auto* detail = dynamic_cast<Popup_ToolTipDetail*>(Manager().PopupStack().back());
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->text_explain->text, KIVO::UtilMethod::GetLocalizedText("explain_simulation_Servomotor"));
  ASSERT_TRUE(detail->image_explain->sprite) << "the built-in picture";
  EXPECT_EQ(detail->image_explain->sprite->name, "Servomotor");
  // The key is the part name plus "_assembled" and is written when the popup opens. The tool tip
  // itself waits for the popup to close, as the next check shows.
  EXPECT_EQ(engine::Prefs::GetInt("Servomotor_assembled"), 1);
  EXPECT_FALSE(tips->IsToolTipCreated("Servomotor"));
  detail->button_close->Press();
  Seconds(0.2);
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_TRUE(tips->IsToolTipCreated("Servomotor"));

  // An LED has no tool tip.
  Kit()->moduleItemList[1]->OnAssemblingSucceeded.Invoke();
  Seconds(0.2);
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_FALSE(tips->IsToolTipCreated("LED"));

  // On another page the stored key creates the tool tip at once.
  ASSERT_TRUE(OpenOn("Circuits/test_tips"));
  // The new page has a container of its own without tool tips; what carries over is the stored
  // key.
  KIVO::ToolTipContainer* again = ViewAs<SubPage_CircuitTemplate>()->tooltipContainer.Get();
  Until([again] { return again->IsTemplateLoaded(); });
  Kit()->moduleItemList[0]->OnAssemblingSucceeded.Invoke();
  Seconds(0.2);
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_TRUE(again->IsToolTipCreated("Servomotor"));
  // A hidden one is shown again without a popup.
  again->HideToolTip("Servomotor");
  Seconds(0.5);
  ASSERT_TRUE(again->OpenToolTips().empty());
  Controller()->OnAssembleParts("Servomotor");
  Seconds(0.5);
  EXPECT_TRUE(PopupKeys().empty());
  // One entry shows that the hidden tool tip was reused, not doubled.
  EXPECT_EQ(again->OpenToolTips(), std::vector<std::string>{"Servomotor"});
}

TEST_F(CircuitPage, TouchingAToolTipOpensItsDetailWithoutACloseActionAndCreatesNothingMore) {
  // Marks the part as assembled before, so the tool tip is created at once and no popup gets in
  // the way.
  engine::Prefs::SetInt("Breadboard_assembled", 1);
  ASSERT_TRUE(OpenOn("Circuits/test_tips"));
  KIVO::ToolTipContainer* tips = ViewAs<SubPage_CircuitTemplate>()->tooltipContainer.Get();
  Until([tips] { return tips->IsTemplateLoaded(); });
  Controller()->OnAssembleParts("Breadboard");
  Seconds(0.2);
  ASSERT_TRUE(tips->IsToolTipCreated("Breadboard"));
  const size_t children = tips->transform()->childCount();
  tips->OnClickToolTip.Invoke("Breadboard");
  Seconds(0.2);
  ASSERT_EQ(PopupKeys(), std::vector<std::string>{"POPUP_TOOL_TIP_DETAIL"});
  auto* controller = Manager().PopupStack().back()->GetComponent<Controller_ToolTipDetail>();
  // After a first assembly the popup's close action creates the tool tip. Here the tool tip
  // already exists, so closing must have nothing to run; the child count below confirms it.
  EXPECT_FALSE(controller->OnCloseCallback);
  Manager().CloseFrame(false);
  Seconds(0.5);
  EXPECT_EQ(static_cast<size_t>(tips->transform()->childCount()), children);
  EXPECT_EQ(tips->OpenToolTips(), std::vector<std::string>{"Breadboard"});
}

TEST_F(CircuitPage, ADetailCloseActionAfterThePageIsGoneTouchesNothing) {
  ASSERT_TRUE(OpenOn("Circuits/test_tips"));
  Kit()->moduleItemList[0]->OnAssemblingSucceeded.Invoke();
  Seconds(0.2);
  ASSERT_EQ(PopupKeys(), std::vector<std::string>{"POPUP_TOOL_TIP_DETAIL"});
  // The popup outlives the page it was opened from, and its close action still refers to that
  // page. Closing it afterwards must run through without reaching the destroyed objects.
  engine::Object::Destroy(page->gameObject());
  Seconds(0.1);
  Manager().CloseFrame(false);
  Seconds(0.2);
  EXPECT_TRUE(PopupKeys().empty());
}

TEST_F(CircuitPage, TheModuleInformationPopupGrowsInAndShrinksOutWithItsTextsAndPicture) {
  engine::GameObject* holder = engine::GameObject::Create("Picture", engine::GameObject::Find("MainCanvas"));
  auto* picture = holder->AddComponent<engine::Image>();
  picture->sprite = std::make_shared<engine::Sprite>();
  // The arguments are positional: name, explanation, then a reference to the image whose sprite
  // the popup takes over.
  engine::Task<> opening = Manager().OpenPopupAsync(KIVO::FRAME_KEY::POPUP_MODULE_INFORMATION,
                                                    {std::string("LED"), std::string("Lights up"), engine::Ref<engine::Image>(picture)});
  Until([&] { return opening.IsCompleted(); });
  auto* popup = dynamic_cast<Popup_ModuleInformation*>(Manager().PopupStack().back());
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->text_moduleName->text, "LED");
  EXPECT_EQ(popup->text_moduleInformation->text, "Lights up");
  EXPECT_EQ(popup->image_moduleImage->sprite, picture->sprite);
  engine::Transform* window = popup->canvasGroup->transform();
  EXPECT_TRUE(popup->backgroundGameObject->activeSelf());
  // The animation has just begun when the task completes, so the start values, scale 0.75 and
  // alpha 0, are checked with some tolerance.
  EXPECT_NEAR(window->localScale().x, 0.75f, 0.03f);
  EXPECT_NEAR(popup->canvasGroup->alpha, 0, 0.15f);
  Seconds(0.075);
  EXPECT_GT(window->localScale().x, 0.76f);
  EXPECT_LT(window->localScale().x, 0.94f);
  Seconds(0.1);
  // After 0.175 seconds in all, the growth has ended. Its end scale is 0.95, not 1.
  EXPECT_FLOAT_EQ(window->localScale().x, 0.95f);
  EXPECT_FLOAT_EQ(popup->canvasGroup->alpha, 1);

  // Closing may destroy the popup, so it is held by a Ref that can be tested afterwards, where the
  // plain pointer could not.
  engine::Ref<Popup_ModuleInformation> closing(popup);
  popup->button_background->Press();
  // The background goes at once, while the window is still at full size and shrinks over the next
  // frames.
  EXPECT_FALSE(closing->backgroundGameObject->activeSelf());
  EXPECT_FLOAT_EQ(window->localScale().x, 0.95f);
  Seconds(0.075);
  EXPECT_LT(window->localScale().x, 0.94f);
  EXPECT_GT(closing->canvasGroup->alpha, 0);
  Seconds(0.2);
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_FALSE(closing && closing->gameObject()->activeInHierarchy()) << "closed after its animation";
}

TEST_F(CircuitPage, TheBlurHidesOnceTheToolTipsLeaveMoreThanTwoHundredAndShowsAgainOtherwise) {
  SubPage_CircuitTemplate* view = OpenOn("Circuits/test_abc");
  ASSERT_TRUE(view);
  // The visible height H is 900 and the distance D is 200, so the limit for the content height C
  // is 700: 900 > 700 + 200 is false and the blur shows, 900 > 699 + 200 is true and it hides.
  view->scrollRectRectTransform->sizeDelta = {360, 900};
  engine::GameObject* blur = view->image_tooltipBlur->gameObject();
  struct Case {
    float container;
    bool shown;
  };
  ASSERT_TRUE(blur->activeSelf());
  // The order matters, since each case starts from the state the last one left: 699 twice checks
  // that a repeated call changes nothing, and 700 after it checks the way back.
  for (const Case& c : std::vector<Case>{{700, true}, {699, false}, {699, false}, {700, true}, {200, false}, {900, true}}) {
    view->tooltipContainerRectTransform->sizeDelta = {360, c.container};
    view->SetTooltipBlur();
    EXPECT_EQ(blur->activeSelf(), c.shown) << "C = " << c.container;
  }
}

TEST_F(CircuitPage, WithoutACircuitPathTheNoCircuitTextStaysAndThePageNeverCallsBack) {
  // A path of blanks is treated like an empty one.
  for (const std::string& path : {std::string(""), std::string("  ")}) {
    SubPage_CircuitTemplate* view = OpenOn(path);
    ASSERT_TRUE(view);
    EXPECT_TRUE(Shown(view->noCircuitAlarm));
    EXPECT_FALSE(Shown(view->partsCreatorArea));
    EXPECT_EQ(Kit()->MaxAssemblyCount(), 0);
    // With count and maximum both 0, a press must not pass for completion.
    Assemble();
    EXPECT_EQ(Progress(), 0);
    EXPECT_TRUE(callbacks.empty());
  }
}

// An open that cannot build its buttons stops with a log, keeps the buttons made so far and leaves
// the kit uninitialised.
struct FailedOpen {
  // Used as the suffix of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  std::string name;
  // Runs after SetUp and before the page opens.
  std::function<void(CircuitPage&)> prepare;
  std::string path;
  // The buttons that remain after the stop, in child order.
  std::vector<std::string> buttons;
  std::string logged;
};

class CircuitPageFailure : public CircuitPage, public ::testing::WithParamInterface<FailedOpen> {};

TEST_P(CircuitPageFailure, StopsWithALogAndLeavesTheKitUninitialised) {
  const FailedOpen& c = GetParam();
  c.prepare(*this);
  SubPage_CircuitTemplate* view = OpenOn(c.path);
  ASSERT_TRUE(view);
  EXPECT_TRUE(Logged(c.logged)) << ::testing::PrintToString(log.Texts());
  // Even where A's button was made, the kit holds no items: it is initialised after the whole list
  // has been built.
  EXPECT_EQ(ButtonNames(), c.buttons);
  EXPECT_EQ(Kit()->MaxAssemblyCount(), 0);
  EXPECT_TRUE(Kit()->moduleItemList.empty());
  Assemble();
  Seconds(0.1);
  EXPECT_TRUE(callbacks.empty());
}

// The first case stops halfway through the buttons and keeps A. The other three fail on something
// needed before the first button, namely the records, the button template or the circuit, so their
// lists are empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, CircuitPageFailure,
    ::testing::Values(
        FailedOpen{"ChildWithoutRecord", [](CircuitPage&) {}, "Circuits/test_unknown", {"A"}, "no record \"Mystery\""},
        FailedOpen{"RepeatedRecordName",
                   [](CircuitPage& t) { t.WritePartDatas({PartRecord("A", "x"), PartRecord("B", "y"), PartRecord("A", "z")}); },
                   "Circuits/test_abc", {}, "repeats the name \"A\""},
        FailedOpen{"PartButtonTemplateFails",
                   [](CircuitPage& t) { t.Break("curriculum/pages/circuit/ModulePrefab.json"); },
                   "Circuits/test_abc", {}, "no part-button template"},
        FailedOpen{"CircuitFails", [](CircuitPage&) {}, "Circuits/nowhere", {}, "Circuits/nowhere"}),
    [](const ::testing::TestParamInfo<FailedOpen>& info) { return info.param.name; });

}  // namespace
}  // namespace Curriculum::testing
