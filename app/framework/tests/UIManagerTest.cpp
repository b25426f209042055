/*
 * Runs the UIManager against probe screens and checks the order of controller calls, the stacks
 * and the current page. Two tables of scenarios go through one parameterised test, which applies
 * each step, lets frames pass and checks the visible state in between; the tests after them cover
 * binding, reuse, the back key, pausing, the frame list, errors, animations and the loading
 * overlay. Opens are only started, not awaited, so a test has to let frames pass before it reads a
 * result, and an open that fails shows it in the log.
 */
#include "app/framework/UIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/framework/tests/ScreenTestSupport.h"
#include "platform/core/device/Application.h"
#include "platform/core/device/Screen.h"
#include "platform/ui/events/Input.h"

namespace KIVO::testing {
namespace {

using Steps = std::function<void(UIManager&)>;
using Lines = std::vector<std::string>;

// Short names for the keys the tables use. Each is registered under a probe with the same letter,
// so a journal entry such as "B.OnClose" leads straight back to its key; A, B and C open as pages,
// P and Q as popups.
constexpr FRAME_KEY A = FRAME_KEY::PAGE_LOBBY_START;
constexpr FRAME_KEY B = FRAME_KEY::PAGE_LEARNING_MAIN;
constexpr FRAME_KEY C = FRAME_KEY::PAGE_SETTING;
constexpr FRAME_KEY P = FRAME_KEY::POPUP_ALERT_ONE_BUTTON;
constexpr FRAME_KEY Q = FRAME_KEY::POPUP_ALERT_TWO_BUTTON;

// Each step runs, then framesBetween frames pass (enough for every open and animation to finish
// by default; rows across animation frames pass 0 and place Frames steps themselves). The screens
// named in reuse and animated carry those flags.
struct Scenario {
  const char* name;
  bool refreshA;
  std::vector<Steps> steps;
  Lines journal;
  // Covered pages only, bottom first; the page on screen is compared separately as current.
  Lines pageStack;
  Lines popupStack;
  std::string current;
  Lines toastStack = {};
  // One letter per screen, tested by substring search: "BC" flags B and C, and a letter that is
  // absent is not flagged.
  std::string reuse = "";
  std::string animated = "";
  int framesBetween = 20;
};

Steps Page(FRAME_KEY key) {
  // The task is started and not awaited, so the step may return before the screen is open; the
  // frames that follow finish it. The key is captured by value because the step outlives this
  // call.
  return [key](UIManager& m) { m.OpenPageAsync(key, {}).Forget(); };
}
Steps Popup(FRAME_KEY key) {
  return [key](UIManager& m) { m.OpenPopupAsync(key, {}).Forget(); };
}
Steps Close(bool refresh) {
  return [refresh](UIManager& m) { m.CloseFrame(refresh); };
}
Steps Toast() {
  return [](UIManager& m) { m.OpenToast({}).Forget(); };
}
Steps CloseToast() {
  return [](UIManager& m) { m.CloseToast(); };
}
Steps CloseAll() {
  return [](UIManager& m) { m.CloseAllFrames(); };
}
// Probe animations last 0.1 s: 6 frames.
Steps Frames(int count) {
  // Two frames land in the middle of a 6-frame animation and 20 lie well past its end, which is
  // how the rows choose between acting during a close and after it.
  return [count](UIManager&) { engine::Loop::RunFrames(count); };
}

// These rows let 20 frames pass after each step, so one step's animations are over before the
// next. Closing a page refreshes the one it reveals if that page is flagged, even with
// Close(false), whereas closing a popup refreshes what lies beneath only with Close(true): in
// TwoPopupsClosedWithRefresh the first close refreshes P, the second A. A new page is initialised
// before the old one hears OnClose, hence "B.Initialize", "A.OnClose", "B.OnOpen".
const Scenario kScenarios[] = {
    {"PageThenPageThenClose", false,
     {Page(A), Page(B), Close(false)},
     {"A.Initialize", "A.OnOpen", "B.Initialize", "A.OnClose", "B.OnOpen", "B.OnClose"},
     {}, {}, "A"},
    {"PageThenPageThenCloseRefreshesAFlaggedPage", true,
     {Page(A), Page(B), Close(false)},
     {"A.Initialize", "A.OnOpen", "B.Initialize", "A.OnClose", "B.OnOpen", "B.OnClose", "A.OnRefresh"},
     {}, {}, "A"},
    {"TwoPopupsClosedWithRefresh", true,
     {Page(A), Popup(P), Popup(Q), Close(true), Close(true)},
     {"A.Initialize", "A.OnOpen", "P.Initialize", "P.OnOpen", "Q.Initialize", "Q.OnOpen", "Q.OnClose", "P.OnRefresh",
      "P.OnClose", "A.OnRefresh"},
     {}, {}, "A"},
    {"PopupCloseWithoutRefreshIgnoresTheFlag", true,
     {Page(A), Popup(P), Close(false)},
     {"A.Initialize", "A.OnOpen", "P.Initialize", "P.OnOpen", "P.OnClose"},
     {}, {}, "A"},
    {"OpeningAPageClosesThePopups", false,
     {Page(A), Popup(P), Popup(Q), Page(B)},
     {"A.Initialize", "A.OnOpen", "P.Initialize", "P.OnOpen", "Q.Initialize", "Q.OnOpen", "B.Initialize", "A.OnClose",
      "Q.OnClose", "P.OnClose", "B.OnOpen"},
     {"A"}, {}, "B"},
    {"CloseAllFramesCallsNoOnClose", false,
     {Page(A), Page(B), Popup(P), [](UIManager& m) { m.CloseAllFrames(); }, Page(C)},
     {"A.Initialize", "A.OnOpen", "B.Initialize", "A.OnClose", "B.OnOpen", "P.Initialize", "P.OnOpen", "C.Initialize",
      "C.OnOpen"},
     {}, {}, "C"},
    {"ClosePrevFrameDropsThePageBeneath", false,
     {Page(A), Page(B), [](UIManager& m) { m.ClosePrevFrame(); }, Close(true)},
     {"A.Initialize", "A.OnOpen", "B.Initialize", "A.OnClose", "B.OnOpen", "A.OnClose"},
     {}, {}, "B"},
    {"DestroyFrameThenAnotherOpenReplacesThePage", false,
     {Page(A), Page(B), [](UIManager& m) { m.DestroyFrame(B); }, Page(C)},
     {"A.Initialize", "A.OnOpen", "B.Initialize", "A.OnClose", "B.OnOpen", "C.Initialize", "C.OnOpen"},
     {"A"}, {}, "C"},
    {"CloseOnTheFirstPageChangesNothing", false,
     {Page(A), Close(true)},
     {"A.Initialize", "A.OnOpen"},
     {}, {}, "A"},
    {"ToastsStackAndOneCloseForgetsTheRest", false,
     {Page(A), [](UIManager& m) { m.OpenToast({"one"}).Forget(); }, [](UIManager& m) { m.OpenToast({"two"}).Forget(); },
      [](UIManager& m) { m.CloseToast(); }},
     {"A.Initialize", "A.OnOpen", "T.Initialize", "T.OnOpen", "T.Initialize", "T.OnOpen", "T.OnClose"},
     {}, {}, "A", {}},
    // ---- reuse ----
    {"ANonReusableScreenIsDestroyedOnCloseAndMadeAnew", false,
     {Page(A), Popup(P), Close(false), Popup(P)},
     {"A.Initialize", "A.OnOpen", "P.Initialize", "P.OnOpen", "P.OnClose", "P.Initialize", "P.OnOpen"},
     {}, {"P"}, "A"},
    {"AReusablePageOutOfThePoolIsShownAgainAfterCloseAllFrames", false,
     {Page(A), Page(B), CloseAll(), Page(A)},
     {"A.Initialize", "A.OnOpen", "B.Initialize", "A.OnClose", "B.OnOpen", "A.OnOpen"},
     {}, {}, "A", {}, "A"},
    {"ReopeningTheCurrentReusablePageOnlyRerunsOnOpen", false,
     {Page(A), Page(A)},
     {"A.Initialize", "A.OnOpen", "A.OnOpen"},
     {}, {}, "A", {}, "A"},
    {"AReusablePageReopenedFromThePageStackLeavesIt", false,
     {Page(A), Page(B), Page(A)},
     {"A.Initialize", "A.OnOpen", "B.Initialize", "A.OnClose", "B.OnOpen", "B.OnClose", "A.OnOpen"},
     {"B"}, {}, "A", {}, "A"},
    {"AReusablePopupOpenedAgainMovesToTheTop", false,
     {Page(A), Popup(P), Popup(Q), Popup(P)},
     {"A.Initialize", "A.OnOpen", "P.Initialize", "P.OnOpen", "Q.Initialize", "Q.OnOpen", "P.OnOpen"},
     {}, {"Q", "P"}, "A", {}, "P"},
    {"OneCloseClosesAReusablePopupOpenedTwice", false,
     {Page(A), Popup(P), Popup(P), Close(false), Close(false)},
     {"A.Initialize", "A.OnOpen", "P.Initialize", "P.OnOpen", "P.OnOpen", "P.OnClose"},
     {}, {}, "A", {}, "P"},
    {"AReusableToastOpenedAgainIsShownOnce", false,
     {Page(A), Toast(), Toast()},
     {"A.Initialize", "A.OnOpen", "T.Initialize", "T.OnOpen", "T.OnOpen"},
     {}, {}, "A", {"T"}, "T"},
};

// Opens, closes and reopens while open and close animations play.
const Scenario kAcrossAnimations[] = {
    {"APopupReopenedDuringItsCloseAnimationStaysOpen", false,
     {Page(A), Popup(P), Frames(20), Close(false), Frames(2), Popup(P)},
     {"A.Initialize", "A.OnOpen", "P.Initialize", "P.OnOpen", "P.OnOpen"},
     {}, {"P"}, "A", {}, "P", "P", 0},
    {"APopupReopenedDuringItsCloseAnimationClosesAgain", false,
     {Page(A), Popup(P), Frames(20), Close(false), Frames(2), Popup(P), Frames(20), Close(false)},
     {"A.Initialize", "A.OnOpen", "P.Initialize", "P.OnOpen", "P.OnOpen", "P.OnClose"},
     {}, {}, "A", {}, "P", "P", 0},
    {"ANewPopupOpenedDuringTheCloseAnimationOfItsKey", false,
     {Page(A), Popup(P), Frames(20), Close(false), Frames(2), Popup(P)},
     {"A.Initialize", "A.OnOpen", "P.Initialize", "P.OnOpen", "P.Initialize", "P.OnOpen", "P.OnClose"},
     {}, {"P"}, "A", {}, "", "P", 0},
    {"APopupOpenedTwiceDuringItsOpenAnimationIsOnTheStackOnce", false,
     {Page(A), Popup(P), Frames(2), Popup(P), Frames(2), Close(false)},
     {"A.Initialize", "A.OnOpen", "P.Initialize", "P.OnOpen", "P.OnOpen", "P.OnClose"},
     {}, {}, "A", {}, "P", "P", 0},
    {"APageReopenedDuringItsCloseAnimationStaysCurrent", false,
     {Page(A), Frames(20), Page(B), Frames(20), Close(false), Frames(2), Page(B)},
     {"A.Initialize", "A.OnOpen", "B.Initialize", "A.OnClose", "B.OnOpen", "B.OnOpen"},
     {"A"}, {}, "B", {}, "B", "B", 0},
    {"APageReopenedDuringItsCloseAnimationClosesAgain", true,
     {Page(A), Frames(20), Page(B), Frames(20), Close(false), Frames(2), Page(B), Frames(20), Close(false)},
     {"A.Initialize", "A.OnOpen", "B.Initialize", "A.OnClose", "B.OnOpen", "B.OnOpen", "B.OnClose", "A.OnRefresh"},
     {}, {}, "A", {}, "B", "B", 0},
    {"APageOpenedDuringAnotherPagesCloseAnimationTakesOver", false,
     {Page(A), Frames(20), Page(B), Frames(20), Close(false), Frames(2), Page(C)},
     {"A.Initialize", "A.OnOpen", "B.Initialize", "A.OnClose", "B.OnOpen", "C.Initialize", "B.OnClose", "A.OnClose",
      "C.OnOpen"},
     {"A"}, {}, "C", {}, "", "B", 0},
    {"AnAnimatedPageOpenedDuringAPageCloseAnimationTakesOver", true,
     {Page(A), Frames(20), Page(B), Frames(20), Close(false), Frames(2), Page(C)},
     {"A.Initialize", "A.OnOpen", "B.Initialize", "A.OnClose", "B.OnOpen", "C.Initialize", "B.OnClose", "A.OnRefresh",
      "A.OnClose", "C.OnOpen"},
     {"A"}, {}, "C", {}, "", "BC", 0},
    {"TwoClosesDuringAPageCloseAnimationCloseTwoPages", false,
     {Page(A), Frames(20), Page(B), Frames(20), Page(C), Frames(20), Close(false), Frames(2), Close(false)},
     {"A.Initialize", "A.OnOpen", "B.Initialize", "A.OnClose", "B.OnOpen", "C.Initialize", "B.OnClose", "C.OnOpen",
      "C.OnClose", "B.OnClose"},
     {}, {}, "A", {}, "", "C", 0},
    {"CloseAllFramesDuringAPageCloseAnimation", false,
     {Page(A), Frames(20), Page(B), Frames(20), Close(false), Frames(2), CloseAll(), Page(C)},
     {"A.Initialize", "A.OnOpen", "B.Initialize", "A.OnClose", "B.OnOpen", "C.Initialize", "C.OnOpen"},
     {}, {}, "C", {}, "", "B", 0},
    {"AToastReopenedDuringItsCloseAnimationStaysOpen", false,
     {Page(A), Toast(), Frames(20), CloseToast(), Frames(2), Toast()},
     {"A.Initialize", "A.OnOpen", "T.Initialize", "T.OnOpen", "T.OnOpen"},
     {}, {}, "A", {"T"}, "T", "T", 0},
    {"AToastOpenedAgainDuringItsOpenAnimationIsShownOnce", false,
     {Page(A), Toast(), Frames(2), Toast(), Frames(2), CloseToast()},
     {"A.Initialize", "A.OnOpen", "T.Initialize", "T.OnOpen", "T.OnOpen", "T.OnClose"},
     {}, {}, "A", {}, "T", "T", 0},
};

// GoogleTest finds this overload by its argument type and prints the row's name in place of the
// raw bytes of the struct.
void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

class ScreenScenario : public ScreenTest, public ::testing::WithParamInterface<Scenario> {};

// What holds after every step: the current page is active and shown, a covered page has its canvas
// off, every popup and toast on a stack is active, and no screen is on a stack twice.
void ExpectScreensShown(UIManager& manager, size_t step) {
  SCOPED_TRACE("after step " + std::to_string(step));
  // No current page is a valid state, for instance after CloseAllFrames, so the two checks are
  // skipped then.
  if (Frame* page = manager.CurrentPage()) {
    EXPECT_TRUE(page->gameObject()->activeInHierarchy()) << "the current page is active";
    EXPECT_TRUE(page->Canvas()->enabled()) << "the current page is shown";
  }
  // A covered page loses its canvas but stays active: the loop below demands activity of the page
  // stack as well.
  for (Frame* covered : manager.PageStack()) EXPECT_FALSE(covered->Canvas()->enabled()) << "a covered page is hidden";
  for (const std::vector<Frame*>& stack : {manager.PageStack(), manager.PopupStack(), manager.ToastStack()}) {
    for (size_t i = 0; i < stack.size(); ++i) {
      EXPECT_EQ(std::count(stack.begin(), stack.end(), stack[i]), 1) << "on a stack once";
      EXPECT_TRUE(stack[i]->gameObject()->activeInHierarchy()) << "on a stack and hidden";
    }
  }
}

TEST_P(ScreenScenario, CallsInOrderAndLeavesTheStacks) {
  const Scenario& s = GetParam();
  auto screen = [&s](const char* name) {
    return ProbeScreen{.name = name,
                       .reuse = s.reuse.find(name) != std::string::npos,
                       .animation = s.animated.find(name) != std::string::npos};
  };
  ProbeScreen a = screen("A");
  a.refresh = s.refreshA;
  // All six keys are listed for each row, used or not, and before the first step, so an open
  // cannot fail for want of a template.
  templates->Add(A, a);
  templates->Add(B, screen("B"));
  templates->Add(C, screen("C"));
  templates->Add(P, screen("P"));
  templates->Add(Q, screen("Q"));
  templates->Add(FRAME_KEY::POPUP_TOAST, screen("T"));
  UIManager& manager = Manager();
  for (size_t i = 0; i < s.steps.size(); ++i) {
    s.steps[i](manager);
    // With 0 the state is checked straight after the step, in the middle of an animation too; the
    // invariants have to hold there as well.
    if (s.framesBetween > 0) Settle(s.framesBetween);
    ExpectScreensShown(manager, i);
  }
  // The last step may still be opening or animating when framesBetween is 0, so the final state is
  // compared only after these frames.
  Settle();
  ExpectScreensShown(manager, s.steps.size());
  // Nothing stays active that no stack holds: a closed screen is destroyed or put away. (Toasts that
  // CloseToast forgets are left as they are.)
  std::vector<Frame*> held = manager.PageStack();
  for (const std::vector<Frame*>& stack : {manager.PopupStack(), manager.ToastStack()})
    held.insert(held.end(), stack.begin(), stack.end());
  // The current page is on no stack and has to be added. It may be null, which matches no frame
  // found below.
  held.push_back(manager.CurrentPage());
  // A pooled screen that is closed is held by no stack either, so the check depends on the search
  // passing over inactive objects.
  for (ProbeFrame* frame : engine::GameObject::FindObjectsOfType<ProbeFrame>())
    if (frame->probeName != "T") {
      EXPECT_NE(std::find(held.begin(), held.end(), frame), held.end()) << frame->probeName << " is left active";
    }
  EXPECT_EQ(ControllerCalls(), s.journal);
  EXPECT_EQ(Names(manager.PageStack()), s.pageStack);
  EXPECT_EQ(Names(manager.PopupStack()), s.popupStack);
  EXPECT_EQ(Names(manager.ToastStack()), s.toastStack);
  EXPECT_EQ(NameOf(manager.CurrentPage()), s.current);
  // An open that fails has no awaiter to tell, so its error appears only in the log; this count
  // catches a failure that leaves the stacks looking right.
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u) << ::testing::PrintToString(log.Texts());
}

// The row's name becomes the test's name, so it has to be unique in its table and made of letters
// and digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(UIManager, ScreenScenario, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(AcrossAnimations, ScreenScenario, ::testing::ValuesIn(kAcrossAnimations),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- binding ----

TEST_F(ScreenTest, BindingRunsViewControllerThenModelAndStripsTheCloneName) {
  templates->Add(A, {.name = "A", .model = true});
  Manager().OpenPageAsync(A, {}).Forget();
  Settle();
  // The unfiltered journal is needed, since ControllerCalls would drop the view and model entries
  // whose places are being checked. The entry "A.model.Initialize" also shows that the clone
  // suffix was already gone by then.
  EXPECT_EQ(Journal(), (Lines{"A.view.Initialize", "A.Initialize", "A.model.Initialize", "A.OnOpen"}));
  Frame* page = Manager().CurrentPage();
  ASSERT_NE(page, nullptr);
  ProbeController* controller = ControllerOf(page);
  EXPECT_EQ(controller->GetModel(), page->GetComponent<ProbeModel>());
  EXPECT_FALSE(controller->modelReadyAtInitialize) << "the model is stored but initialised after the controller";
  EXPECT_EQ(page->gameObject()->name, "A");
  EXPECT_EQ(page->transform()->parent(), Manager().FrameParent());
}

TEST_F(ScreenTest, ATemplateWithoutControllerIsLoggedAndNotBound) {
  templates->Add(A, {.name = "A", .controller = false});
  Manager().OpenPageAsync(A, {}).Forget();
  Settle();
  // The Korean message says that the Frame or the Controller is missing.
  EXPECT_TRUE(log.Contains("Frame 또는 Controller가 없습니다."));
  EXPECT_EQ(ControllerCalls(), Lines{});
}

TEST_F(ScreenTest, TheFrameListPairsAKeyWithItsFirstOccurrence) {
  Common::UI::FrameData data;
  // Names and addresses pair by index, here five names to four addresses. PAGE_APP_START stands at
  // 0 and 2 and takes "first" from 0; the lower-case name at 3 matches no key, so "lower" is not
  // used for PAGE_SETTING, whose own place, 4, has no address and gives null.
  data.keyList = {"PAGE_APP_START", "PAGE_LOBBY_START", "PAGE_APP_START", "page_setting", "PAGE_SETTING"};
  data.frameList = {"first", "lobby", "second", "lower"};
  EXPECT_EQ(*data.GetFrameObject(FRAME_KEY::PAGE_APP_START), "first");
  EXPECT_EQ(*data.GetFrameObject(FRAME_KEY::PAGE_LOBBY_START), "lobby");
  EXPECT_EQ(data.GetFrameObject(FRAME_KEY::PAGE_SETTING), nullptr) << "no template beside the name";
  EXPECT_EQ(data.GetFrameObject(FRAME_KEY::PAGE_MY_PAGE), nullptr);
  auto loaded = std::static_pointer_cast<Common::UI::FrameData>(
      engine::DataAssetRegistry::Load("FrameData", R"({"keyList": ["PAGE_MY_PAGE"], "frameList": ["Pages/My"]})"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(*loaded->GetFrameObject(FRAME_KEY::PAGE_MY_PAGE), "Pages/My");
}

// ---- reuse ----

TEST_F(ScreenTest, AReusableScreenReopensWithoutInitializeAndKeepsItsFields) {
  templates->Add(A, {.name = "A"});
  templates->Add(P, {.name = "P", .reuse = true});
  Manager().OpenPageAsync(A, {}).Forget();
  Manager().OpenPopupAsync(P, {}).Forget();
  Settle();
  Frame* popup = Manager().PopupStack().at(0);
  // A Ref turns false once its object is destroyed, so it can tell a kept screen from a destroyed
  // one; the raw pointer could not.
  engine::Ref<Frame> first(popup);
  Manager().CloseFrame(false);
  Settle();
  ASSERT_TRUE(first) << "kept, not destroyed";
  EXPECT_FALSE(first->gameObject()->activeSelf());
  Journal().clear();
  Manager().OpenPopupAsync(P, {7}).Forget();
  Settle();
  EXPECT_EQ(ControllerCalls(), Lines{"P.OnOpen"});
  EXPECT_EQ(Manager().PopupStack().at(0), first.Get());
  EXPECT_TRUE(first->gameObject()->activeSelf());
  EXPECT_EQ(ControllerOf(first.Get())->opens, 2);
  EXPECT_EQ(templates->instantiations, 2);
}

// The new page is current before its OnOpen runs, so a page its OnOpen opens at once (a pooled one
// arrives in the same call) covers it instead of being lost beneath it.
TEST_F(ScreenTest, APageOpenedFromOnOpenCoversTheOpeningPage) {
  templates->Add(A, {.name = "A"});
  templates->Add(B, {.name = "B", .reuse = true});
  templates->Add(C, {.name = "C", .reuse = true});
  // Fills the pool. Each pass opens A and then the pooled page, and CloseAllFrames puts the
  // reusable one away; without this the later opens would have to build an instance first and
  // might not arrive in the same call.
  for (FRAME_KEY pooled : {C, B}) {
    Manager().OpenPageAsync(A, {}).Forget();
    Settle();
    Manager().OpenPageAsync(pooled, {}).Forget();
    Settle();
    Manager().CloseAllFrames();
  }
  // Replaces the handler on the pooled instance itself, which the next open of B hands out again,
  // so B's open starts C from within.
  Manager().PooledInstanceOf(B)->OnOpen = [](const engine::Args&) {
    UIManager::Instance()->OpenPageAsync(C, {}).Forget();
  };
  Manager().OpenPageAsync(A, {}).Forget();
  Settle();
  Manager().OpenPageAsync(B, {}).Forget();
  Settle();
  EXPECT_EQ(Names(Manager().PageStack()), (Lines{"A", "B"}));
  EXPECT_EQ(NameOf(Manager().CurrentPage()), "C");
}

// OnClose runs when a page closes itself, when another page covers it, and when it goes from beneath
// another; only the first is its leaving.
TEST_F(ScreenTest, OnlyAPagesOwnCloseIsItsLeaving) {
  templates->Add(A, {.name = "A", .reuse = true});
  templates->Add(B, {.name = "B", .reuse = true});
  templates->Add(C, {.name = "C", .reuse = true});
  Manager().OpenPageAsync(B, {}).Forget();
  Manager().OpenPageAsync(A, {}).Forget();
  Settle();
  std::vector<bool> leaving;
  Frame* a = Manager().CurrentPage();
  // The old handler is copied into the lambda before the new one is stored, so the controller
  // still hears the close; the leaving state is then read while OnClose is still running.
  a->OnClose = [close = a->OnClose, a, &leaving] {
    close();
    leaving.push_back(UIManager::Instance()->IsLeaving(a));
  };
  Manager().OpenPageAsync(C, {}).Forget();  // covers A
  Settle();
  Manager().CloseFrame(false);  // C leaves; A is current again
  Settle();
  Manager().CloseFrame(false);  // A leaves
  Settle();
  // A comes back from the pool as the same instance, so the wrapped handler is still on it and
  // goes on recording.
  Manager().OpenPageAsync(A, {}).Forget();
  Manager().OpenPageAsync(C, {}).Forget();  // covers A again
  Settle();
  Manager().ClosePrevFrame();  // A goes from beneath C
  Settle();
  // In order: covered by C, closed by itself, covered by C again, dropped by ClosePrevFrame. C's
  // own close in between records nothing, as only A's handler is wrapped.
  EXPECT_EQ(leaving, (std::vector<bool>{false, true, false, false}));
  EXPECT_FALSE(Manager().IsLeaving(a));
}

TEST_F(ScreenTest, APopupDestroyedByTheClosingOneIsNotRefreshed) {
  templates->Add(A, {.name = "A"});
  templates->Add(P, {.name = "P"});
  templates->Add(Q, {.name = "Q"});
  Manager().OpenPageAsync(A, {}).Forget();
  Manager().OpenPopupAsync(P, {}).Forget();
  Manager().OpenPopupAsync(Q, {}).Forget();
  Settle();
  Frame* p = Manager().PopupStack().front();
  Frame* q = Manager().PopupStack().back();
  // Destroys P while Q's close is under way, just when P is next in line for the refresh.
  q->OnClose = [close = q->OnClose, p] {
    close();
    engine::Object::Destroy(p->gameObject());
  };
  Journal().clear();
  Manager().CloseFrame(true);
  Settle();
  // With P gone, the refresh falls to the current page A, and P's dead entry has left the popup
  // stack, though P's OnClose did not run.
  EXPECT_EQ(ControllerCalls(), (Lines{"Q.OnClose", "A.OnRefresh"}));
  EXPECT_TRUE(Manager().PopupStack().empty());
}

TEST_F(ScreenTest, ANonReusableKeyOpenedOverItselfMakesASecondInstance) {
  templates->Add(A, {.name = "A"});
  Manager().OpenPageAsync(A, {}).Forget();
  Settle();
  Frame* first = Manager().CurrentPage();
  Manager().OpenPageAsync(A, {}).Forget();
  Settle();
  EXPECT_NE(Manager().CurrentPage(), first);
  // The first instance stays alive as the covered page and keeps the entry for the key; the later
  // one does not replace it.
  EXPECT_EQ(Manager().FirstInstanceOf(A), first);
}

TEST_F(ScreenTest, DestroyFrameDropsThePoolEntrySoTheNextOpenMakesANewInstance) {
  templates->Add(A, {.name = "A"});
  templates->Add(P, {.name = "P", .reuse = true});
  Manager().OpenPageAsync(A, {}).Forget();
  Manager().OpenPopupAsync(P, {}).Forget();
  Settle();
  Manager().CloseFrame(false);
  engine::Ref<Frame> kept(Manager().PooledInstanceOf(P));
  ASSERT_TRUE(kept);
  Manager().DestroyFrame(P);
  // The pool entry is gone as soon as DestroyFrame returns, while the object itself is checked
  // only after frames have passed.
  EXPECT_EQ(Manager().PooledInstanceOf(P), nullptr);
  Manager().OpenPopupAsync(P, {}).Forget();
  Settle();
  EXPECT_FALSE(kept);
  ASSERT_EQ(Manager().PopupStack().size(), 1u);
  // A count of 1 marks a new instance; the old one had already been opened once and would stand at
  // 2.
  EXPECT_EQ(ControllerOf(Manager().PopupStack().at(0))->opens, 1);
}

// ---- back key, drag threshold ----

TEST_F(ScreenTest, TheBackKeyGoesToTheCurrentPageAlsoUnderAPopup) {
  // Both screens carry a back action, so a key sent to the popup would show up as "P.Back" rather
  // than go unnoticed.
  templates->Add(A, {.name = "A", .backAction = true});
  templates->Add(P, {.name = "P", .backAction = true});
  Manager().OpenPageAsync(A, {}).Forget();
  Manager().OpenPopupAsync(P, {}).Forget();
  Settle();
  Journal().clear();
  engine::Input::InjectKeyUp(engine::KeyCode::ESCAPE);
  Settle(2);
  EXPECT_EQ(ControllerCalls(), Lines{"A.Back"});
}

TEST_F(ScreenTest, APageWithoutBackActionIgnoresTheBackKey) {
  templates->Add(A, {.name = "A"});
  Manager().OpenPageAsync(A, {}).Forget();
  Settle();
  Journal().clear();
  engine::Input::InjectKeyUp(engine::KeyCode::ESCAPE);
  Settle(2);
  EXPECT_EQ(ControllerCalls(), Lines{});
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u);
}

TEST_F(ScreenTest, TheDragThresholdIsHalfACentimetreInWholePixels) {
  // A centimetre at 320 dpi is 320 / 2.54 = 125.98 pixels and half of it 62.99, which is cut to
  // 62, not rounded to 63. At 160 dpi the half is 31.496 and gives 31.
  EXPECT_EQ(UIManager::DragThresholdPixels(320), 62);
  EXPECT_EQ(UIManager::DragThresholdPixels(160), 31);
  // Set before the first Manager() call, because the new manager takes the threshold from the
  // screen and passes it to the event system.
  engine::Screen::SetDpi(320);
  EXPECT_EQ(Manager().dragThreshold(), 62);
  EXPECT_EQ(engine::EventSystem::current()->pixelDragThreshold, 62);
}

// ---- pause and resume ----

TEST_F(ScreenTest, APauseRestoresTheKeptOrientationAndAResumeKeepsTheOneInForce) {
  using engine::ScreenOrientation;
  UIManager& manager = Manager();
  engine::Screen::SetOrientation(ScreenOrientation::PORTRAIT);
  engine::Application::SimulatePause(true);
  EXPECT_EQ(engine::Screen::orientation(), ScreenOrientation::LANDSCAPE_LEFT) << "landscape-left at first";
  // Resuming with another orientation in force replaces the kept value, so the second pause brings
  // back LANDSCAPE_RIGHT and not the initial LANDSCAPE_LEFT.
  engine::Screen::SetOrientation(ScreenOrientation::LANDSCAPE_RIGHT);
  engine::Application::SimulatePause(false);
  EXPECT_EQ(manager.screenOrientation, ScreenOrientation::LANDSCAPE_RIGHT);
  engine::Screen::SetOrientation(ScreenOrientation::PORTRAIT);
  engine::Application::SimulatePause(true);
  EXPECT_EQ(engine::Screen::orientation(), ScreenOrientation::LANDSCAPE_RIGHT);
}

// ---- the frame list ----

TEST_F(ScreenTest, OpensWaitForALateFrameList) {
  // Chosen before the first Manager() call, so the manager's load is already the one that waits.
  templates->frameList = ScriptedTemplates::FrameList::LATE;
  templates->Add(A, {.name = "A"});
  Manager().OpenPageAsync(A, {}).Forget();
  Settle(30);
  EXPECT_EQ(Manager().CurrentPage(), nullptr);
  templates->lateFrameList.TrySetResult(templates->frameData);
  Settle(2);
  EXPECT_EQ(NameOf(Manager().CurrentPage()), "A");
}

TEST_F(ScreenTest, AFailedFrameListIsLoggedOnceAndOpensFail) {
  templates->frameList = ScriptedTemplates::FrameList::FAILING;
  templates->Add(A, {.name = "A"});
  Manager().OpenPageAsync(A, {}).Forget();
  Manager().OpenPopupAsync(P, {}).Forget();
  Settle();
  size_t loadErrors = 0, openErrors = 0;
  for (const std::string& text : log.Texts()) {
    loadErrors += text.find("failed to load: the store has no such address") != std::string::npos;
    openErrors += text.find("the frame list is not loaded") != std::string::npos;
  }
  // The load is tried once and its failure kept, so both opens fail on the recorded state rather
  // than load again. P has no template either, but the missing list is reported first.
  EXPECT_EQ(loadErrors, 1u);
  EXPECT_EQ(openErrors, 2u);
  EXPECT_EQ(Manager().CurrentPage(), nullptr);
  EXPECT_TRUE(Manager().PopupStack().empty());
}

TEST_F(ScreenTest, AKeyMissingFromTheFrameListLeavesTheStacksAsTheyWere) {
  templates->Add(A, {.name = "A"});
  Manager().OpenPageAsync(A, {}).Forget();
  Settle();
  Manager().OpenPageAsync(B, {}).Forget();
  Settle();
  EXPECT_TRUE(log.Contains("Cannot open PAGE_LEARNING_MAIN: the key is not in the frame list"));
  EXPECT_EQ(NameOf(Manager().CurrentPage()), "A");
  // An empty stack shows that A was not covered: the key is looked up before the current page is
  // touched.
  EXPECT_TRUE(Manager().PageStack().empty());
}

// ---- errors inside screens ----

TEST_F(ScreenTest, AnErrorInOnOpenIsLoggedAndThePageIsCurrent) {
  templates->Add(A, {.name = "A", .throwOnOpen = true});
  Manager().OpenPageAsync(A, {}).Forget();
  Settle();
  EXPECT_TRUE(log.Contains("probe failed to open"));
  EXPECT_EQ(NameOf(Manager().CurrentPage()), "A");
}

TEST_F(ScreenTest, AWronglyTypedArgumentReadsAsAbsentAndIsLogged) {
  templates->Add(A, {.name = "A"});
  // By index: an int read as a string below, a null, a plain int read as an enum, and a real enum
  // value.
  Manager().OpenPageAsync(A, {42, nullptr, 0, Enum::LOADING_TYPE::TEK}).Forget();
  Settle();
  ProbeController* c = ControllerOf(Manager().CurrentPage());
  const engine::Args& args = c->lastArgs;
  EXPECT_EQ(c->ArgOf<std::string>(args, 0), std::nullopt);
  EXPECT_TRUE(log.Contains("Argument 0 of"));
  // Cleared so that the count of 0 below speaks only for the null and the missing argument.
  log.Clear();
  EXPECT_EQ(c->ArgOf<std::string>(args, 1), std::nullopt) << "null is absent";
  EXPECT_EQ(c->ArgOf<std::string>(args, 9), std::nullopt) << "missing is absent";
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u);
  EXPECT_EQ(c->EnumArgOf<Enum::LOADING_TYPE>(args, 2), Enum::LOADING_TYPE::NILO) << "a plain int reads as the member";
  EXPECT_EQ(c->EnumArgOf<Enum::LOADING_TYPE>(args, 3), Enum::LOADING_TYPE::TEK);
  EXPECT_EQ(c->ObjectArgOf<Frame>(args, 1), nullptr);
}

// ---- animations ----

TEST_F(ScreenTest, AnAnimatedPageTakesOverWhenItsAnimationEnds) {
  templates->Add(A, {.name = "A"});
  templates->Add(B, {.name = "B", .animation = true});
  Manager().OpenPageAsync(A, {}).Forget();
  Settle();
  Manager().OpenPageAsync(B, {}).Forget();
  Settle(2);
  EXPECT_EQ(NameOf(Manager().CurrentPage()), "A") << "the old page is current while the new one animates";
  Settle(20);
  EXPECT_EQ(NameOf(Manager().CurrentPage()), "B");
  Manager().CloseFrame(false);
  Settle(2);
  EXPECT_EQ(NameOf(Manager().CurrentPage()), "B") << "closing waits for the close animation";
  Settle(20);
  EXPECT_EQ(NameOf(Manager().CurrentPage()), "A");
}

TEST_F(ScreenTest, OnlyAnimatedPopupsButEveryToastPlayTheOpenAnimation) {
  templates->Add(A, {.name = "A"});
  templates->Add(P, {.name = "P"});
  templates->Add(FRAME_KEY::POPUP_TOAST, {.name = "T"});
  Manager().OpenPageAsync(A, {}).Forget();
  Manager().OpenPopupAsync(P, {}).Forget();
  Manager().OpenToast({}).Forget();
  Settle();
  EXPECT_EQ(static_cast<ProbeFrame*>(Manager().PopupStack().at(0))->openAnimations, 0);
  // The toast's template is not flagged as animated either, yet it played, while the unflagged
  // popup and page did not.
  EXPECT_EQ(static_cast<ProbeFrame*>(Manager().ToastStack().at(0))->openAnimations, 1);
  EXPECT_EQ(static_cast<ProbeFrame*>(Manager().CurrentPage())->openAnimations, 0);
}

// ---- the loading overlay ----

class LoadingOverlay : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    templates->Add(A, {.name = "A"});
    templates->Add(B, {.name = "B"});
    // Only the Nilo overlay is listed, so asking for TEK is a failed preparation. It is added last
    // because one test takes it out again with pop_back on both lists.
    templates->Add(FRAME_KEY::POPUP_LOADING_NILO, {.name = "N", .reuse = true});
  }
};

