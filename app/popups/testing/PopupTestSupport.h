// Shared by the popup tests: a fresh world with the main canvas, an event system, a 1920 × 1080
// landscape screen and the shipped templates, and helpers that open a popup and find its widgets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/framework/UIManager.h"
#include "app/ui/kit/button/CustomButton.h"
#include "platform/core/device/Screen.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"
#include "platform/device/i18n/Localization.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/text/Text.h"

namespace KIVO::testing {

class PopupTest : public ::testing::Test {
 protected:
  // The order counts: the loop is reset before anything is created, the table is imported before
  // its language is chosen, and the manager is first asked for once the canvas and the event
  // system exist.
  void SetUp() override {
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
    engine::Screen::SetResolution(1920, 1080);
    engine::Localization::ImportCsv(
        "Key,English\nbutton_ok,OK\nbutton_cancel,Cancel\nmessage_load_failed,Loading failed\n"
        "message_popup_Tip_0,Tip 0\nmessage_popup_Tip_1,Tip 1\nmessage_popup_Tip_2,Tip 2\n"
        "message_popup_Tip_3,Tip 3\nmessage_popup_Tip_4,Tip 4\nmessage_popup_Tip_5,Tip 5\nmessage_popup_Tip_6,Tip 6\n");
    engine::Localization::SetCurrentLanguage("English");
    engine::GameObject::Create("MainCanvas")->AddComponent<engine::Canvas>();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    UIManager::Instance();
  }
  // Time scale and orientation are set back too, so a test that changes them does not pass the
  // change on to the next one.
  void TearDown() override {
    engine::Time::SetTimeScale(1);
    engine::Screen::SetOrientation(engine::ScreenOrientation::LANDSCAPE_LEFT);
    engine::Loop::Reset();
  }

  static UIManager& Manager() { return *UIManager::Instance(); }
  static void Frames(int n) { engine::Loop::RunFrames(n); }
  // Rounds to whole ticks of 1/60 s: 0.3 gives 18 ticks, 0.15 gives 9. Adding 0.5 keeps a product
  // just under a whole number from losing a tick to the cast.
  static void Seconds(double s) {
    for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) engine::Loop::Tick(1.0 / 60);
  }

  // Opens the popup and runs frames until it has arrived; the view, or null.
  template <class V>
  V* Open(FRAME_KEY key, engine::Args args) {
    engine::Task<> opening = Manager().OpenPopupAsync(key, std::move(args));
    engine::Loop::RunUntil([&] { return opening.IsCompleted(); }, 60);
    // The result is read from the top of the stack, not from the task; a top frame that is not a V
    // also gives null.
    std::vector<Frame*> popups = Manager().PopupStack();
    return popups.empty() ? nullptr : dynamic_cast<V*>(popups.back());
  }

  static std::vector<FRAME_KEY> PopupKeys() {
    std::vector<FRAME_KEY> keys;
    // Frames without a key are left out, so the list can be shorter than the stack.
    for (Frame* frame : Manager().PopupStack())
      if (auto key = Manager().KeyOf(frame)) keys.push_back(*key);
    return keys;
  }

  template <class T>
  static std::string TextOf(const engine::Ref<T>& label) {
    return label ? label->text : "<unbound>";
  }
  template <class T>
  static bool Shown(const engine::Ref<T>& component) {
    return component && component->gameObject()->activeInHierarchy();
  }
  template <class T>
  static void Click(const engine::Ref<T>& button) {
    // A fatal assertion returns from this helper only; the test that called it goes on.
    ASSERT_TRUE(button);
    button->Press();
  }

  // Built anew with the fixture for each test, before SetUp runs.
  engine::LogCapture log;
};

}  // namespace KIVO::testing
