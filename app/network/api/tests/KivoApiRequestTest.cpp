/*
 * Runs the request builder over real sockets on the loopback interface and checks both what
 * reaches the server and what the caller gets back. The fixture starts a server that answers the
 * five verbs with a success object, and Await ticks the engine loop until a verb's task is done,
 * because the tasks advance with the frames. Where exact header lines matter, RawWire takes the
 * server's place and keeps the request text as it came. Failures are produced by faults set on the
 * server, by a refused host, by a missing base URL, and by a held reply while the virtual clock
 * runs past the time limit.
 */
#include "app/network/api/KivoApiRequest.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/network/AppConfig.h"
#include "app/network/api/StatusCode.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"
#include "platform/core/log/Log.h"
#include "platform/device/image/Texture2D.h"
#include "platform/net/HttpClient.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/WorkerWait.h"

namespace KIVO {
namespace {

using engine::testing::LoopbackServer;
using engine::testing::ReceivedRequest;
using engine::testing::Reply;
using Json = KivoApiRequest::Json;

constexpr const char* BOT_CONTROL = "t3st5-b0tc-0ntr0l99";
// Distinctive enough to be searched for in log lines and recorded headers, which must not contain
// it.
constexpr const char* TOKEN = "secret-token-4711";

class KivoApiRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
    auto config = std::make_shared<AppConfig>();
    // With a value present RunExchange skips loading the configuration and can send in the first
    // frame, which the test of the earliest build frame relies on.
    config->botControl = BOT_CONTROL;
    AppConfig::SetCurrent(config);
    ASSERT_TRUE(server.Start());
    // The pattern also covers "/x/", the path that results when a query is added to "/x".
    for (const char* method : {"GET", "POST", "PUT", "DELETE", "PATCH"})
      server.Route(method, "/x.*", [](const ReceivedRequest&) { return Reply{200, R"({"success":true})", "application/json", {}}; });
  }
  void TearDown() override { engine::Loop::Reset(); }

  // Ticks until the verb has returned; fails the test when the frame budget runs out.
  static Json Await(engine::Task<Json> task, int maxFrames = 900) {
    // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value.
    // When the budget runs out the result is a null Json, because an unfinished task has no result
    // to read.
    EXPECT_TRUE(engine::testing::RunUntilDelivered([&] { return task.IsCompleted(); }, maxFrames)) << "no result in budget";
    return task.IsCompleted() ? task.Result() : Json();
  }
  // The newest request the server recorded. With none recorded it is a blank one, so the checks
  // that follow fail instead of reading past the end.
  ReceivedRequest Last() const {
    std::vector<ReceivedRequest> all = server.requests();
    return all.empty() ? ReceivedRequest{} : all.back();
  }
  KivoApiRequest Builder() const { return KivoApiRequest(server.baseUrl()); }

  // gtest builds a new fixture for each test, so routes, faults and recorded requests do not carry
  // over.
  LoopbackServer server;
};

bool IsFailureObject(const Json& reply) { return reply == KivoApiRequest::FailureObject(); }

