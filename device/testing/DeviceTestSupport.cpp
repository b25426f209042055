/*
 * Builds the small app that device tests run in: a canvas, an event system, a frame list with test
 * entries, a fake USB plugin and a data folder of its own. SetUp resets the loop and builds this
 * in order, and TearDown puts the shared settings back. Between them, the helpers advance the loop
 * by frames or seconds, open frames and wait for them, and turn the recorded popups, plugin calls
 * and events into plain values that a test can compare.
 */
#include "device/testing/DeviceTestSupport.h"

#include <atomic>
#include <unistd.h>

#include "app/common/Constants.h"
#include "app/framework/FrameData.h"
#include "app/framework/FrameTemplates.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "device/serial/SerialMonitor.h"
#include "device/serial/SerialMonitorPlugin.h"
#include "device/upload/CodeUploader.h"
#include "device/upload/popups/CompileMonitor.h"
#include "device/upload/popups/ScanPopups.h"
#include "device/upload/popups/SelectSketchUploaderBoard.h"
#include "device/bluetooth/le/BluetoothVersion4.h"
#include "device/bluetooth/remote/RemoteController.h"
#include "device/bluetooth/Bluetooth.h"
#include "device/testing/TutorialStandIn.h"  // popup 89 here
#include "device/upload/ArduinoSketchUploader.h"
#include "platform/cloud/Analytics.h"
#include "platform/core/device/Application.h"
#include "platform/core/device/Screen.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"
#include "platform/device/i18n/Localization.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/events/EventSystem.h"

namespace KIVO::testing {

namespace {
// SetUp selects English, so the texts that tests expect on screen come from the second column.
constexpr const char* LANGUAGE_PACK =
    "Key,English,Korean\n"
    "button_ok,OK,확인\n"
    "button_play,Play,실행\n"
    "button_transmit,Transmit,전송\n"
    "message_load_failed,Loading failed,불러오기 실패\n"
    "message_compile_error,Compile error,컴파일 오류\n"
    "message_popup_IOSHexFileUpload,Uploading works on Android only,안드로이드에서만 업로드할 수 있어요\n"
    "text_connect_usb,Connect a board by USB,USB로 보드를 연결하세요\n"
    "title_popup_TransmissionReady,Ready,준비\n"
    "message_popup_TransmissionReady,Getting ready,준비 중\n"
    "message_popup_Transmission,Sent {0}%,{0}% 전송\n"
    "message_popup_TransmissionComplete,Complete,완료\n"
    "mesasge_popup_TransmissionFail,Failed,실패\n"
    "title_popup_BluetoothConnectFail,No connection,연결 실패\n"
    "message_popup_BluetoothConnectFail,Switch the board on,보드를 켜세요\n";
// The shipped frame list with the stand-in keys of the unkeyed popups and the stand-in of popup 89 first.
class HostTemplates final : public FrameTemplates {
 public:
  engine::Task<std::shared_ptr<const Common::UI::FrameData>> LoadFrameData() override {
    std::shared_ptr<const Common::UI::FrameData> shipped = co_await store_->LoadFrameData();
    // The loaded data is shared and const, so the test entries go into a copy.
    auto data = std::make_shared<Common::UI::FrameData>(*shipped);
    const std::vector<std::pair<FRAME_KEY, std::string>> hosted = {
        {BOARD_SELECTION_KEY, "Prefabs/Device/Popup_SelectSketchUploaderBoard"},
        {COMPILE_MONITOR_KEY, "Prefabs/Device/Popup_CompileMonitor"},
        {SCAN_EFFECT_KEY, "Prefabs/Device/Popup_ScanEffect"},
        // Ahead of the shipped entry: the curriculum's container is not linked here.
        {FRAME_KEY::POPUP_CURRICULUM_UNIT_TUTORIAL, "Prefabs/Device/Popup_TutorialStandIn"},
    };
    // Each insert goes to the front, so walking the list backwards leaves it in its written order,
    // with BOARD_SELECTION_KEY at index 0. Key and address are inserted at the same place in both
    // lists to keep the pairs aligned.
    for (auto it = hosted.rbegin(); it != hosted.rend(); ++it) {
      data->keyList.insert(data->keyList.begin(), std::string(ToString(it->first)));
      data->frameList.insert(data->frameList.begin(), it->second);
    }
    co_return data;
  }
  engine::Task<engine::Ref<engine::GameObject>> Instantiate(std::string address,
                                                            engine::Ref<engine::Transform> parent) override {
    return store_->Instantiate(std::move(address), std::move(parent));
  }