TEST_F(LoadingOverlay, IsPreparedBeforeThePageAndOpenedWithTheTask) {
  Manager().OpenPageAsync(A, {}).Forget();
  Settle();
  Journal().clear();
  Manager().OpenPageWithLoadingAsync(Enum::LOADING_TYPE::NILO, B, {}).Forget();
  Settle();
  // There is no "N.OnOpen": preparing only creates and shows the overlay, and its OnOpen waits for
  // OpenLoading to bring the task.
  EXPECT_EQ(ControllerCalls(), (Lines{"N.Initialize", "B.Initialize", "A.OnClose", "B.OnOpen"}));
  Frame* overlay = Manager().LoadingPopup();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->gameObject()->activeSelf());
  EXPECT_TRUE(Manager().PopupStack().empty()) << "the overlay is on no stack";
  bool completed = false;
  Manager().OpenLoading(engine::Task<>(), [&] { completed = true; }, nullptr);
  const engine::Args& args = ControllerOf(overlay)->lastArgs;
  ASSERT_EQ(args.Size(), 3);
  EXPECT_TRUE(args.Get<engine::Task<>>(0));
  args.Get<engine::Box::Action>(1).value()();
  EXPECT_TRUE(completed);
  // An empty std::function arrives as a null argument, so the overlay can tell that there is no
  // failure handler.
  EXPECT_TRUE(args.IsNull(2));
}