// Requests read off the wire as the client wrote them, each answered with a JSON success: every header
// line, an empty one too, which the loopback server's parser would drop.
class RawWire {
 public:
  // The address leaves the port at 0, so the system picks a free one and getsockname reads it
  // back. If the setup fails, no thread is started and port_ stays 0.
  RawWire() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(listener_, 4) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
      // Serves one connection at a time and one request per connection, until accept fails because
      // the destructor has shut the listener down.
      for (int peer; (peer = accept(listener_, nullptr, nullptr)) >= 0; close(peer)) {
        std::string head;
        char buffer[4096];
        // The head may arrive in several pieces. The search runs over all the text gathered so
        // far, so a blank line split between two reads is still found; a closed or broken
        // connection ends the loop too.
        for (ssize_t got; head.find("\r\n\r\n") == std::string::npos && (got = recv(peer, buffer, sizeof buffer, 0)) > 0;)
          head.append(buffer, static_cast<size_t>(got));
        {
          // Stored before the reply is sent: once the client has its answer, the test is sure to
          // find the head in the list.
          std::lock_guard<std::mutex> lock(mutex_);
          heads_.push_back(head);
        }
        // The body {"success":true} is 16 bytes long, as Content-Length says; change both
        // together. "Connection: close" makes the client open a new connection for its next
        // request, which the loop above needs.
        const std::string reply =
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 16\r\nConnection: close\r\n\r\n"
            "{\"success\":true}";
        // MSG_NOSIGNAL makes a client that has already gone an ordinary send error; otherwise
        // SIGPIPE could end the test process.
        send(peer, reply.data(), reply.size(), MSG_NOSIGNAL);
      }
    });
  }
  ~RawWire() {
    shutdown(listener_, SHUT_RDWR);  // ends the accept
    close(listener_);
    // The shutdown has to come first, or the join would wait for a thread blocked in accept. After
    // a failed setup there is no thread to join.
    if (thread_.joinable()) thread_.join();
  }
  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Returns a copy made under the lock, as the serving thread may still be appending.
  std::vector<std::string> heads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return heads_;
  }

 private:
  int listener_ = -1;
  int port_ = 0;
  // Started in the constructor's body, when the members below are already built, and joined before
  // they are destroyed.
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> heads_;
};

// Looks for a header regardless of the case it was sent in; lowerName itself must be in lower
// case. The line break in front ties the match to the start of a line, so the name inside another
// header's value does not count.
bool HasHeaderLine(std::string head, const std::string& lowerName) {
  std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
  return head.find("\r\n" + lowerName + ":") != std::string::npos;
}

// What goes on the wire: no Authorization line at all without a token, nor after a reply has cleared it.
TEST_F(KivoApiRequestTest, WithoutATokenNoAuthorizationLineIsSent) {
  RawWire wire;
  KivoApiRequest request(wire.baseUrl());
  // value() gives false when "success" is missing, so the failure object fails this check too.
  EXPECT_EQ(Await(request.GetAsync("/x")).value("success", false), true);
  // The same builder is used three times: without a token, with one, and again after the reply has
  // cleared it.
  EXPECT_EQ(Await(request.SetToken("abc").GetAsync("/x")).value("success", false), true);
  EXPECT_EQ(Await(request.GetAsync("/x")).value("success", false), true);
  const std::vector<std::string> heads = wire.heads();
  // An ASSERT, because the lines below index the list.
  ASSERT_EQ(heads.size(), 3u);
  EXPECT_FALSE(HasHeaderLine(heads[0], "authorization")) << heads[0];
  EXPECT_NE(heads[1].find("\r\nAuthorization: Bearer abc\r\n"), std::string::npos) << heads[1];
  EXPECT_FALSE(HasHeaderLine(heads[2], "authorization")) << heads[2];
}

