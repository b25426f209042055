// The USB serial monitor and the scan complete popup as a learner meets them in kivo app, with the
// shell's `usb` commands playing the board on the USB port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/kivo/tests/RunKivo.h"

namespace {

using kivo_test::ExpectInOrder;

// Follows one port through its states: opened by the page at 9600 baud, switched to 57600 while
// open, closed by the connection button, then asked to open again with no board plugged in. The
// last attempt logs OpenSerialPort but the port stays closed.
TEST(KivoDevice, TheSerialMonitorTalksToTheBoardOnTheUsbPort) {
  kivo_test::Outcome r = kivo_test::RunApp(
      "wait 2\nopen PAGE_SERIAL_MONITOR\nframes 2\nusb\ndump btn_connection\n"
      "type inputField_send hello board\ntap btn_send\nusb print t=21.5\nframes 2\ndump txt_output\n"
      "tap toggle_dropDown\ntap gmo_dropDownList/toggle_57600\nusb\ndump toggle_dropDown\n"
      "tap btn_connection\nframes 2\nusb\ndump inputField_send\nusb print late\n"
      "usb unplug\ntap btn_connection\nframes 2\nusb\n"
      "tap btn_back\nframes 2\nscreens\nwait 2\nscreens\nusb\nusb fly\nquit\n");
  EXPECT_EQ(r.status, 0) << r.out;
  // The order follows the printing, not the taps. The send is tapped before "t=21.5" arrives, yet
  // WriteBytes is expected after the txt_output dump, because the calls are listed by the next
  // bare `usb` command. The two error lines are wanted: "late" is printed to a closed port and
  // "fly" is no usb command. Neither changes the exit status, which stays 0.
  ExpectInOrder(r.out, {"usb call: OpenSerialPort\n", "usb: board plugged, port open at 9600 baud\n",
                        "btn_connection [Button]\n  gmo_on\n",
                        "txt_output \"t=21.5\"", "usb call: WriteBytes \"hello board\"\n",
                        "usb call: SetBaudRate 57600\n", "port open at 57600 baud\n", "txt_baudRate \"57600\"",
                        "usb call: CloseSerialPort\n", "port closed at 57600 baud\n",
                        "inputField_send [InputField disabled]\n  Text \"Connect a board by USB\"",
                        "error: usb print: the serial port is not open\n",
                        "usb call: OpenSerialPort\n", "usb: board unplugged, port closed",
                        "popups: POPUP_LOADING_NILO\n", "current: PAGE_APP_START\n", "popups:\n",
                        "usb call: CloseSerialPort\n", "error: usb takes print TEXT, plug or unplug\n"});
}

// Two popups are stacked so that closing only the upper one would be noticed. The list would then
// read "popups: POPUP_ALERT_ONE_BUTTON", which does not contain the expected "popups:\n".
TEST(KivoDevice, TheScanCompletePopupFadesInAndItsSendClosesEveryPopup) {
  kivo_test::Outcome r = kivo_test::RunApp(
      "open POPUP_ALERT_ONE_BUTTON \"beneath\"\nopen POPUP_SCAN_COMPLETE\nwait 1\nscreens\n"
      "tap Popup_ScanComplete/Window/button_send\nframes 2\nscreens\nquit\n");
  EXPECT_EQ(r.status, 0) << r.out;
  ExpectInOrder(r.out, {"popups: POPUP_ALERT_ONE_BUTTON POPUP_SCAN_COMPLETE\n", "popups:\n"});
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
}

}  // namespace
