// kivo app as a learner's device: saved state across runs (and a kill), start-up preferences, the
// fixture server, and the commands that later screens are checked with.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace {

namespace fs = std::filesystem;
using kivo_test::AppChild;
using kivo_test::RunApp;
using kivo_test::TempDir;

// Rooted at KIVO_SOURCE_DIR because two processes use it: the app, which RunApp and AppChild start
// from the source folder, and this test process, which reads routes.json with Slurp without
// changing its folder.
const std::string LEARNER = std::string(KIVO_SOURCE_DIR) + "/tools/kivo/fixtures/learner";

// Opens in binary mode so the bytes compare unchanged. A file that cannot be opened gives an empty
// string, just as an empty file does, so a missing fixture shows up later as a failed comparison.
std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The mask drops the file type bits, so a folder with st_mode 040700 compares equal to 0700. A
// path that stat cannot reach gives -1, which no expected mode matches, so the mode checks also
// prove that the path exists. A failed check prints decimal: 0600 appears as 384.
int ModeOf(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

// Writes preferences in both ways, by start options and by script commands, then reads them in a
// second process that is given nothing but the data folder. What the second run prints must
// therefore come from disk.
TEST(KivoAppState, TwoRunsOnOneDataFolderShareTheLearnersState) {
  TempDir home;
  const std::string data = home / "device";
  // The folder belongs to this test's home, not to the TempDir inside RunApp, which is gone when
  // the call returns. Because the arguments name --data-dir, AppEnvironment sets no XDG_DATA_HOME.
  auto first =
      RunApp("pref notShowDate\npref SelectedCourseId=12\npref Volume=0.5\n",
             "--data-dir '" + data + "' --pref notShowDate=2026-12-26 --pref-int ClearState1=3 --pref-float Speed=1.5");
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.out, "notShowDate = \"2026-12-26\"\nSelectedCourseId = 12\nVolume = 0.5\n");
  auto second =
      RunApp("pref notShowDate\npref ClearState1\npref Speed\npref SelectedCourseId\npref Volume\npref Nothing\n",
             "--data-dir '" + data + "'");
  // The kinds must survive as well as the values: text comes back in quotes, 3 without a point and
  // 1.5 with one. Nothing was never set, so it shows the form printed for an absent key.
  EXPECT_EQ(second.out,
            "notShowDate = \"2026-12-26\"\nClearState1 = 3\nSpeed = 1.5\nSelectedCourseId = 12\nVolume = 0.5\n"
            "Nothing: none\n");
  EXPECT_EQ(ModeOf(data), 0700);
  EXPECT_EQ(ModeOf(data + "/prefs.db"), 0600);
  EXPECT_EQ(ModeOf(data + "/cloud.db"), 0600);
}

TEST(KivoAppState, WithoutADataDirTheUserDataFolderKeepsTheState) {
  TempDir home;
  // RunApp puts this after the XDG_DATA_HOME that AppEnvironment sets, and the shell applies
  // assignments from left to right, so this one wins. The / binds tighter than the +, so home /
  // "xdg" is already a string when the pieces are joined.
  const std::string env = "XDG_DATA_HOME='" + home / "xdg" + "' ";
  RunApp("pref Count=4\n", "", env);
  EXPECT_EQ(RunApp("pref Count\n", "", env).out, "Count = 4\n");
  EXPECT_EQ(ModeOf(home / "xdg/kivo"), 0700);
  // With no env argument the run keeps the folder inside RunApp's own TempDir, so the Count stored
  // above must not be visible here.
  EXPECT_EQ(RunApp("pref Count\n").out, "Count: none\n") << "each run the tests start gets a fresh folder";
}

