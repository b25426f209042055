/*
 * Runs the upload of compiled sketches from end to end against a local HTTP server: a file is
 * downloaded into the data folder, the compile service is told to release it, and the native
 * plugin gets the local path or shows an alert. The tests compare the server's request log, the
 * files on disk, the recorded plugin calls and the analytics events, since those four show where
 * an upload stopped. Uploads are tasks that move on only while frames run, and one running upload
 * blocks another. The last tests check the request builder and the bridge object that receives the
 * plugin's answers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/Constants.h"
#include "app/network/NetworkManager.h"
#include "app/webview/WebViewManager.h"
#include "device/testing/DeviceTestSupport.h"
#include "device/upload/ArduinoSketchUploader.h"
#include "device/upload/CodeUploader.h"
#include "device/upload/WebAPI.h"
#include "platform/cloud/Analytics.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Scene.h"
#include "platform/ui/driver/UiDriver.h"
#include "platform/net/Http.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/WorkerWait.h"

namespace KIVO {
namespace {

namespace fs = std::filesystem;
using engine::testing::ReceivedRequest;
using engine::testing::Reply;

// A file that cannot be opened reads as an empty string and not as an error, so the tests compare
// against non-empty contents or check existence separately.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}
// The stream is a temporary that closes at the end of the statement, so the bytes are on disk
// before the server or the uploader looks for them.
void WriteFile(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// The compiled-file server (one folder per board kind) and the compile service (a DELETE route per
// board type) on one loopback server, with the uploader on a host object.
class Upload : public testing::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    // The served files lie beside the data folder and not in it, so a listing of the data folder
    // shows just what the uploader put there.
    files = dataDir.parent_path() / (dataDir.filename().string() + "_server");
    // Clears what an interrupted earlier run may have left under the same name, which could
    // otherwise make a missing file look present.
    fs::remove_all(files);
    for (const char* folder : {"arduino", "esp8266", "esp32", "esp32-boot"}) {
      fs::create_directories(files / folder);
      server.ServeDirectory(std::string("/") + folder, files / folder);
    }
    // Releases succeed by default. A test that wants a failing one overrides the status with
    // ForceStatus.
    for (const char* type : {"ARDUINO", "ESP8266", "ESP32"})
      server.Route("DELETE", std::string("/compile/") + type, [](const ReceivedRequest&) { return Reply{200, "{}", "application/json", {}}; });
    // The server has to run before its base URL is handed to the paths below, and the assertion
    // keeps the uploader from being created without it.
    ASSERT_TRUE(server.Start());
    // The landed compiled-file base ends with "/", the compile service base here does not.
    Path::SetDeployedUrls("", server.baseUrl() + "/");
    auto urls = std::make_shared<UrlList>();
    urls->devCompileUrl = server.baseUrl() + "/compile";
    NetworkManager::Instance()->Urls = urls;
    uploader = engine::GameObject::Create("Host")->AddComponent<CodeUploader>();
  }
  // The server stops before the base class cleans up and before its folders go. The error_code
  // overload keeps a failed removal from throwing out of the teardown.
  void TearDown() override {
    server.Stop();
    DeviceTest::TearDown();
    std::error_code error;
    fs::remove_all(files, error);
  }

  // Runs the upload to its end (HTTP replies included) and a few frames for the plugin's answer.
  void Finish(engine::Task<> upload, int maxFrames = 600) {
    ASSERT_TRUE(engine::testing::RunUntilDelivered([&] { return upload.IsCompleted(); }, maxFrames));
    Frames(3);
  }
  // Lists requests from the start of the test in order of arrival, as "METHOD path". The paths
  // stay escaped, which the test with spaces and percent signs relies on.
  std::vector<std::string> Requests() const {
    std::vector<std::string> lines;
    for (const ReceivedRequest& r : server.requests()) lines.push_back(r.method + " " + r.path);
    return lines;
  }
  // Keeps the whole request, because the tests need its body and headers. Callers take back(),
  // which requires that at least one release was sent.
  std::vector<ReceivedRequest> Deletes() const {
    std::vector<ReceivedRequest> deletes;
    for (const ReceivedRequest& r : server.requests())
      if (r.method == "DELETE") deletes.push_back(r);
    return deletes;
  }
  // Filters by name, so other events do not disturb the counts. The recorded list grows over the
  // whole test, which callers must allow for.
  std::vector<engine::cloud::AnalyticsEvent> UploadEvents() const {
    std::vector<engine::cloud::AnalyticsEvent> found;
    for (const auto& event : engine::cloud::Analytics::events())
      if (event.name == CodeUploader::UPLOAD_SUCCESS_EVENT) found.push_back(event);
    return found;
  }
  std::string Local(const std::string& name) const { return (dataDir / name).string(); }

  engine::testing::LoopbackServer server;
  fs::path files;
  CodeUploader* uploader = nullptr;
};

// Starts each upload by the message the web page would send and checks its whole trail: downloads,
// release, event and plugin call. The ESP32 case needs a data folder without boot files, since
// those are downloaded only when absent.
TEST_F(Upload, EachBoardKindFetchesReleasesRecordsAndHandsItsFilesToThePlugin) {
  struct Case {
    const char* message;
    std::map<std::string, std::string> args;
    std::vector<std::string> gets;
    std::string deletePath;
    nlohmann::json deleteBody;
    std::string boardId;
    std::string pluginCall;
  };
  WriteFile(files / "arduino/blink.hex", "HEX:blink");
  WriteFile(files / "esp8266/wifi.bin", "BIN:8266");
  WriteFile(files / "esp32/app.bin", "BIN:32");
  WriteFile(files / "esp32/parts.bin", "PART:32");
  WriteFile(files / "esp32-boot/boot_app0.bin", "BOOT");
  WriteFile(files / "esp32-boot/bootloader_dio_80m.bin", "LOADER");
  // The plugin gets a number for the Arduino type: Leonardo becomes 5, while Due has no number of
  // its own and becomes 0, the same as Uno. The event still carries the name from the message,
  // "arduinoDue".
  const std::vector<Case> cases = {
      {"arduino", {{"mainFile", "blink.hex"}, {"arduinoBoardType", "arduinoLeonardo"}}, {"GET /arduino/blink.hex"},
       "/compile/ARDUINO", {{"mainFile", "blink.hex"}}, "arduinoLeonardo",
       "UploadArduino 5, \"" + Local("arduino.ino.hex") + "\""},
      {"arduino", {{"mainFile", "blink.hex"}, {"arduinoBoardType", "arduinoDue"}}, {"GET /arduino/blink.hex"},
       "/compile/ARDUINO", {{"mainFile", "blink.hex"}}, "arduinoDue",
       "UploadArduino 0, \"" + Local("arduino.ino.hex") + "\""},
      {"esp8266", {{"mainFile", "wifi.bin"}}, {"GET /esp8266/wifi.bin"}, "/compile/ESP8266",
       {{"mainFile", "wifi.bin"}}, "Esp8266", "UploadEsp8266 \"" + Local("esp8266.ino.bin") + "\""},
      {"esp32", {{"mainFile", "app.bin"}, {"partitionFile", "parts.bin"}},
       {"GET /esp32-boot/boot_app0.bin", "GET /esp32-boot/bootloader_dio_80m.bin", "GET /esp32/app.bin",
        "GET /esp32/parts.bin"},
       "/compile/ESP32", {{"mainFile", "app.bin"}, {"partitionFile", "parts.bin"}}, "Esp32",
       "UploadEsp32 \"" + Local("boot_app0.bin") + "\", \"" + Local("bootloader_dio_80m.bin") + "\", \"" +
           Local("esp32.ino.bin") + "\", \"" + Local("esp32.ino.partitions.bin") + "\""},
  };
  // The logs are never cleared between cases, so these hold how much was already checked. The
  // first case leaves two requests, a GET and a DELETE, and the second case therefore compares
  // from index 2.
  size_t seen = 0, calls = 0, events = 0;
  for (const Case& c : cases) {
    // The map is sorted by key, so for Arduino the first value is the board type. That tells the
    // two cases with the same file apart in a failure message.
    SCOPED_TRACE(c.message + (" " + c.args.begin()->second));
    ASSERT_TRUE(uploader->OnWebMessage({c.message, c.args}));
    ASSERT_TRUE(CodeUploader::IsUploading());
    // OnWebMessage gives no task to wait for, so the end of the upload is seen through the static
    // IsUploading flag.
    ASSERT_TRUE(engine::testing::RunUntilDelivered([] { return !CodeUploader::IsUploading(); }, 600));
    Frames(3);
    std::vector<std::string> requests = Requests();
    std::vector<std::string> expected = c.gets;
    expected.push_back("DELETE " + c.deletePath);
    EXPECT_EQ(std::vector<std::string>(requests.begin() + seen, requests.end()), expected);
    seen = requests.size();
    const ReceivedRequest release = Deletes().back();
    // Parsed before comparing, so the order of the keys and the spacing in the body do not matter.
    EXPECT_EQ(nlohmann::json::parse(release.body), c.deleteBody);
    EXPECT_EQ(engine::net::FindHeader(release.headers, "Accept"), "application/json");
    EXPECT_EQ(engine::net::FindHeader(release.headers, "Content-Type"), "application/json");
    std::vector<std::string> pluginCalls = PluginCalls();
    ASSERT_EQ(pluginCalls.size(), calls + 1);
    EXPECT_EQ(pluginCalls.back(), c.pluginCall);
    calls = pluginCalls.size();
    std::vector<engine::cloud::AnalyticsEvent> uploadEvents = UploadEvents();
    ASSERT_EQ(uploadEvents.size(), events + 1);
    EXPECT_EQ(uploadEvents.back().parameters, std::vector<engine::cloud::Parameter>({{"boardId", c.boardId}}));
    events = uploadEvents.size();
  }
  // The local names are fixed per board kind and do not depend on the server's names, so a new
  // upload of the same kind replaces the earlier file.
  EXPECT_EQ(ReadFile(Local("arduino.ino.hex")), "HEX:blink");
  EXPECT_EQ(ReadFile(Local("esp8266.ino.bin")), "BIN:8266");
  EXPECT_EQ(ReadFile(Local("esp32.ino.bin")), "BIN:32");
  EXPECT_EQ(ReadFile(Local("esp32.ino.partitions.bin")), "PART:32");
  EXPECT_EQ(ReadFile(Local("boot_app0.bin")), "BOOT");
  EXPECT_EQ(ReadFile(Local("bootloader_dio_80m.bin")), "LOADER");
  // The plugin's "result_success" reached the bridge, which the app keeps across scene loads.
  EXPECT_NE(engine::GameObject::Find("ArduinoSketchUploader"), nullptr);
  // A message that is none of the upload kinds is declined with false, leaving it for others to
  // handle.
  EXPECT_FALSE(uploader->OnWebMessage({"serial", {}}));
}

// The release has to go out even though the download failed, because the compile service is told
// about the name and not about the outcome. The plugin gets the alert in place of an upload.
TEST_F(Upload, AMissingMainFileEndsInTheNativeAlertAndIsStillReleased) {
  server.ForceStatus("GET", "/arduino/.+", 404);
  Finish(uploader->UploadArduinoAsync("gone.hex", "arduinoUno"));
  EXPECT_EQ(Requests(), (std::vector<std::string>{"GET /arduino/gone.hex", "DELETE /compile/ARDUINO"}));
  EXPECT_EQ(nlohmann::json::parse(Deletes().back().body), nlohmann::json({{"mainFile", "gone.hex"}}));
  EXPECT_EQ(PluginCalls(), std::vector<std::string>{"ShowNativeErrorAlert"});
  EXPECT_TRUE(UploadEvents().empty());
  EXPECT_FALSE(fs::exists(Local("arduino.ino.hex")));
}

// The boot files are fixed parts that are fetched once. Different contents on the two sides show
// that the local copy is kept and not refreshed: "OLD BOOT" survives although the server offers
// "NEW BOOT".
TEST_F(Upload, Esp32WithBothBootFilesPresentFetchesOnlyTheNamedFiles) {
  WriteFile(Local("boot_app0.bin"), "OLD BOOT");
  WriteFile(Local("bootloader_dio_80m.bin"), "OLD LOADER");
  WriteFile(files / "esp32-boot/boot_app0.bin", "NEW BOOT");
  WriteFile(files / "esp32/app.bin", "APP");
  WriteFile(files / "esp32/parts.bin", "PARTS");
  Finish(uploader->UploadEsp32Async("app.bin", "parts.bin"));
  EXPECT_EQ(Requests(), (std::vector<std::string>{"GET /esp32/app.bin", "GET /esp32/parts.bin", "DELETE /compile/ESP32"}));
  EXPECT_EQ(ReadFile(Local("boot_app0.bin")), "OLD BOOT");
  ASSERT_EQ(PluginCalls().size(), 1u);
  // Finding the text at position 0 with rfind limited to 0 means "starts with". The paths
  // themselves are compared in the test of all board kinds.
  EXPECT_EQ(PluginCalls()[0].rfind("UploadEsp32 ", 0), 0u);
}

// Three of the four ESP32 files arrive and the partition file does not. One missing file is enough
// to keep the plugin from being called, and the release still names both files.
TEST_F(Upload, AFailedPartitionDownloadEndsInTheNativeAlertWithoutTheEvent) {
  WriteFile(files / "esp32-boot/boot_app0.bin", "BOOT");
  WriteFile(files / "esp32-boot/bootloader_dio_80m.bin", "LOADER");
  WriteFile(files / "esp32/app.bin", "APP");
  Finish(uploader->UploadEsp32Async("app.bin", "missing.bin"));
  EXPECT_EQ(Requests().back(), "DELETE /compile/ESP32");
  EXPECT_EQ(nlohmann::json::parse(Deletes().back().body),
            nlohmann::json({{"mainFile", "app.bin"}, {"partitionFile", "missing.bin"}}));
  EXPECT_EQ(PluginCalls(), std::vector<std::string>{"ShowNativeErrorAlert"});
  EXPECT_TRUE(UploadEvents().empty());
  EXPECT_EQ(ReadFile(Local("esp32.ino.bin")), "APP");  // the other three are present
}

// The served folder is empty, so the request fails without a forced status. The ESP8266 path must
// behave like the Arduino one: release, alert, no event.
TEST_F(Upload, AFailedEsp8266DownloadSendsNoEvent) {
  Finish(uploader->UploadEsp8266Async("missing.bin"));
  EXPECT_EQ(Requests(), (std::vector<std::string>{"GET /esp8266/missing.bin", "DELETE /compile/ESP8266"}));
  EXPECT_EQ(PluginCalls(), std::vector<std::string>{"ShowNativeErrorAlert"});
  EXPECT_TRUE(UploadEvents().empty());
}

// Covers parent folders, both kinds of slash, the two dot names, an empty name, control characters
// and a name of 256 characters. Such a name must be turned down before it gets into a URL.
TEST_F(Upload, ANameThatIsNotAPlainFileNameSendsNoRequest) {
  const std::vector<std::string> names = {"../x.hex", "a/b.hex", "a\\b.hex", "..", ".", "", std::string("a\x01.hex"),
                                          "line\n.hex", std::string(256, 'a')};
  size_t alerts = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(::testing::PrintToString(name));
    EXPECT_FALSE(CodeUploader::IsPlainFileName(name));
    Finish(uploader->UploadArduinoAsync(name, "arduinoUno"));
    Finish(uploader->UploadEsp8266Async(name));
    // One good name does not help: with "app.bin" valid and the partition name refused, neither
    // the boot files nor the application may be requested.
    Finish(uploader->UploadEsp32Async("app.bin", name));
    Finish(uploader->UploadEsp32Async(name, "parts.bin"));
    // Four uploads per name end in one alert each, and the plugin log is cumulative, so the
    // expected length goes 4, 8, 12 and so on.
    alerts += 4;
    EXPECT_EQ(PluginCalls(), std::vector<std::string>(alerts, "ShowNativeErrorAlert"));
  }
  // Checked after all names: not even a release is sent for a refused name, unlike for a download
  // that fails.
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(log.Contains("not a plain file name"));
  EXPECT_FALSE(CodeUploader::IsUploading());
}

// A percent sign in a name is escaped itself, so "a%2F.hex" travels as "a%252F.hex" and the server
// decodes it back to the file of that name. Left as it is, it would decode to a slash and point
// into another folder.
TEST_F(Upload, ANameWithSpacesOrEscapesIsFetchedAsOneEscapedSegment) {
  WriteFile(files / "arduino/s 1.hex", "SPACED");
  WriteFile(files / "arduino/a%2F.hex", "PERCENT");
  // The longest name accepted is 255 characters; the refusal test uses 256.
  EXPECT_TRUE(CodeUploader::IsPlainFileName(std::string(255, 'a')));
  Finish(uploader->UploadArduinoAsync("s 1.hex", "arduinoUno"));
  EXPECT_EQ(ReadFile(Local("arduino.ino.hex")), "SPACED");
  Finish(uploader->UploadArduinoAsync("a%2F.hex", "arduinoUno"));
  EXPECT_EQ(ReadFile(Local("arduino.ino.hex")), "PERCENT");
  EXPECT_EQ(Requests(), (std::vector<std::string>{"GET /arduino/s%201.hex", "DELETE /compile/ARDUINO",
                                                  "GET /arduino/a%252F.hex", "DELETE /compile/ARDUINO"}));
  // The release body carries the plain name, since the escaping belongs to the URL alone.
  EXPECT_EQ(nlohmann::json::parse(Deletes().back().body), nlohmann::json({{"mainFile", "a%2F.hex"}}));
}

// The slot is shared by the board kinds: an ESP8266 upload is refused while an Arduino one runs.
// The refusal completes at once, sends no request and shows no alert.
TEST_F(Upload, ASecondUploadWhileOneRunsIsRefusedAndTheFirstGoesOn) {
  WriteFile(files / "arduino/first.hex", "FIRST");
  WriteFile(files / "arduino/second.hex", "SECOND");
  server.Hold("GET", "/arduino/.+");
  engine::Task<> first = uploader->UploadArduinoAsync("first.hex", "arduinoUno");
  // Waiting for the held request makes sure that the first upload is really in the middle of its
  // download when the second one is tried.
  ASSERT_TRUE(engine::testing::RunUntilDelivered([&] { return server.heldCount() == 1; }, 300));
  engine::Task<> second = uploader->UploadEsp8266Async("second.hex");
  EXPECT_TRUE(second.IsCompleted());
  EXPECT_TRUE(log.Contains("An upload runs already"));
  server.Release("GET", "/arduino/.+");
  Finish(first);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"GET /arduino/first.hex", "DELETE /compile/ARDUINO"}));
  EXPECT_EQ(ReadFile(Local("arduino.ino.hex")), "FIRST");
  EXPECT_EQ(PluginCalls(), std::vector<std::string>{"UploadArduino 0, \"" + Local("arduino.ino.hex") + "\""});
  // This file is not in the ESP8266 folder, so the download itself fails. The release that follows
  // is enough to show that the upload was let in this time.
  Finish(uploader->UploadEsp8266Async("second.hex"));  // the slot is free again
  EXPECT_EQ(Requests().back(), "DELETE /compile/ESP8266");
}

// The reply is held back until the download gives up, so the shortened limit of 0.3 seconds
// decides when the test ends. The frame limit is raised to 6000 because nothing else completes the
// task earlier.
TEST_F(Upload, AHeldReplyEndsInTheNativeAlertAtTheTimeOut) {
  WriteFile(files / "esp8266/slow.bin", "SLOW");
  uploader->downloadTimeoutSeconds = 0.3;
  server.Hold("GET", "/esp8266/.+");
  Finish(uploader->UploadEsp8266Async("slow.bin"), 6000);
  server.Release("GET", "/esp8266/.+");
  EXPECT_EQ(PluginCalls(), std::vector<std::string>{"ShowNativeErrorAlert"});
  EXPECT_EQ(Requests().back(), "DELETE /compile/ESP8266");
  EXPECT_FALSE(fs::exists(Local("esp8266.ino.bin")));
  EXPECT_TRUE(log.Contains("Compiled file download failed"));
}

// The connection breaks during a large body, first with no local file and then with one in place.
// A partial body must neither appear under the final name nor damage the file from an earlier
// upload.
TEST_F(Upload, ACutBodyLeavesNoFileAtTheFinalPathAndKeepsAnEarlierOne) {
  WriteFile(files / "arduino/cut.hex", std::string(200000, 'x'));
  server.DropConnection("GET", "/arduino/.+");
  Finish(uploader->UploadArduinoAsync("cut.hex", "arduinoUno"));
  EXPECT_FALSE(fs::exists(Local("arduino.ino.hex")));
  WriteFile(Local("arduino.ino.hex"), "EARLIER");
  Finish(uploader->UploadArduinoAsync("cut.hex", "arduinoUno"));
  EXPECT_EQ(ReadFile(Local("arduino.ino.hex")), "EARLIER");
  EXPECT_EQ(PluginCalls(), std::vector<std::string>(2, "ShowNativeErrorAlert"));
  // Looks through the whole data folder, so a partial download left under a temporary name would
  // be found as well.
  for (const auto& entry : fs::directory_iterator(dataDir))
    EXPECT_EQ(entry.path().filename(), "arduino.ino.hex") << "left behind: " << entry.path();
}

TEST_F(Upload, AFileThatCannotBeWrittenEndsInTheAlertAndLeavesNoTemporaryFile) {
  WriteFile(files / "esp8266/wifi.bin", "BIN");
  // The folder is not empty, so it can be neither overwritten by a file nor simply removed. The
  // download succeeds, and the failure comes when the file is put in its place.
  fs::create_directories(dataDir / "esp8266.ino.bin" / "in-the-way");  // the final name is a folder
  Finish(uploader->UploadEsp8266Async("wifi.bin"));
  EXPECT_EQ(PluginCalls(), std::vector<std::string>{"ShowNativeErrorAlert"});
  EXPECT_TRUE(log.Contains("Compiled file could not be written"));
  // The bytes go to a name ending in ".download" first, and that file has to be cleaned up when
  // the last step fails.
  EXPECT_FALSE(fs::exists(dataDir / "esp8266.ino.bin.download"));
  EXPECT_TRUE(fs::exists(dataDir / "esp8266.ino.bin" / "in-the-way"));
}

// The release is housekeeping for the server: an error status there leaves the downloaded file
// usable, so the plugin is still called, with 3 for the Nano 168, and no alert appears.
TEST_F(Upload, AFailedReleaseIsOnlyLogged) {
  WriteFile(files / "arduino/blink.hex", "HEX");
  server.ForceStatus("DELETE", "/compile/ARDUINO", 500);
  Finish(uploader->UploadArduinoAsync("blink.hex", "arduinoNano168"));
  EXPECT_TRUE(log.Contains("Compiled file release failed"));
  EXPECT_EQ(PluginCalls(), std::vector<std::string>{"UploadArduino 3, \"" + Local("arduino.ino.hex") + "\""});
}

// The task must not depend on the component that started it. The host is destroyed while the reply
// is held, and the upload still has to reach the plugin without an error in the log.
TEST_F(Upload, AHostClosedDuringTheDownloadLeavesTheUploadGoingAndItsLateResultTouchesNothing) {
  WriteFile(files / "arduino/blink.hex", "HEX");
  server.Hold("GET", "/arduino/.+");
  engine::Task<> upload = uploader->UploadArduinoAsync("blink.hex", "arduinoMega2560");
  ASSERT_TRUE(engine::testing::RunUntilDelivered([&] { return server.heldCount() == 1; }, 300));
  engine::Object::Destroy(uploader->gameObject());
  // The frame lets the destruction take effect before the reply is released, so the rest of the
  // upload really runs without its host.
  Frames(1);
  server.Release("GET", "/arduino/.+");
  Finish(upload);
  EXPECT_EQ(PluginCalls(), std::vector<std::string>{"UploadArduino 4, \"" + Local("arduino.ino.hex") + "\""});
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u) << ::testing::PrintToString(log.Texts());
}

// The web view has to be out of the way while the alert is open, and visible again after its OK
// button. The half seconds give the showing, hiding and closing time to finish.
TEST_F(Upload, TheNotAndroidAlertHidesTheWebViewUntilItsOk) {
  auto* rect = engine::GameObject::Create("EditorArea")->AddComponent<engine::RectTransform>();
  WebViewManager::Instance()->OpenWebView("http://127.0.0.1:9/editor", rect, nullptr);
  WebViewManager::Instance()->ShowWebView();
  Seconds(0.5);
  uploader->OpenNotAndroidPlatformPopup();
  Seconds(0.5);
  EXPECT_FALSE(WebViewManager::Instance()->webView()->visible());
  ASSERT_EQ(PopupKeys(), std::vector<FRAME_KEY>{FRAME_KEY::POPUP_ALERT_ONE_BUTTON});
  std::string shown = engine::ui::Dump();
  EXPECT_NE(shown.find("text_title \"KIVO\""), std::string::npos) << shown;
  EXPECT_NE(shown.find("\"Uploading works on Android only\""), std::string::npos) << shown;
  ASSERT_TRUE(engine::ui::Click("Popup_AlertOneButton/Window/button_OK"));
  Seconds(0.5);
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_TRUE(WebViewManager::Instance()->webView()->visible());
}

// Needs no fixture, because the requests are built and inspected but not sent.
TEST(WebAPI, BuildsARawBodyWithHeadersInOrderAndATenSecondLimit) {
  engine::net::HttpRequest request = WebAPI::CreateApiDeleteRequest(
      "https://compile.test/ARDUINO", "{\"mainFile\":\"ü.hex\"}",
      {"Accept", "application/json", "Content-Type", "application/json", "Unpaired"});
  EXPECT_EQ(request.method, engine::net::HttpMethod::DELETE);
  EXPECT_EQ(request.headers, (engine::net::HttpHeaders{{"Accept", "application/json"},
                                                       {"Content-Type", "application/json"}}));
  ASSERT_TRUE(std::holds_alternative<engine::net::RawBody>(request.body));
  // The body must arrive byte for byte, including the non-ASCII character, with no form encoding
  // or escaping added.
  EXPECT_EQ(std::get<engine::net::RawBody>(request.body).bytes, "{\"mainFile\":\"ü.hex\"}");
  EXPECT_EQ(request.timeoutSeconds, 10);
  EXPECT_EQ(WebAPI::CreateApiPostRequest("u", "", {}).method, engine::net::HttpMethod::POST);
  EXPECT_EQ(WebAPI::CreateApiPutRequest("u", "", {}).method, engine::net::HttpMethod::PUT);
}

class Bridge : public testing::DeviceTest {};

// The plugin answers by sending a message to an object by name, so the bridge has to sit on an
// object called "ArduinoSketchUploader" for its LogMessage to be reached.
TEST_F(Bridge, OnlyASuccessAnswerCallsTheCallbackAndAnEmptyCallbackKeepsThePreviousOne) {
  auto* bridge = engine::GameObject::Create("ArduinoSketchUploader")->AddComponent<ArduinoSketchUploader>();
  std::vector<bool> results;
  bridge->UploadEsp8266("/data/a.bin", [&](bool ok) { results.push_back(ok); });
  // A null callback leaves the one from the first upload in place, so both answers arrive in the
  // same list and it holds two entries.
  bridge->UploadArduino("/data/b.hex", 4, nullptr);
  Frames(2);  // the stand-in answers "result_success" twice
  EXPECT_EQ(results, std::vector<bool>(2, true));
  // The answer has to contain "result_success" in lower case; a longer text such as
  // "result_successful" passes, while "success" alone and the upper-case form do not. One of the
  // five adds an entry, making three.
  for (const char* text : {"result_successful", "result_failed", "", "success", "RESULT_SUCCESS"})
    engine::GameObject::SendMessage("ArduinoSketchUploader", "LogMessage", text);
  EXPECT_EQ(results.size(), 3u);  // only "result_successful" counts
  EXPECT_EQ(PluginCalls(), (std::vector<std::string>{"UploadEsp8266 \"/data/a.bin\"", "UploadArduino 4, \"/data/b.hex\""}));
  for (const auto& call : engine::usb::NativePlugin::calls()) EXPECT_EQ(call.className, ArduinoSketchUploader::ANDROID_JAVA_CLASS);
  engine::Object::Destroy(bridge->gameObject());
  Frames(1);
  EXPECT_EQ(PluginCalls().size(), 2u);
}

// The lookup goes by component type, so a bridge on an object with another name is taken as it is.
// Once that one is destroyed, the cached pointer must not be returned and a new bridge is made.
TEST_F(Bridge, TheUploaderFindsTheSceneBridgeOrMakesOneThatOutlivesSceneLoads) {
  auto* host = engine::GameObject::Create("Host")->AddComponent<CodeUploader>();
  auto* existing = engine::GameObject::Create("Elsewhere")->AddComponent<ArduinoSketchUploader>();
  EXPECT_EQ(host->CachedArduinoSketchUploader(), existing);
  engine::Object::Destroy(existing->gameObject());
  Frames(1);
  ArduinoSketchUploader* made = host->CachedArduinoSketchUploader();
  ASSERT_NE(made, nullptr);
  // A bridge made by the uploader needs exactly this name, because the plugin's answers are
  // addressed to it.
  EXPECT_EQ(made->gameObject()->name, "ArduinoSketchUploader");
  EXPECT_EQ(host->CachedArduinoSketchUploader(), made);
  engine::SceneManager::ReplaceScenes("Next", [](engine::Scene&) {});
  Frames(1);
  // The host's scene has been replaced by now, so the bridge is looked up through the engine and
  // not through the host.
  EXPECT_EQ(engine::GameObject::FindObjectOfType<ArduinoSketchUploader>(), made);
}

}  // namespace
}  // namespace KIVO