// Strings alone must give a URL-encoded form, and one field of another kind must turn the whole
// body into JSON.
TEST_F(KivoApiRequestTest, ChoosesTheBodyByTheKindsOfItsFields) {
  struct Case {
    const char* name;
    std::function<void(KivoApiRequest&)> fill;
    std::string body;         // the raw body or the URL-encoded form
    std::string contentType;  // prefix of the Content-Type sent
  };
  // The same list shows both spellings: l=%5Ba%2C+b%5D decodes to [a, b] without quotes, while the
  // raw body holds ["a", "b"]. The float 0.5f is there only to switch that case to raw.
  const std::vector<Case> cases = {
      {"a string keeps a form", [](KivoApiRequest& r) { r.AddField("a", "x"); }, "a=x", "application/x-www-form-urlencoded"},
      {"an int makes it raw", [](KivoApiRequest& r) { r.AddField("a", "x").AddField("b", 3); }, R"({"a":"x","b":3})",
       "application/json"},
      {"a quote is escaped in raw mode", [](KivoApiRequest& r) { r.AddField("q", "say \"hi\"").AddField("n", true); },
       R"({"q":"say \"hi\"","n":true})", "application/json"},
      {"a quote is unchanged in form mode", [](KivoApiRequest& r) { r.AddField("q", "say \"hi\""); }, "q=say+%22hi%22",
       "application/x-www-form-urlencoded"},
      {"a string list in form mode", [](KivoApiRequest& r) { r.AddField("l", std::vector<std::string>{"a", "b"}); },
       "l=%5Ba%2C+b%5D", "application/x-www-form-urlencoded"},
      {"a string list in raw mode",
       [](KivoApiRequest& r) { r.AddField("l", std::vector<std::string>{"a", "b"}).AddField("f", 0.5f); },
       R"({"l":["a", "b"],"f":0.5})", "application/json"},
      {"a JSON array", [](KivoApiRequest& r) { r.AddField("j", Json::array({1, "two"})); }, R"({"j":[1,"two"]})",
       "application/json"},
      {"no fields, no body", [](KivoApiRequest&) {}, "", "application/json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KivoApiRequest request = Builder();
    c.fill(request);
    Await(request.PostAsync("/x"));
    ReceivedRequest got = Last();
    EXPECT_EQ(got.body, c.body);
    // rfind with position 0 tests for a prefix, so parameters after the media type do not matter.
    EXPECT_EQ(engine::net::FindHeader(got.headers, "Content-Type").rfind(c.contentType, 0), 0u)
        << engine::net::FindHeader(got.headers, "Content-Type");
    // Guards the table as well: a body expected as JSON must also parse as JSON.
    if (c.contentType == "application/json" && !c.body.empty()) {
      EXPECT_FALSE(Json::parse(got.body, nullptr, false).is_discarded());
    }
  }
}

// A value of 257 characters is expected to go as multipart even without a picture, unlike the
// short values of the table above.
TEST_F(KivoApiRequestTest, SendsALongValueOrAPictureAsMultipart) {
  KivoApiRequest longValue = Builder();
  Await(longValue.AddField("long", std::string(257, 'v')).PostAsync("/x"));
  ReceivedRequest got = Last();
  EXPECT_EQ(engine::net::FindHeader(got.headers, "Content-Type").rfind("multipart/form-data", 0), 0u);
  ASSERT_EQ(got.parts.size(), 1u);
  EXPECT_EQ(got.parts[0].content, std::string(257, 'v'));

  auto picture = std::make_shared<engine::Texture2D>(2, 2);
  picture->SetImportFlags(false, true);  // an imported, compressed picture cannot be encoded itself
  KivoApiRequest withPicture = Builder();
  Await(withPicture.AddField("a", "x").AddImage("photo", "photo.png", picture, true).PutAsync("/x"));
  got = Last();
  ASSERT_EQ(got.parts.size(), 2u);
  // Picks the file by name, so the order of the parts in the body is not tested.
  const engine::testing::ReceivedPart& file = got.parts[0].name == "photo" ? got.parts[0] : got.parts[1];
  EXPECT_EQ(file.fileName, "photo.png");
  EXPECT_EQ(file.contentType, "image/png");
  // Starts at another size than the picture, so a width of 2 can only come from the decoded bytes.
  engine::Texture2D decoded(1, 1);
  EXPECT_TRUE(decoded.LoadImage(std::vector<uint8_t>(file.content.begin(), file.content.end())));
  EXPECT_EQ(decoded.width(), 2);
}

