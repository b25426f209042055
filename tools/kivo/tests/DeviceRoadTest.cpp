// The device roads on the learner fixture, from a fresh data folder: an upload from the block coding
// page of "Blink in blocks" to the board on the USB port (the compiled file fetched, released on the
// compile service, flashed with its progress) and the serial monitor's first line from the board; and
// the Bluetooth device list of the remote controller, whose board receives the drive letters.
#include <gtest/gtest.h>

#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace kivo_test {
namespace {

Outcome RunRoad(const std::string& commands, const TempDir& data) {
  return RunLearnerRoad(commands, data, SIGNED_IN_LEARNER);
}

TEST(DeviceRoad, AnUploadFromTheBlockCodingPageFlashesTheBoardAndTheSerialMonitorShowsItsFirstLine) {
  TempDir data;
  std::string tutorial;
  for (int i = 0; i < 6; ++i) tutorial += "tap Popup_CurriculumUnitTutorial/SubPage_BlockCodingTemplateTutorial/Button_Next\nframes 2\n";
  auto r = RunRoad("usb unplug\nwait 3\ntap btn_touchToStart\nwait 5\ntap btn_learning\nwait 3\n"
                   "tap PanelArea/Area_Curriculum/ScrollRect_Curriculum/Content/CurriculumGrid(Clone)/Card_learn_curriculum(Clone)\n"
                   "wait 3\ntap Page_Curriculum/Area_Contents/ScrollRect_CurriculumUnits/Content/Card_unit(Clone)[1]\nwait 3\n"
                   "tap Button_Next\nwait 1\ntap Button_Next\nwait 2\n" +
                       tutorial + "wait 1\nusb plug\nusb\n"
                       "web send \"kivo://arduino?mainFile=blink.ino.hex&arduinoBoardType=arduinoUno\"\nwait 3\nusb\n"
                       "web send kivo://serial\nwait 2\nscreens\nusb\nusb print blink ready\nframes 2\ndump txt_output\n",
                   data);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  ExpectInOrder(r.out, {"usb: board plugged, port closed at 9600 baud\n", "usb call: UploadArduino 0, \"",
                        "/arduino.ino.hex\"\n", "usb upload: UploadArduino 56 bytes: 25%, 50%, 75%, 100%\n",
                        "usb upload: result_success\n", "current: PAGE_SERIAL_MONITOR\n", "usb call: OpenSerialPort\n",
                        "usb: board plugged, port open at 9600 baud\n", "txt_output \"blink ready\"",
                        "GET /arduino/blink.ino.hex 200\n", "DELETE /ARDUINO 200\n"});
}

TEST(DeviceRoad, TheRemoteControllersDeviceListLinksTheBoardThatReceivesTheDriveLetters) {
  TempDir data;
  auto r = RunRoad("bt add HMSoft AA:BB:CC:00:00:01\nwait 3\ntap btn_touchToStart\nwait 5\ntap btn_rallo\nwait 2\n"
                   "tap btn_bluetooth\ntap gmo_bluetoothSelect/btn_version4\nwait 1\nscreens\n"
                   "dump Popup_BluetoothVersion4ShowDevices/Window/scroll_devices/Viewport/Content\n"
                   "tap item_AA:BB:CC:00:00:01\nwait 1\nscreens\ntap btn_forward\ntap btn_stop\nframes 2\nbt\n",
                   data);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  ExpectInOrder(r.out, {"popups: POPUP_BLUETOOTH_VERSION_4_SHOW_DEVICES\n", "txt_name \"HMSoft\"\n",
                        "current: PAGE_REMOTE_CONTROLLER\npopups:\n",
                        "bt board: \"HMSoft\" AA:BB:CC:00:00:01, on, linked\n  received \"f\"\n  received \"s\"\n",
                        "GET /user/users 200\n"});
}

}  // namespace
}  // namespace kivo_test
