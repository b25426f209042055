// The remote controller reached from the lobby as a learner reaches it, with the shell's `bt`
// commands playing the boards: the LE device list and the classic picker, the drive letters each
// board received, and leaving back to the lobby.
#include <gtest/gtest.h>

#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace kivo_test {
namespace {

const std::string LEARNER = std::string(KIVO_SOURCE_DIR) + "/tools/kivo/fixtures/learner";
// The text `screens` prints when the lobby is current with nothing over it. The empty popups line
// is part of the match, so a lobby with a popup still open does not satisfy it.
const std::string LOBBY = "pages: PAGE_APP_START PAGE_LOBBY_START\ncurrent: PAGE_LOBBY_START\npopups:\n";

// Runs `before` ahead of the first wait, so boards added there exist before the title is tapped,
// and `after` once the remote controller has been opened. The shared part calls `screens` twice,
// in the lobby and after btn_rallo, which is why the expected lists start with LOBBY. Each `after`
// must end with quit itself.
Outcome RunFromLobby(const std::string& before, const std::string& after) {
  return RunApp(before + "wait 3\ntap btn_touchToStart\nwait 5\nscreens\ntap btn_rallo\nwait 2\nscreens\n" + after,
                "--server '" + LEARNER + "' --pref UserToken=learner-token --pref notShowDate=" + Today());
}

TEST(KivoBluetooth, TheLEBoardChosenInTheDeviceListReceivesTheDriveLetters) {
  // The list entry is tapped by a name built from the board's address, item_AA:BB:CC:00:00:01, so
  // the address in `bt add` and the one in the tap must change together.
  Outcome r = RunFromLobby("bt add HMSoft AA:BB:CC:00:00:01\n",
                           "tap btn_bluetooth\ntap gmo_bluetoothSelect/btn_version4\nwait 1\nscreens\n"
                           "dump Popup_BluetoothVersion4ShowDevices/Window/scroll_devices/Viewport/Content\n"
                           "tap item_AA:BB:CC:00:00:01\nwait 1\nscreens\ntap btn_forward\ntap btn_stop\n"
                           "bt send AA:BB:CC:00:00:01 u_25\nframes 2\nbt\nback\nwait 2\nscreens\nlog\nquit\n");
  EXPECT_EQ(r.status, 0) << r.out;
  // The LE board gets the bare letters "f" and "s", in the order the buttons were tapped, with no
  // line end. The controller page with an empty popups line is expected twice: on arrival, and
  // again after the device list has closed on the choice.
  ExpectInOrder(r.out, {LOBBY, "current: PAGE_REMOTE_CONTROLLER\npopups:\n",
                        "popups: POPUP_BLUETOOTH_VERSION_4_SHOW_DEVICES\n",
                        "txt_name \"HMSoft\"\n", "txt_address \"AA:BB:CC:00:00:01\"\n",
                        "current: PAGE_REMOTE_CONTROLLER\npopups:\n",
                        "bt board: \"HMSoft\" AA:BB:CC:00:00:01, on, linked\n  received \"f\"\n  received \"s\"\n",
                        LOBBY});
  // Two searches are needed because neither text contains the other: "[error]" has a bracket where
  // "error:" has a colon.
  EXPECT_EQ(r.out.find("[error]"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
}

TEST(KivoBluetooth, TheClassicBoardPickedInTheSystemPickerReceivesALineAndLeavingDropsIt) {
  // The pick is given before btn_version2 is tapped, so the answer is already waiting when the
  // picker is asked for. The five commands after `log` are wrong on purpose, and the run still has
  // to end with status 0.
  Outcome r = RunFromLobby("bt add HC-06 00:11:22:33:44:55\n",
                           "tap btn_bluetooth\nbt pick 00:11:22:33:44:55\ntap gmo_bluetoothSelect/btn_version2\n"
                           "wait 1\nscreens\ntap btn_forward\nframes 2\nbt\nback\nwait 2\nscreens\nbt\nlog\n"
                           "bt send 00:11:22:33:44:55 u_25\nbt drop 00:11:22:33:44:55\nbt pick 11\nbt fly\n"
                           "bt add lonely\nquit\n");
  EXPECT_EQ(r.status, 0) << r.out;
  // Here the board receives "f\n", the letter with a line end, unlike the LE board. After the
  // return to the lobby the same board is listed as on but not linked, and that state is what
  // makes the later send and drop fail. The errors are matched in the order of the commands that
  // cause them.
  ExpectInOrder(r.out, {LOBBY, "current: PAGE_REMOTE_CONTROLLER\npopups:\n",
                        "current: PAGE_REMOTE_CONTROLLER\npopups:\n",
                        "bt board: \"HC-06\" 00:11:22:33:44:55, on, linked\n  received \"f\\n\"\n", LOBBY,
                        "bt board: \"HC-06\" 00:11:22:33:44:55, on, not linked\n",
                        "error: bt send: the board is not linked\n", "error: bt drop: the board is not linked\n",
                        "error: bt pick: no board has the address \"11\"\n",
                        "error: bt takes add NAME ADDRESS, pick ADDRESS, send ADDRESS TEXT, off ADDRESS or drop ADDRESS\n",
                        "error: bt add takes a name and an address\n"});
  // Only "[error]" is ruled out here, since the run provokes "error:" lines itself.
  EXPECT_EQ(r.out.find("[error]"), std::string::npos) << r.out;
}

// The board is added and then switched off, so it can still be picked by its address but the
// connection fails. The failure shows as a popup in the app, and the run itself still exits with
// 0.
TEST(KivoBluetooth, ABoardThatIsOffEndsInTheConnectFailAlert) {
  Outcome r = RunFromLobby("bt add HC-06 00:11:22:33:44:55\nbt off 00:11:22:33:44:55\n",
                           "bt pick 00:11:22:33:44:55\ntap btn_bluetooth\ntap gmo_bluetoothSelect/btn_version2\nwait 1\n"
                           "screens\nbt\nquit\n");
  EXPECT_EQ(r.status, 0) << r.out;
  ExpectInOrder(r.out, {LOBBY, "popups: POPUP_ALERT_ONE_BUTTON\n"});
}

}  // namespace
}  // namespace kivo_test