TEST_F(LoadingOverlay, ASecondRequestWhileTheFirstPreparesIsDropped) {
  // Three frames per instantiation keep the first request busy when the second one comes; an
  // overlay built at once would let both through.
  templates->instantiateFrames = 3;
  Manager().OpenPageWithLoadingAsync(Enum::LOADING_TYPE::NILO, A, {}).Forget();
  Manager().OpenPageWithLoadingAsync(Enum::LOADING_TYPE::NILO, B, {}).Forget();
  Settle();
  EXPECT_EQ(NameOf(Manager().CurrentPage()), "A");
  // B was dropped, not queued: had it opened, A would be covered and on this stack.
  EXPECT_TRUE(Manager().PageStack().empty());
}

TEST_F(LoadingOverlay, APooledOverlayIsReadyAtOnceAndBoundOnlyOnce) {
  Manager().OpenPageWithLoadingAsync(Enum::LOADING_TYPE::NILO, A, {}).Forget();
  Settle();
  Journal().clear();
  Manager().OpenPageWithLoadingAsync(Enum::LOADING_TYPE::NILO, B, {}).Forget();
  Manager().OpenPageWithLoadingAsync(Enum::LOADING_TYPE::NILO, A, {}).Forget();
  Settle();
  // No "N.Initialize" appears, as the overlay from the first request is reused. Both requests go
  // through although they follow each other without a frame, since a ready overlay leaves no time
  // in which the second would be dropped. A is initialised anew because it is not reusable.
  EXPECT_EQ(ControllerCalls(), (Lines{"B.Initialize", "A.OnClose", "B.OnOpen", "A.Initialize", "B.OnClose", "A.OnOpen"}));
}

