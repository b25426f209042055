/*
 * Tests the call and answer path of native plugins against the fake USB plugin. The tests call
 * methods on a native object, tick the loop so that posted answers are delivered, and compare what
 * receiver objects collected. The receivers must carry the object names and methods the fake
 * answers to, or the answers are dropped.
 */
#include "platform/usb/NativePlugin.h"

#include <gtest/gtest.h>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/GameObject.h"
#include "platform/usb/UsbPluginFake.h"

namespace engine::usb {
namespace {

constexpr const char* CLASS = "kivo.usb.Plugin";

// Records the texts a method receives, like the bridges of the upload and serial screens.
class Receiver : public Behaviour {
 public:
  void Listen(const std::string& method) {
    // The method name goes in front of the text, as in "LogMessage:result_success", so one list
    // shows the order across several methods.
    RegisterMessageHandler(method, [this, method](const std::string& text) { got.push_back(method + ":" + text); });
  }
  std::vector<std::string> got;
};

class NativePluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Loop::Reset();
    Log::SetConsoleEnabled(false);
    // Installed after the reset, which clears installed classes, and before Create, which warns
    // about an unknown class.
    fake = UsbPluginFake::Install(CLASS);
    plugin = NativePlugin::Create(CLASS);
  }
  void TearDown() override {
    plugin.reset();
    Loop::Reset();
  }

  Receiver* MakeReceiver(const std::string& name, std::initializer_list<const char*> methods) {
    auto* r = GameObject::Create(name)->AddComponent<Receiver>();
    for (const char* m : methods) r->Listen(m);
    return r;
  }

  std::shared_ptr<UsbPluginFake> fake;
  std::unique_ptr<NativeObject> plugin;
};

TEST_F(NativePluginTest, UploadIsRecordedAtOnceAndAnsweredOnTheNextFrame) {
  Receiver* uploader = MakeReceiver("ArduinoSketchUploader", {"LogMessage"});
  plugin->Call("UploadArduino", int32_t{1}, "/data/sketch.hex");
  auto calls = NativePlugin::calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, "UploadArduino");
  EXPECT_EQ(calls[0].args, (std::vector<NativeArg>{int32_t{1}, std::string("/data/sketch.hex")}));
  // Nothing has arrived yet: the fake has already run, but its answer waits for the tick.
  EXPECT_TRUE(uploader->got.empty());
  Loop::Tick(0.02);
  EXPECT_EQ(uploader->got, (std::vector<std::string>{"LogMessage:result_success"}));

  plugin->Call("UploadEsp32", "boot", "bootloader", "app", "partitions");
  EXPECT_EQ(NativePlugin::calls().back().args.size(), 4u);
  fake->ScriptAnswer("UploadEsp8266", "result_fail: no board");
  plugin->Call("UploadEsp8266", "/data/app.bin");
  Loop::Tick(0.02);
  EXPECT_EQ(uploader->got.back(), "LogMessage:result_fail: no board");
}

TEST_F(NativePluginTest, SerialOpenBaudWriteAndCloseGiveTheScriptedAnswers) {
  Receiver* serial = MakeReceiver("SerialMonitorPlugin", {"SerialMonitorMessage", "SerialPrint"});
  plugin->Call("OpenSerialPort");
  plugin->Call("SetBaudRate", int32_t{115200});
  plugin->Call("WriteBytes", "hello");
  // Only the open is answered here; SetBaudRate and WriteBytes change the fake but have no default
  // answer.
  Loop::Tick(0.02);
  fake->Print("temp=21\r\n");
  // Closing in the same frame as the print does not lose the text, and the two answers keep their
  // order.
  plugin->Call("CloseSerialPort");
  Loop::Tick(0.02);
  EXPECT_EQ(serial->got, (std::vector<std::string>{"SerialMonitorMessage:serialPort_opened", "SerialPrint:temp=21\r\n",
                                                   "SerialMonitorMessage:serialPort_closed"}));
  EXPECT_EQ(fake->baudRate, 115200);
  EXPECT_EQ(fake->written, (std::vector<std::string>{"hello"}));

  fake->boardConnected = false;
  plugin->Call("OpenSerialPort");
  Loop::Tick(0.02);
  EXPECT_EQ(serial->got.size(), 3u) << "no board: the port never opens";
}

TEST_F(NativePluginTest, AnswerForADestroyedObjectIsDroppedAndLogged) {
  Receiver* uploader = MakeReceiver("ArduinoSketchUploader", {"LogMessage"});
  plugin->Call("UploadArduino", int32_t{0}, "/data/a.hex");
  Object::Destroy(uploader->gameObject());
  Loop::Tick(0.02);  // the answer was posted for the next frame; the object goes at this frame's end
  // Starts after the first tick, so a match can come only from the second upload, whose receiver
  // is gone.
  LogCapture log;
  plugin->Call("UploadArduino", int32_t{0}, "/data/b.hex");
  Loop::Tick(0.02);
  EXPECT_TRUE(log.Contains("Native answer \"result_success\" to ArduinoSketchUploader.LogMessage dropped"));
}

TEST_F(NativePluginTest, ReleasedObjectRefusesCallsAndUnknownClassesOnlyRecord) {
  plugin->Release();
  LogCapture log;
  plugin->Call("OpenSerialPort");
  // The refused call stops before Dispatch and so leaves no record.
  EXPECT_TRUE(NativePlugin::calls().empty());
  EXPECT_TRUE(log.Contains("Native call OpenSerialPort on a released kivo.usb.Plugin"));
  auto other = NativePlugin::Create("missing.Class");
  other->Call("Anything", int32_t{3});
  // The one record is the call to the class without an implementation.
  EXPECT_EQ(NativePlugin::calls().size(), 1u);
}

}  // namespace
}  // namespace engine::usb
