// The world every device test runs in: a fresh loop with the main canvas, an event system, the
// screen manager on the shipped templates, a data folder of its own and the upload and serial
// plugin stand-in installed for the plugin's class. Helpers open screens, make the popups that
// have no key from their templates (or open them under stand-in keys), and read the plugin's calls.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/Frame.h"
#include "app/framework/FrameKey.h"
#include "app/framework/UIManager.h"
#include "platform/core/log/Log.h"
#include "platform/core/values/Args.h"
#include "platform/usb/NativePlugin.h"
#include "platform/usb/UsbPluginFake.h"

namespace KIVO {
class BluetoothManager;
}  // namespace KIVO

namespace KIVO::testing {

// The popups that have no key of their own, opened as a host would open them: under stand-in keys
// that these tests' frame list puts first (keys of screens not built here).
inline constexpr FRAME_KEY BOARD_SELECTION_KEY = FRAME_KEY::POPUP_NOTICE;
inline constexpr FRAME_KEY COMPILE_MONITOR_KEY = FRAME_KEY::POPUP_MODULE_INFORMATION;
inline constexpr FRAME_KEY SCAN_EFFECT_KEY = FRAME_KEY::POPUP_TOOL_TIP_DETAIL;

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static UIManager& Manager() { return *UIManager::Instance(); }
  static void Frames(int n);
  static void Seconds(double s);
  // Opens a keyed screen (a popup key as a popup, a page key as a page) and runs frames until it has
  // arrived; its view, or null.
  Frame* Open(FRAME_KEY key, engine::Args args);
  // A screen without a key, made from its template under the main canvas and bound as the manager binds one.
  Frame* Make(const std::string& address);
  static std::vector<FRAME_KEY> PopupKeys();
  // The plugin calls so far as "Method arg, arg" lines (texts quoted).
  static std::vector<std::string> PluginCalls();
  // The names of the analytics events so far.
  static std::vector<std::string> Events();

  std::filesystem::path dataDir;
  std::shared_ptr<engine::usb::UsbPluginFake> plugin;
  engine::LogCapture log;
};

// A device test with a screen's BluetoothManager, its two links registered, counting its state events.
class BluetoothLinkTest : public DeviceTest {
 protected:
  void SetUp() override;

  BluetoothManager* manager = nullptr;
  int stateChanges = 0;
};

}  // namespace KIVO::testing