TEST_F(LoadingOverlay, AFailedPreparationIsLoggedAndClearsTheRunningFlag) {
  Manager().OpenPageWithLoadingAsync(Enum::LOADING_TYPE::TEK, A, {}).Forget();
  Settle();
  EXPECT_TRUE(log.Contains("The loading overlay could not be prepared: PAGE_LOBBY_START is not opened"));
  EXPECT_EQ(Manager().CurrentPage(), nullptr);
  EXPECT_FALSE(Manager().isTaskRunning());
  // A flag left set would drop this request, so its success proves that the failure path resets
  // it.
  Manager().OpenPageWithLoadingAsync(Enum::LOADING_TYPE::NILO, A, {}).Forget();
  Settle();
  EXPECT_EQ(NameOf(Manager().CurrentPage()), "A");
}

TEST_F(LoadingOverlay, OpenLoadingWithoutAnOverlayObtainsANiloOverlayForTheTask) {
  bool ran = false;
  Manager().OpenLoading(engine::Task<>(), [&] { ran = true; }, nullptr);
  EXPECT_TRUE(log.Contains("OpenLoading: no loading overlay is prepared; a Nilo overlay is obtained for the task"));
  Settle();
  Frame* overlay = Manager().LoadingPopup();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(NameOf(overlay), "N");
  const engine::Args& args = ControllerOf(overlay)->lastArgs;
  ASSERT_EQ(args.Size(), 3);
  // The callback was given before the overlay existed; it was kept and handed to the overlay's
  // OnOpen once that was there.
  args.Get<engine::Box::Action>(1).value()();
  EXPECT_TRUE(ran);
}