TEST(KivoAppState, AnUnusableDataFolderFallsBackToMemoryWithOneErrorAndKeepsWhatItHolds) {
  TempDir home;
  // A plain file named xdg makes it impossible to create the kivo folder beneath it, so neither
  // store has a place on disk.
  home.Write("xdg", "a file where the folder would be");
  auto r = RunApp("pref Count=4\nlog\n", "", "XDG_DATA_HOME='" + home / "xdg" + "' ");
  EXPECT_EQ(r.status, 0);
  // Matching across the line break checks two things at once: the preference still works within
  // the run, and the fallback error is the first line that log prints.
  EXPECT_NE(r.out.find("Count = 4\n[error] This run keeps the preferences and the cloud store in memory"),
            std::string::npos)
      << r.out;

  const std::string data = home / "device";
  // Write creates the device folder too, so --data-dir itself is usable and just prefs.db is bad.
  // The variable holds the file's path; its content is 4096 x characters, which is no database.
  const std::string notADatabase = home.Write("device/prefs.db", std::string(4096, 'x'));
  auto broken = RunApp("pref Count=4\nlog\n", "--data-dir '" + data + "'");
  EXPECT_EQ(broken.status, 0);
  // The message names the preferences alone, unlike the one above, because the cloud store in the
  // same folder can still be opened.
  EXPECT_NE(broken.out.find("[error] This run keeps the preferences in memory"), std::string::npos) << broken.out;
  EXPECT_EQ(Slurp(notADatabase), std::string(4096, 'x')) << "the file is left as it is";
  EXPECT_TRUE(fs::exists(data + "/cloud.db")) << "the cloud store is still saved";
}

TEST(KivoAppState, AKillMidScriptLosesNoAcknowledgedPreference) {
  TempDir home;
  const std::string data = home / "device";
  {
    // These arguments reach execv without a shell, so the path takes no quotes here, unlike the
    // strings given to RunApp. AppChild adds --server none itself.
    AppChild app({"--data-dir", data, "--pref", "UserToken=learner-token"}, home / "xdg");
    ASSERT_TRUE(app.Send("pref notShowDate=\"2026-12-26\""));
    ASSERT_TRUE(app.Send("pref ClearState1=3"));
    ASSERT_TRUE(app.Send("pref Volume=0.25"));
    // Send returning true means just that the bytes entered the pipe. The echo of the last command
    // is the acknowledgement, and as commands are answered in order it covers the two before it.
    // Killing without this wait could end the app before it had read them.
    ASSERT_TRUE(app.ReadUntil("Volume = 0.25\n", 20000)) << app.out();
    // Kill returns true just when SIGKILL ended the child, so a child that had already exited by
    // itself fails here. SIGKILL cannot be caught, so no exit handler gets a chance to save
    // anything.
    ASSERT_TRUE(app.Kill());
  }
  // The token was given as a start option and is never echoed by the script, so this run also
  // shows that start options were stored. Its masked form proves that the key exists without
  // printing the value.
  auto next = RunApp("pref UserToken\npref notShowDate\npref ClearState1\npref Volume\n", "--data-dir '" + data + "'");
  EXPECT_EQ(next.status, 0);
  EXPECT_EQ(next.out, "UserToken = \"***\"\nnotShowDate = \"2026-12-26\"\nClearState1 = 3\nVolume = 0.25\n");
}