TEST_F(KivoApiRequestTest, SendsTheHeadersAndTheQuery) {
  KivoApiRequest anonymous = Builder();
  Await(anonymous.GetAsync("/x"));
  ReceivedRequest got = Last();
  EXPECT_FALSE(engine::testing::HasHeader(got, "Authorization"));  // absent, not empty
  EXPECT_EQ(engine::net::FindHeader(got.headers, "Content-Type"), "application/json");
  EXPECT_EQ(engine::net::FindHeader(got.headers, "bot-control"), BOT_CONTROL);

  KivoApiRequest signedIn = Builder();
  // The empty lambda takes the overload that accepts a failure callback, which must send the same
  // request.
  Await(signedIn.SetToken("abc").AddQuery("k", "v").AddQuery("n", "2").DeleteAsync("/x", [] {}));
  got = Last();
  EXPECT_EQ(got.method, "DELETE");
  // The server records this header as a hash, so the expected value is hashed the same way.
  EXPECT_EQ(engine::net::FindHeader(got.headers, "Authorization"), LoopbackServer::HashSecret("Bearer abc"));
  EXPECT_EQ(got.path, "/x/");
  EXPECT_EQ(got.query, "k=v&n=2");

  KivoApiRequest escaped = Builder();
  Await(escaped.AddQuery("a b", "c&d").PatchAsync("/x"));
  // In a query a space becomes %20, not the + of a form body, and the & inside the value becomes
  // %26 so that it does not start a new pair.
  EXPECT_EQ(Last().query, "a%20b=c%26d");
}

// An error status is still a reply: the caller gets the server's object and the status, not the
// failure object.
TEST_F(KivoApiRequestTest, ReturnsAnErrorReplyWithItsStatus) {
  server.Route("GET", "/denied", [](const ReceivedRequest&) { return Reply{401, R"({"success":false,"code":401})", "application/json", {}}; });
  KivoApiRequest request = Builder();
  Json reply = Await(request.GetAsync("/denied"));
  EXPECT_EQ(reply, Json::parse(R"({"success":false,"code":401})"));
  EXPECT_EQ(request.StatusCode, static_cast<int>(Common::API::STATUS_CODE::UNAUTHORIZED));

  engine::LogCapture log;
  // Changes only the status; the route's success body still arrives, which shows that the body is
  // returned whatever the status says.
  server.ForceStatus("GET", "/x.*", 503);
  Json unavailable = Await(request.GetAsync("/x"));
  EXPECT_EQ(unavailable, Json::parse(R"({"success":true})"));
  EXPECT_EQ(request.StatusCode, 503);
  EXPECT_TRUE(log.Contains("Request finished Successfully, but the server sent an error. Status Code: 503-"));
}

// Covers unreadable text, excessive nesting, a dropped connection and a refused host; all must
// give the same object and differ only in what is logged.
TEST_F(KivoApiRequestTest, GivesTheFailureObjectForABadReplyOrNone) {
  {
    engine::LogCapture log;
    server.OverrideBody("GET", "/x.*", "{not json");
    KivoApiRequest request = Builder();
    EXPECT_TRUE(IsFailureObject(Await(request.GetAsync("/x"))));
    // A reply did arrive, so its status is kept although its text could not be used.
    EXPECT_EQ(request.StatusCode, 200);
    EXPECT_TRUE(log.Contains("The server's reply is not a JSON object (status 200)."));
    server.ClearFaults();
  }
  {
    // Nested far past the bound, as a hostile reply might be: refused like any unreadable reply.
    engine::LogCapture log;
    const int depth = 100000;
    // The brackets balance, so the text is well-formed JSON and only its depth can be the reason
    // for the refusal.
    server.OverrideBody("GET", "/x.*", "{\"success\":true,\"data\":" + std::string(depth, '[') + std::string(depth, ']') + "}");
    KivoApiRequest request = Builder();
    EXPECT_TRUE(IsFailureObject(Await(request.GetAsync("/x"))));
    EXPECT_TRUE(log.Contains("The server's reply is not a JSON object (status 200)."));
    server.ClearFaults();
  }
  {
    engine::LogCapture log;
    server.DropConnection("GET", "/x.*");
    KivoApiRequest request = Builder();
    EXPECT_TRUE(IsFailureObject(Await(request.SetToken(TOKEN).AddField("a", "x").GetAsync("/x"))));
    EXPECT_TRUE(log.Contains("Request Finished with Error! "));
  }
  {
    engine::LogCapture log;
    // Plain http works for the loopback address in the other tests, so it is the host that gets
    // this request refused.
    KivoApiRequest request("http://example.invalid");
    EXPECT_TRUE(IsFailureObject(Await(request.GetAsync("/x"))));
    EXPECT_TRUE(log.Contains("Request Finished with Error! Plain http is refused for host example.invalid"));
  }
}