TEST_F(LoadingOverlay, AHiddenOverlayIsShownAgainForALaterTask) {
  Manager().OpenPageWithLoadingAsync(Enum::LOADING_TYPE::NILO, A, {}).Forget();
  Settle();
  Frame* overlay = Manager().LoadingPopup();
  ASSERT_NE(overlay, nullptr);
  overlay->gameObject()->SetActive(false);  // as after its last wait
  Manager().OpenLoading(engine::Task<>(), nullptr, nullptr);
  Settle();
  EXPECT_EQ(Manager().LoadingPopup(), overlay) << "the pooled overlay is handed out again";
  EXPECT_TRUE(overlay->gameObject()->activeSelf());
  // Preparing the overlay for A did not count as an open, so OpenLoading's is the first.
  EXPECT_EQ(ControllerOf(overlay)->opens, 1);
}

TEST_F(LoadingOverlay, WithoutAnOverlayInTheFrameListTheTaskIsLoggedUnwatched) {
  templates->frameData->keyList.pop_back();
  templates->frameData->frameList.pop_back();
  Manager().OpenLoading(engine::Task<>(), nullptr, nullptr);
  Settle();
  EXPECT_TRUE(log.Contains("OpenLoading: no loading overlay could be obtained; the task runs unwatched"));
  EXPECT_EQ(Manager().LoadingPopup(), nullptr);
}

}  // namespace
}  // namespace KIVO::testing