 private:
  std::unique_ptr<FrameTemplates> store_ = FromStore();
};

}  // namespace

void DeviceTest::SetUp() {
  engine::Loop::Reset();
  engine::Log::SetConsoleEnabled(false);
  engine::Screen::SetResolution(1920, 1080);
  engine::Screen::SetOrientation(engine::ScreenOrientation::LANDSCAPE_LEFT);
  engine::Localization::ImportCsv(LANGUAGE_PACK);
  engine::Localization::SetCurrentLanguage("English");
  // The process id keeps test processes that run side by side apart, and the counter separates
  // tests within one process: process 4321 uses kivo_device_4321_0, then kivo_device_4321_1.
  static std::atomic<int> counter{0};
  dataDir = std::filesystem::temp_directory_path() /
            ("kivo_device_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  // A folder left by an earlier process with the same id would otherwise bring its files into this
  // test.
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  engine::Application::SetPersistentDataPath(dataDir.string());
  engine::GameObject::Create("MainCanvas")->AddComponent<engine::Canvas>();
  engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  // Set before the UI manager is first asked for, so the test frame list is in place by then.
  FrameTemplates::Set(std::make_unique<HostTemplates>());
  UIManager::Instance();
  // Installed under the class name that SerialMonitorPlugin::Awake asks for, before a test opens
  // any page.
  plugin = engine::usb::UsbPluginFake::Install(ArduinoSketchUploader::ANDROID_JAVA_CLASS);
}

// The settings restored here are shared by the whole process and would carry over into the next
// test.
void DeviceTest::TearDown() {
  Path::SetDeployedUrls("", "");
  engine::Time::SetTimeScale(1);
  engine::Screen::SetOrientation(engine::ScreenOrientation::LANDSCAPE_LEFT);
  engine::Loop::Reset();
  std::error_code error;
  // The overload with an error code does not throw on a failed delete, so leftover files do not
  // fail a test.
  std::filesystem::remove_all(dataDir, error);
}

void BluetoothLinkTest::SetUp() {
  // Has to come first, because it resets the loop before the manager object is created.
  DeviceTest::SetUp();
  manager = engine::GameObject::Create("Manager")->AddComponent<BluetoothManager>();
  manager->Initialize();
  manager->BluetoothConnectionStateChanged.AddListener([this] { ++stateChanges; });
}

void DeviceTest::Frames(int n) { engine::Loop::RunFrames(n); }

void DeviceTest::Seconds(double s) {
  // Time advances in ticks of a sixtieth of a second, and adding 0.5 rounds to the nearest tick
  // instead of cutting down. Seconds(3) runs 180 ticks, while 0.005 s gives 0.8 and runs none.
  for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) engine::Loop::Tick(1.0 / 60);
}

// Returns the frame only if it is now the top popup or the current page under the requested key.
// An opening that fails or runs past the limit therefore gives null when another frame is in that
// place.
Frame* DeviceTest::Open(FRAME_KEY key, engine::Args args) {
  engine::Task<> opening =
      IsPopupKey(key) ? Manager().OpenPopupAsync(key, std::move(args)) : Manager().OpenPageAsync(key, std::move(args));
  engine::Loop::RunUntil([&] { return opening.IsCompleted(); }, 120);
  Frames(2);
  if (IsPopupKey(key)) {
    std::vector<Frame*> popups = Manager().PopupStack();
    return popups.empty() || Manager().KeyOf(popups.back()) != key ? nullptr : popups.back();
  }
  Frame* page = Manager().CurrentPage();
  return page && Manager().KeyOf(page) == key ? page : nullptr;
}

// Builds a frame straight from its template address and initializes it without an open call, for
// templates tested on their own. A timeout, a failed task, an empty result or an object without a
// Frame all give null.
Frame* DeviceTest::Make(const std::string& address) {
  engine::Task<engine::Ref<engine::GameObject>> made =
      FrameTemplates::Current().Instantiate(address, engine::Ref<engine::Transform>(Manager().FrameParent()));
  engine::Loop::RunUntil([&] { return made.IsCompleted(); }, 60);
  // The order matters: the result is read only once the task is known to have completed without a
  // fault.
  if (!made.IsCompleted() || made.IsFaulted() || !made.Result()) return nullptr;
  Frame* frame = made.Result()->GetComponent<Frame>();
  if (frame) Manager().InitializeFrame(frame);
  return frame;
}

// The order is that of the stack, with the top popup last; a popup without a key is left out, so
// the list can be shorter than the stack.
std::vector<FRAME_KEY> DeviceTest::PopupKeys() {
  std::vector<FRAME_KEY> keys;
  for (Frame* frame : Manager().PopupStack())
    if (auto key = Manager().KeyOf(frame)) keys.push_back(*key);
  return keys;
}

// Writes each call as one line: the method, a space, then the arguments separated by commas, with
// numbers bare and strings in quotes. A rate gives SetBaudRate 57600, and a text gives WriteBytes
// "hello board".
std::vector<std::string> DeviceTest::PluginCalls() {
  std::vector<std::string> lines;
  for (const engine::usb::NativeCall& call : engine::usb::NativePlugin::calls()) {
    std::string line = call.method;
    for (size_t i = 0; i < call.args.size(); ++i) {
      line += i == 0 ? " " : ", ";
      if (auto* n = std::get_if<int32_t>(&call.args[i])) line += std::to_string(*n);
      else line += "\"" + std::get<std::string>(call.args[i]) + "\"";
    }
    lines.push_back(line);
  }
  return lines;
}

// Keeps the names in recorded order and drops the rest of each event.
std::vector<std::string> DeviceTest::Events() {
  std::vector<std::string> names;
  for (const engine::cloud::AnalyticsEvent& event : engine::cloud::Analytics::events()) names.push_back(event.name);
  return names;
}

}  // namespace KIVO::testing