TEST_F(KivoApiRequestTest, ParsesAReplyWithEscapesIntact) {
  server.Route("GET", "/escapes", [](const ReceivedRequest&) {
    // In a raw string literal the backslashes reach the client as part of the JSON text, so the
    // parser has to resolve them, not the compiler.
    return Reply{200, R"({"success":true,"data":{"name":"Ren\u00e9 \"R\"\nline","path":"a\/b","back":"c\\d"}})", "application/json", {}};
  });
  KivoApiRequest request = Builder();
  Json reply = Await(request.GetAsync("/escapes"));
  EXPECT_EQ(reply["data"]["name"], "Ren\xC3\xA9 \"R\"\nline");
  EXPECT_EQ(reply["data"]["path"], "a/b");
  EXPECT_EQ(reply["data"]["back"], "c\\d");
}

TEST_F(KivoApiRequestTest, ClearsAfterAReplyButNotAfterAFailure) {
  KivoApiRequest request = Builder();
  // The number 1 makes the body raw, so this also shows that the raw flag is reset after the
  // reply.
  Await(request.SetToken("abc").AddField("a", 1).PostAsync("/x"));
  Await(request.PostAsync("/x"));
  ReceivedRequest second = Last();
  EXPECT_FALSE(engine::testing::HasHeader(second, "Authorization"));  // absent, not empty
  EXPECT_EQ(second.body, "");
  EXPECT_FALSE(request.ShouldSendAsRawData());

  server.DropConnection("POST", "/x.*");
  Await(request.SetToken("abc").AddField("a", 1).PostAsync("/x"));
  server.ClearFaults();
  // Nothing is added before this retry: the body seen next can only be what the failed attempt
  // left in the builder.
  Await(request.PostAsync("/x"));
  EXPECT_EQ(Last().body, R"({"a":1})");
}

TEST_F(KivoApiRequestTest, WritesANonFiniteFloatAsNull) {
  engine::LogCapture log;
  KivoApiRequest request = Builder();
  // The second field shows that one bad number does not spoil the rest of the body.
  Await(request.AddField("f", std::numeric_limits<float>::quiet_NaN()).AddField("g", 1.25f).PostAsync("/x"));
  EXPECT_EQ(Last().body, R"({"f":null,"g":1.25})");
  EXPECT_TRUE(log.Contains("\"f\" is not a finite number"));
}

// The secrets a request carries: the token, the app-identification value and the body.
void ExpectNoSecretIn(const engine::LogCapture& log) {
  for (const std::string& line : log.Texts()) {
    EXPECT_EQ(line.find(TOKEN), std::string::npos) << line;
    EXPECT_EQ(line.find(BOT_CONTROL), std::string::npos) << line;
    EXPECT_EQ(line.find("body-secret"), std::string::npos) << line;
  }
}

