/*
 * Exercises the loopback server through the real HTTP client, with both ends in one process.
 * Client callbacks arrive as the loop is ticked, so each test starts a request and then runs
 * frames until the reply or a server state shows up. The cases cover faults per route, holding and
 * releasing a reply, and serving files without leaving the directory.
 */
#include "platform/testing/LoopbackServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/net/HttpClient.h"
#include "platform/testing/WorkerWait.h"

namespace engine::testing {
namespace {

using net::HttpClient;
using net::HttpMethod;
using net::HttpResponse;

class LoopbackServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Loop::Reset();
    Log::SetConsoleEnabled(false);
    ASSERT_TRUE(server.Start());
    EXPECT_TRUE(server.baseUrl().starts_with("http://127.0.0.1:"));
    EXPECT_GT(server.port(), 0);
  }
  void TearDown() override { Loop::Reset(); }

  HttpResponse Get(const std::string& path) {
    std::optional<HttpResponse> got;
    HttpClient::Start({HttpMethod::GET, server.baseUrl() + path, {}, {}}, [&](HttpResponse r) { got = std::move(r); });
    // 300 frames of 1/60 s give the reply 5 s of loop time. If that runs out, this check fails and
    // the default response below avoids reading an empty optional.
    EXPECT_TRUE(RunUntilDelivered([&] { return got.has_value(); }, 300));
    return got.value_or(HttpResponse{});
  }

  // Each test has its own fixture, so routes, faults and the request log start empty. The
  // destructor stops the server after TearDown.
  LoopbackServer server;
};

TEST_F(LoopbackServerTest, RouteFaultsChangeOnlyTheirRoute) {
  server.Route("GET", "/a", [](const ReceivedRequest&) { return Reply{200, "a", "text/plain", {}}; });
  server.Route("GET", "/b", [](const ReceivedRequest&) { return Reply{200, "b", "text/plain", {}}; });
  server.Route("GET", "/boom", [](const ReceivedRequest&) -> Reply { throw std::runtime_error("handler failed"); });
  server.ForceStatus("GET", "/a", 503);
  server.OverrideBody("GET", "/a", "overridden");
  struct Case {
    const char* path;
    int status;
    const char* body;
  } cases[] = {{"/a", 503, "overridden"}, {"/b", 200, "b"}, {"/none", 404, ""}, {"/boom", 500, "handler failed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HttpResponse r = Get(c.path);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.text, c.body);
  }
  server.ClearFaults();
  EXPECT_EQ(Get("/a").text, "a");
  // Four cases plus the repeated "/a". The unmatched and the throwing request count too, since
  // logging precedes both outcomes.
  EXPECT_EQ(server.requests().size(), 5u);
}

TEST_F(LoopbackServerTest, HeldReplyWaitsForRelease) {
  server.Route("GET", "/held", [](const ReceivedRequest&) { return Reply{200, "done", "text/plain", {}}; });
  // Set before the request starts, so the reply cannot slip out first.
  server.Hold("GET", "/held");
  std::optional<HttpResponse> got;
  HttpClient::Start({HttpMethod::GET, server.baseUrl() + "/held", {}, {}}, [&](HttpResponse r) { got = std::move(r); });
  // The held count is the server's own; the bounded wait covers the request reaching it.
  ASSERT_TRUE(RunUntilDelivered([&] { return server.heldCount() == 1; }, 300, 1.0 / 60, 5));
  // Gives a wrongly sent reply some frames in which to arrive before the check that none did.
  Loop::RunFrames(5);
  EXPECT_FALSE(got.has_value());
  server.Release("GET", "/held");
  ASSERT_TRUE(RunUntilDelivered([&] { return got.has_value(); }, 300));
  EXPECT_EQ(got->text, "done");
}

TEST_F(LoopbackServerTest, ServeDirectoryAnswersFilesAndRefusesEscapes) {
  auto dir = std::filesystem::temp_directory_path() / ("kivo-serve-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "esp32-boot");
  std::ofstream(dir / "esp32-boot" / "boot_app0.bin", std::ios::binary) << "BOOT";
  std::ofstream(dir / "list.json") << R"({"ok":true})";
  // This file really exists just outside the served directory, so a 404 for it shows a refusal and
  // not merely a missing file.
  std::ofstream(dir.parent_path() / "kivo-serve-secret.txt") << "secret";
  server.ServeDirectory("/files", dir);
  HttpResponse boot = Get("/files/esp32-boot/boot_app0.bin");
  EXPECT_EQ(boot.status, 200);
  EXPECT_EQ(boot.body, "BOOT");
  EXPECT_EQ(net::FindHeader(boot.headers, "Content-Type"), "application/octet-stream");
  EXPECT_EQ(net::FindHeader(Get("/files/list.json").headers, "Content-Type"), "application/json");
  // The first path is simply absent. The other two decode to ".." steps that lead to the outside
  // file, one directly and one by going down a folder and up two.
  for (const char* path : {"/files/missing.bin", "/files/%2E%2E/kivo-serve-secret.txt", "/files/esp32-boot/%2E%2E/%2E%2E/kivo-serve-secret.txt"}) {
    SCOPED_TRACE(path);
    HttpResponse r = Get(path);
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.body.find("secret"), std::string::npos);
  }
  std::filesystem::remove_all(dir);
  std::filesystem::remove(dir.parent_path() / "kivo-serve-secret.txt");
}

}  // namespace
}  // namespace engine::testing