TEST(KivoAppState, BadStartArgumentsExitTwoWithAnErrorLineThatShowsNoSecret) {
  TempDir home;
  // The array is cut off after its first member, so it fails as JSON before any route is looked
  // at. The entries further down are valid JSON, each with one bad or missing field.
  const std::string notJson = home.Write("broken/routes.json", "[{\"method\": \"GET\",");
  const std::string noRoutes = (home.path() / "empty").string();
  fs::create_directories(noRoutes);
  home.Write("badentry/routes.json", R"([{"path": "/user/users"}])");
  home.Write("badregex/routes.json", R"([{"method": "GET", "path": "(["}])");
  home.Write("badstatus/routes.json", R"([{"method": "GET", "path": "/a", "status": 1000}])");
  home.Write("badafter/routes.json", R"([{"method": "GET", "path": "/a", "after": "POST"}])");
  // The routes must be valid here, or loading would stop at them and the error for realtime.json
  // would not be reached.
  home.Write("badrealtime/routes.json", "[]");
  home.Write("badrealtime/realtime.json", "[1, 2]");
  const std::string aFile = home.Write("plain", "x");
  // Each error is searched for as a part of the output, so some cases leave out the path before
  // the route number. Routes count from 1. The --pref-int case with a token expects the message to
  // name the key and stop at the equals sign.
  const struct {
    std::string args;
    std::string error;
  } cases[] = {
      {"--pref UserToken", "error: --pref takes KEY=VALUE"},
      {"--pref =learner-token", "error: --pref takes KEY=VALUE"},
      {"--pref-int UserToken=learner-token", "error: --pref-int UserToken= takes a whole number"},
      {"--pref-int ClearState1=3.5", "error: --pref-int ClearState1= takes a whole number"},
      {"--pref-float Speed=fast", "error: --pref-float Speed= takes a number"},
      {"--data-dir '" + home / "missing/device" + "'",
       "error: --data-dir " + home / "missing/device" + " cannot be created"},
      {"--data-dir '" + aFile + "'", "error: --data-dir " + aFile + " is not a folder"},
      {"--server '" + noRoutes + "'", "error: --server cannot read " + noRoutes + "/routes.json"},
      {"--server '" + home / "broken" + "'", "error: --server " + notJson + " is not a JSON array of routes"},
      {"--server '" + home / "badentry" + "'", "route 1 needs a \"method\" and a \"path\" text"},
      {"--server '" + home / "badregex" + "'", "route 1: \"path\" is not a regular expression"},
      {"--server '" + home / "badstatus" + "'", "route 1: \"status\" must be an HTTP status from 100 to 599"},
      {"--server '" + home / "badafter" + "'", "route 1: \"after\" must be \"METHOD PATH\""},
      {"--server '" + home / "badrealtime" + "'",
       "error: --server " + home / "badrealtime/realtime.json" + " is not a JSON object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    // The screens command would print a line starting with pages: if the script ran, so its
    // absence below shows that the run ended at the arguments. Cases without --server get --server
    // none from WithServer.
    auto r = RunApp("screens\n", c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find(c.error), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("pages:"), std::string::npos) << "the app did not start";
    EXPECT_EQ(r.out.find("learner-token"), std::string::npos) << r.out;
  }
}

TEST(KivoAppServer, TheSignedInRoadReachesTheLobbyAndNeverShowsTheToken) {
  // The type command is given the token where a path belongs, so its "not found" error has to
  // repeat it; that tests the masking of error text as well as of preferences. Today's date in
  // notShowDate keeps the notice from appearing among the popups.
  auto r = RunApp("wait 3\ntap btn_touchToStart\nwait 5\nscreens\npref UserToken\ntype learner-token x\nserver\nlog\n",
                  "--server '" + LEARNER + "' --pref UserToken=learner-token --pref notShowDate=" + kivo_test::Today());
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("pages: PAGE_APP_START PAGE_LOBBY_START\ncurrent: PAGE_LOBBY_START\npopups:\ntoasts:\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("UserToken = \"***\"\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("error: \"***\" not found"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[info] Initialized NetworkManager"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("learner-token"), std::string::npos) << r.out;
}

// One HTTP/1.0 GET to the loopback port with the given Authorization header; the reply's status line.
std::string Get(int port, const std::string& path, const std::string& authorization) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string reply;
  // A failed connection or a short send leaves the reply empty, and the callers' checks on its
  // first characters then fail.
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n";
    if (!authorization.empty()) request += "Authorization: " + authorization + "\r\n";
    request += "\r\n";
    if (send(fd, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
      char buffer[4096];
      // The request is HTTP/1.0 without keep-alive, so the server closes the connection after its
      // reply. The loop reads up to that end, where recv gives 0, and needs no Content-Length.
      for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) reply.append(buffer, static_cast<size_t>(n));
    }
  }
  close(fd);
  return reply;
}

TEST(KivoAppServer, TheLearnerRouteAnswersOnlyItsBearerAndServerListsTheRequestsMasked) {
  TempDir home;
  AppChild app({"--server", LEARNER}, home / "xdg");
  ASSERT_TRUE(app.Send("log"));
  // The port stands before " serves " in the log line, so once that word has arrived the digits
  // are complete, even if the pipe delivered the line in pieces.
  ASSERT_TRUE(app.ReadUntil(" serves ", 20000)) << app.out();
  const std::string marker = "The content server http://127.0.0.1:";
  const size_t at = app.out().find(marker);
  ASSERT_NE(at, std::string::npos) << app.out();
  // stoi stops at the first character that is no digit, so "40123 serves ..." gives 40123.
  const int port = std::stoi(app.out().substr(at + marker.size()));
  const std::string learner = Get(port, "/user/users", "Bearer learner-token");
  // rfind with position 0 can match at the very start alone, so this tests a prefix.
  EXPECT_EQ(learner.rfind("HTTP/1.1 200", 0), 0u) << learner;
  EXPECT_NE(learner.find(R"("nickName":"learner1")"), std::string::npos) << learner;
  EXPECT_NE(learner.find(R"("department":{"createdAt":"2026-03-02T09:00:00Z","id":7)"), std::string::npos) << learner;
  EXPECT_NE(learner.find(R"("id":1001)"), std::string::npos) << learner;
  const std::string stranger = Get(port, "/user/users", "Bearer someone-else");
  EXPECT_EQ(stranger.rfind("HTTP/1.1 401", 0), 0u) << stranger;
  EXPECT_NE(stranger.find(R"({"success": false})"), std::string::npos) << stranger;
  EXPECT_EQ(Get(port, "/user/users", "").rfind("HTTP/1.1 401", 0), 0u);
  // The token travels in the query this time. The list below expects plain /nowhere, so the query
  // must not be shown.
  EXPECT_EQ(Get(port, "/nowhere?token=learner-token", "").rfind("HTTP/1.1 404", 0), 0u);
  ASSERT_TRUE(app.Send("server"));
  // The second server command must print nothing, since the first has already listed the requests.
  // The expected text runs from the list straight to Done = 1, which also marks the end of the
  // output to wait for.
  ASSERT_TRUE(app.Send("server"));
  ASSERT_TRUE(app.Send("pref Done=1"));
  ASSERT_TRUE(app.ReadUntil("Done = 1\n", 20000)) << app.out();
  const std::string out = app.out().substr(app.out().find(" serves "));
  EXPECT_NE(out.find("\nGET /user/users 200\nGET /user/users 401\nGET /user/users 401\nGET /nowhere 404\nDone = 1\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(app.out().find("learner-token"), std::string::npos) << app.out();
}

// A copy of the app's assets with a probe scene that only the content server holds, so `scene` takes
// the asset store's download road through --server.
class KivoAppCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(fs::path(KIVO_SOURCE_DIR) / "assets", home.path() / "assets", fs::copy_options::recursive);
    const std::string scene = Slurp(fs::path(KIVO_SOURCE_DIR) / "tools/kivo/tests/fixtures/ShellProbe.json");
    std::string catalogue = Slurp(home.path() / "assets/catalogue.json");
    // The entry goes right after the opening bracket and ends in a comma, so the catalogue must
    // already hold at least one entry to stay valid JSON. The size is taken from the same text
    // that is written to the server folder, so the two agree.
    catalogue.replace(
        catalogue.find("[") + 1, 0,
        "\n  {\"address\": \"Scenes/ShellProbe\", \"type\": \"Scene\", \"file\": \"Scenes/ShellProbe.json\", "
        "\"remote\": true, \"size\": " +
            std::to_string(scene.size()) + ", \"labels\": [\"Probe\"]},");
    home.Write("assets/catalogue.json", catalogue);
    // The path below server/files matches the entry's file field, and the request appears as GET
    // /Scenes/ShellProbe.json. The copied assets get no such file, which forces the download.
    home.Write("server/files/Scenes/ShellProbe.json", scene);
    home.Write("server/routes.json", Slurp(LEARNER + "/routes.json"));
  }

  // The run's output with the server's port and folder written as PORT and SERVER.
  kivo_test::Outcome Run(const std::string& script) {
    kivo_test::Outcome r =
        RunApp(script, "--server '" + home / "server" + "'", "KIVO_ASSETS='" + home / "assets" + "' ");
    // The port and the temporary folder can differ from run to run, so fixed names replace them
    // before the exact comparison. The loop below ends because SERVER does not contain the path it
    // replaces.
    r.out = std::regex_replace(r.out, std::regex("http://127\\.0\\.0\\.1:[0-9]+"), "http://127.0.0.1:PORT");
    for (size_t at; (at = r.out.find(home / "server")) != std::string::npos;)
      r.out.replace(at, (home / "server").size(), "SERVER");
    return r;
  }

  // GoogleTest builds a new fixture object for each test, so the copied assets and server folder
  // last for one test and are shared by all its Run calls.
  TempDir home;
};

TEST_F(KivoAppCommands, EachScriptPrintsWhatItShows) {
  // Loading the scene prints nothing when it succeeds, so this prefix adds no line to the expected
  // texts.
  const std::string probe = "scene Scenes/ShellProbe\n";
  // Sibling indexes count from 0: tapping Card(Clone)[1] turns on the second copy, [2] is not
  // found with two copies, and a path without an index takes the first. Both log and server print
  // just what is new since their last call, so a repeated command may add nothing.
  const struct {
    const char* name;
    std::string script;
    std::string expected;
  } cases[] = {
      {"open a page with every kind of argument, then bad keys and arguments",
       "open PAGE_APP_START 7 0.5 \"a \\\"b\\\"\" true false none\nscreens\nopen NOPE\nopen PAGE_APP_START 1.2.3\n"
       "open PAGE_APP_START \"open\n",
       "pages: PAGE_APP_START PAGE_APP_START\ncurrent: PAGE_APP_START\npopups:\ntoasts:\n"
       "error: open takes a screen key (such as PAGE_APP_START), not \"NOPE\"\n"
       "error: open: bad argument 1.2.3 (a \"quoted text\", a whole number, a number with a point, true, false or "
       "none)\n"
       "error: open: a quoted text is not closed\n"},
      {"open sends popup keys to the popup stack and the toast key to the toast stack",
       "frames 5\nlog\nopen POPUP_NOTICE \"x\" 2\nopen POPUP_TOAST \"hi\" 0\nlog\nscreens\n",
       "[info] The content server http://127.0.0.1:PORT serves SERVER\n"
       "[info] Initialized ResourceManager\n[info] Initialized FirebaseManager\n[info] Initialized AudioManager\n"
       "[info] Initialized UserManager\n[info] Initialized NetworkManager\n"
       "pages: PAGE_APP_START\ncurrent: PAGE_APP_START\npopups: POPUP_NOTICE\ntoasts: POPUP_TOAST\n"},
      {"sibling index paths name the n-th active copy",
       probe + "tap ProbeCanvas/Card(Clone)[1]\ndump ProbeCanvas\ntap ProbeCanvas/Card(Clone)[2]\ntap Card(Clone)\n"
               "dump Card(Clone)[0]\n",
       "ProbeCanvas\n  Card(Clone) [Toggle off]\n  Card(Clone) [Toggle on]\n  Slider [Slider 0]\n  SliderEnd\n"
       "  FingerPad [Toggle off]\n"
       "error: \"ProbeCanvas/Card(Clone)[2]\" not found\nCard(Clone) [Toggle on]\n"},
      {"drag holds, moves and lets go over the target",
       probe + "drag ProbeCanvas/Slider SliderEnd 0.5\ndump Slider\ndrag \"Slider\" \"Drop Zone\"\ndrag Slider\n"
               "drag Slider SliderEnd long\n",
       "Slider [Slider 1]\nerror: \"Drop Zone\" not found\n"
       "error: drag takes two paths and a hold in seconds (default 0)\n"
       "error: drag takes two paths and a hold in seconds (default 0)\n"},
      {"touch taps a world object through the pointer ray casts", probe + "touch Cube\ndump Cube\ntouch Nowhere\n",
       "Cube [Toggle on]\nerror: \"Nowhere\" not found\n"},
      {"fingers plays a multi-finger script",
       probe + "fingers down 0 960 240; frame; up 0; frame\ndump FingerPad\nfingers up 5\n",
       "FingerPad [Toggle on]\nerror: Fingers: line 1: finger 5 is not down\n"},
      {"scene fetches the scene from the server, and server lists the requests once",
       "server\n" + probe + "server\nscreens\nserver\nscene Scenes/Nowhere\nscene\n",
       "GET /Scenes/ShellProbe.json 200\npages: PAGE_APP_START\ncurrent: PAGE_APP_START\npopups:\ntoasts:\n"
       "error: No asset at address 'Scenes/Nowhere'\nerror: scene takes a scene address\n"},
      {"network switches the device's reachability",
       "network\nnetwork off\nnetwork\nnetwork on\nnetwork\nnetwork maybe\n",
       "network on\nnetwork off\nnetwork on\nerror: network takes on or off\n"},
      {"sounds lists the live audio sources", probe + "sounds\nsounds\n",
       "SFXPlayer volume 0.8 mute off loop off playing off clip none\n"
       "BGMPlayer volume 0.3 mute off loop on playing off clip none\n"
       "Speaker volume 1 mute off loop off playing off clip none\n"
       "SFXPlayer volume 0.8 mute off loop off playing off clip none\n"
       "BGMPlayer volume 0.3 mute off loop on playing off clip none\n"
       "Speaker volume 1 mute off loop off playing off clip none\n"},
      {"pref reads and writes each kind of preference",
       "pref Missing\npref Count=3\npref Ratio=0.25\npref Name=\"Ada\"\npref Name=none\npref =3\npref Flag=true\n",
       "Missing: none\nCount = 3\nRatio = 0.25\nName = \"Ada\"\nName: none\nerror: pref takes KEY or KEY=VALUE\n"
       "error: pref Flag= takes a \"quoted text\", a whole number, a number with a point or none\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = Run(c.script);
    // A command that prints an error does not change the exit code, so scripts with bad input also
    // end with 0.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.expected);
  }
}

}  // namespace