// Goes past the limit with a transfer under way, then reuses the builder to prove that the old
// exchange no longer reaches it.
TEST_F(KivoApiRequestTest, GivesUpAtTheTimeLimitAndAbortsTheTransfer) {
  engine::LogCapture log;
  server.Hold("POST", "/x.*");
  KivoApiRequest request = Builder();
  float start = engine::Time::time();
  engine::Task<Json> call = request.SetToken(TOKEN).AddField("p", "body-secret").PostAsync("/x");
  // Waiting until the server holds the request ensures that the transfer has started, so the time
  // limit takes the abort branch and not the one for a request never sent.
  ASSERT_TRUE(engine::testing::RunUntilDelivered([&] { return server.heldCount() == 1; }, 300));
  // Frames of the virtual clock only: the held exchange stays out the whole time.
  for (int frame = 0; frame < 700 && !call.IsCompleted(); ++frame) engine::Loop::Tick(1.0 / 60);
  ASSERT_TRUE(call.IsCompleted());
  EXPECT_TRUE(IsFailureObject(call.Result()));
  // The tolerance of 0.05 s equals three frames of 1/60 s.
  EXPECT_NEAR(engine::Time::time() - start, KivoApiRequest::TIMEOUT_SECONDS, 0.05);
  EXPECT_EQ(request.StatusCode, 0);
  EXPECT_TRUE(log.Contains("Request Timed Out!"));

  // Reused meanwhile: the late reply must leave the new fields and token alone.
  request.SetToken("next-token").AddField("b", 2);
  server.Release("POST", "/x.*");
  // First the client must have no transfer left; the five extra frames then give a task resumed
  // late the chance to do its damage before the checks.
  engine::testing::RunUntilDelivered([] { return engine::net::HttpClient::PendingCount() == 0; }, 300);
  for (int i = 0; i < 5; ++i) engine::Loop::Tick(1.0 / 60);
  EXPECT_EQ(request.StatusCode, 0);
  // A late Clear would have reset this flag, which the integer field had set.
  EXPECT_TRUE(request.ShouldSendAsRawData());
  server.ClearFaults();
  Await(request.PostAsync("/x"));
  ReceivedRequest reused = Last();
  // The string p was added for the first attempt, yet its stored JSON spelling fits the raw body
  // that b now calls for.
  EXPECT_EQ(reused.body, R"({"p":"body-secret","b":2})");  // a failure without a reply clears nothing
  EXPECT_EQ(engine::net::FindHeader(reused.headers, "Authorization"), LoopbackServer::HashSecret("Bearer next-token"));

  ExpectNoSecretIn(log);
  for (const ReceivedRequest& received : server.requests())
    for (const engine::net::HttpHeader& header : received.headers) {
      // The server's records are searched too, under any header name, so a failed check does not
      // print the token.
      EXPECT_EQ(header.value.find(TOKEN), std::string::npos) << header.name;
      if (header.name == "Authorization") {
        EXPECT_EQ(header.value.rfind("sha256:", 0), 0u);
      }
    }
}

TEST_F(KivoApiRequestTest, GivesUpOnAnEmptyBaseUrlWithinTheLimit) {
  engine::LogCapture log;
  // Without a NetworkManager holding a URL list the base URL stays empty, and RunExchange keeps
  // waiting until the limit.
  KivoApiRequest withoutList;  // no URL list loaded
  EXPECT_EQ(withoutList.Url(), "");
  float start = engine::Time::time();
  // A larger frame budget than the default, because this call runs for the whole time limit.
  Json reply = Await(withoutList.SetToken(TOKEN).AddField("p", "body-secret").GetAsync("/x"), 1200);
  EXPECT_TRUE(IsFailureObject(reply));
  EXPECT_LE(engine::Time::time() - start, KivoApiRequest::TIMEOUT_SECONDS + 0.05);
  EXPECT_TRUE(log.Contains("no base URL"));
  EXPECT_TRUE(server.requests().empty());
  ExpectNoSecretIn(log);
}

TEST_F(KivoApiRequestTest, BuildsOneFrameAfterTheCallAtTheEarliest) {
  KivoApiRequest request = Builder();
  engine::Task<Json> call = request.GetAsync("/x");
  // RunExchange waits for the next frame before it builds anything, so nothing is pending right
  // after the call.
  EXPECT_EQ(engine::net::HttpClient::PendingCount(), 0u);
  engine::Loop::Tick(1.0 / 60);
  // One frame is enough because both the base URL and the bot-control value are already there.
  EXPECT_EQ(engine::net::HttpClient::PendingCount(), 1u);
  // Finishes the exchange while the builder still exists.
  Await(call);
}

}  // namespace
}  // namespace KIVO
