/*
 * Runs the HTTP client against servers on the loopback interface and checks what arrives there and
 * what comes back. Most tests register routes on the fixture's server, send through Exchange,
 * which ticks the loop until the completion has run, and then compare the response with the
 * server's request log. Where that server hides a detail, a plain listening socket takes its
 * place, read by the test itself or answered from a helper thread. The loop is reset around each
 * test, so pending completions and changed limits do not leak into the next one.
 */
#include "platform/net/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Combinators.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/WorkerWait.h"

namespace engine::net {
namespace {

using testing::LoopbackServer;
using testing::ReceivedRequest;
using testing::Reply;

// Gives each test a fresh server with an echo route per method. The reset in SetUp comes before
// the server starts, and the one in TearDown drops exchanges a test left open, whose callbacks may
// refer to its locals.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Loop::Reset();
    Log::SetConsoleEnabled(false);
    ASSERT_TRUE(server.Start());
    server.Route("GET", "/echo.*", Echo);
    server.Route("POST", "/echo.*", Echo);
    server.Route("PUT", "/echo.*", Echo);
    server.Route("DELETE", "/echo.*", Echo);
    server.Route("PATCH", "/echo.*", Echo);
  }
  void TearDown() override { Loop::Reset(); }

  // The reply names the method and repeats the body, such as "PUT:abc", so one string shows both
  // what the server was asked and what it was given.
  static Reply Echo(const ReceivedRequest& r) { return {200, r.method + ":" + r.body, "text/plain", {}}; }

  // Sends and ticks until the completion ran; fails the test if the frame budget runs out.
  HttpResponse Exchange(HttpRequest request, int maxFrames = 300) {
    std::optional<HttpResponse> got;
    HttpClient::Start(std::move(request), [&](HttpResponse r) { got = std::move(r); });
    EXPECT_TRUE(testing::RunUntilDelivered([&] { return got.has_value(); }, maxFrames)) << "no reply in budget";
    // Without a reply a default response is returned, so the caller's own checks still run after
    // the failure recorded above.
    return got.value_or(HttpResponse{});
  }

  std::string Url(const std::string& path) const { return server.baseUrl() + path; }

  LoopbackServer server;
};

// A plain socket listening on 127.0.0.1 at a free port, for what the server library cannot show or
// do: the bytes on the wire, a reply without a length, a connection never accepted.
struct RawListener {
  // Stays -1 when no socket could be opened, which the destructor checks before closing.
  int fd = -1;
  // Set only when every step of the constructor succeeded, so tests check for 0 before they use
  // the listener.
  int port = 0;

  explicit RawListener(int backlog = 1) {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    // The address is bound with port 0, which lets the system pick a free port; getsockname then
    // reads the chosen one back into addr.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, backlog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
      return;
    port = ntohs(addr.sin_port);
  }
  ~RawListener() {
    if (fd >= 0) ::close(fd);
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
};

struct MethodCase {
  HttpMethod method;
  const char* name;
};

TEST_F(HttpClientTest, EveryMethodCarriesItsBodyAndHeadersInOrder) {
  for (MethodCase c : {MethodCase{HttpMethod::GET, "GET"}, {HttpMethod::POST, "POST"}, {HttpMethod::PUT, "PUT"},
                       {HttpMethod::DELETE, "DELETE"}, {HttpMethod::PATCH, "PATCH"}}) {
    SCOPED_TRACE(c.name);
    // The log grows over the whole loop, so each round checks that it added exactly one request to
    // what was there.
    size_t before = server.requests().size();
    HttpRequest req{c.method, Url("/echo/x?k=v&n=2"),
                    {{"X-Order", "1"}, {"X-Order", "2"}, {"X-Order", "3"}, {"bot-control", "abc"}},
                    Raw(R"({"a":1})", "application/json")};
    HttpResponse r = Exchange(req);
    ASSERT_EQ(r.result, HttpResult::FINISHED) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.reason, "OK");
    // Held in a local because `got` refers to an element of it.
    auto log = server.requests();
    ASSERT_EQ(log.size(), before + 1);
    const ReceivedRequest& got = log.back();
    EXPECT_EQ(got.method, c.name);
    EXPECT_EQ(got.path, "/echo/x");
    EXPECT_EQ(got.query, "k=v&n=2");
    // The server library groups headers by name; repeated names keep the order they were sent in.
    std::vector<std::string> order;
    for (const auto& h : got.headers)
      if (h.name == "X-Order") order.push_back(h.value);
    EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(FindHeader(got.headers, "Content-Type"), "application/json");
    if (c.method == HttpMethod::GET) {
      // The server library drops GET bodies; the length header shows the body went out.
      EXPECT_EQ(FindHeader(got.headers, "Content-Length"), "7");
    } else {
      EXPECT_EQ(got.body, R"({"a":1})");
      EXPECT_EQ(r.text, std::string(c.name) + R"(:{"a":1})");
    }
  }
}

// The server library groups headers by name, so the order on the wire is read from a plain socket.
TEST_F(HttpClientTest, HeadersGoOnTheWireInListOrderWithTheFormTypeInPlace) {
  RawListener raw;
  ASSERT_NE(raw.port, 0);
  int listener = raw.fd;
  std::string url = raw.Url("/wire");

  std::optional<HttpResponse> got;
  // The worker begins without a tick, so the main thread can stop ticking and play the server
  // here; the callback cannot run until the loop ticks again further down.
  HttpClient::Start({HttpMethod::POST, url,
                     {{"X-B", "1"}, {"Content-Type", "application/json"}, {"X-A", "2"}, {"X-B", "3"}},
                     Form{{{"k", "v"}}, {}}},
                    [&](HttpResponse r) { got = std::move(r); });
  // The worker connects on its own thread; these real-time bounds only matter when it never does.
  pollfd ready{listener, POLLIN, 0};
  ASSERT_EQ(::poll(&ready, 1, 10000), 1) << "the client never connected";
  int connection = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(connection, 0);
  std::string wire;
  // The request is whole once the blank line (4 bytes) and the three body bytes have come;
  // checking the head alone could stop before the body.
  auto complete = [&] {
    size_t end = wire.find("\r\n\r\n");
    return end != std::string::npos && wire.size() >= end + 4 + 3;  // the body "k=v"
  };
  char buffer[4096];
  // TCP may deliver the head and the body in separate pieces, so reading goes on until both are
  // there.
  while (!complete()) {
    pollfd in{connection, POLLIN, 0};
    ASSERT_EQ(::poll(&in, 1, 10000), 1) << "the request stopped short: " << wire;
    ssize_t n = ::read(connection, buffer, sizeof buffer);
    ASSERT_GT(n, 0) << wire;
    wire.append(buffer, static_cast<size_t>(n));
  }
  std::string reply = "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  ASSERT_EQ(::write(connection, reply.data(), reply.size()), static_cast<ssize_t>(reply.size()));
  ::close(connection);
  // The reply has been written by now, but the completion still needs a tick to run.
  ASSERT_TRUE(testing::RunUntilDelivered([&] { return got.has_value(); }, 300));
  EXPECT_EQ(got->status, 204);

  std::vector<std::string> lines;
  std::istringstream head(wire.substr(0, wire.find("\r\n\r\n")));
  for (std::string line; std::getline(head, line);) {
    // getline splits at LF and leaves the CR of each line ending behind.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("X-") || line.starts_with("Content-Type")) lines.push_back(line);
  }
  // The form's type replaces the caller's application/json in its old place, second in the list,
  // and the two X-B headers are neither merged nor moved together.
  EXPECT_EQ(lines, (std::vector<std::string>{"X-B: 1", "Content-Type: application/x-www-form-urlencoded", "X-A: 2",
                                             "X-B: 3"}));
  EXPECT_TRUE(wire.starts_with("POST /wire HTTP/1.1\r\n")) << wire;
  EXPECT_TRUE(wire.ends_with("\r\n\r\nk=v")) << wire;
}

TEST_F(HttpClientTest, FormsAreUrlEncodedUnlessAFileOrALongValueMakesThemMultipart) {
  // The length is given because the data contains NUL bytes: 8 bytes of signature, 2 NULs and 6
  // letters make 16, where the bare literal would end at the first NUL.
  std::string png("\x89PNG\r\n\x1a\n\0\0binary", 16);
  struct Case {
    const char* name;
    Form form;
    bool multipart;
  } cases[] = {
      {"short fields", Form{{{"name", "a b&c"}, {"empty", ""}}, {}}, false},
      {"300-character value", Form{{{"long", std::string(300, 'x')}, {"n", "1"}}, {}}, true},
      {"png part", Form{{{"id", "7"}}, {{"image", "photo.png", png, "image/png"}}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The caller's Content-Type is wrong for a form on purpose: the client has to replace it,
    // since a multipart body cannot be read without the boundary named in its type.
    HttpRequest req{HttpMethod::POST, Url("/echo"), {{"Content-Type", "application/json"}, {"X-After", "1"}}, c.form};
    HttpResponse r = Exchange(req);
    ASSERT_EQ(r.result, HttpResult::FINISHED) << r.error;
    ReceivedRequest got = server.requests().back();
    std::string type = FindHeader(got.headers, "Content-Type");
    if (!c.multipart) {
      EXPECT_EQ(type, "application/x-www-form-urlencoded");
      // The space turns into "+", the "&" into %26 so that it does not end the field, and an empty
      // value keeps its key and "=".
      EXPECT_EQ(got.body, "name=a+b%26c&empty=");
      continue;
    }
    EXPECT_TRUE(type.starts_with("multipart/form-data; boundary=")) << type;
    // Two fields and no file in one case, one field and one file in the other: both expect two
    // parts.
    size_t expectedParts = c.form.fields.size() + c.form.files.size();
    ASSERT_EQ(got.parts.size(), expectedParts);
    for (const auto& [name, value] : c.form.fields) {
      // Parts are looked up by name, so their order is not checked.
      auto it = std::find_if(got.parts.begin(), got.parts.end(), [&](auto& p) { return p.name == name; });
      ASSERT_NE(it, got.parts.end()) << name;
      EXPECT_EQ(it->content, value);
    }
    for (const auto& file : c.form.files) {
      auto it = std::find_if(got.parts.begin(), got.parts.end(), [&](auto& p) { return p.name == file.field; });
      ASSERT_NE(it, got.parts.end());
      EXPECT_EQ(it->fileName, file.fileName);
      EXPECT_EQ(it->contentType, "image/png");
      // Compared with all 16 bytes, so a part cut off at a NUL would fail here.
      EXPECT_EQ(it->content, png);
    }
  }
}

// A 401 is still an answer: the result says that the exchange ran to its end, and the caller has
// to read the status to learn that the server said no.
TEST_F(HttpClientTest, ErrorStatusIsAFinishedExchangeWithReasonAndBody) {
  server.Route("GET", "/user/users", [](const ReceivedRequest&) {
    return Reply{401, R"({"success":false,"code":401011})", "application/json", {}};
  });
  HttpResponse r = Exchange({HttpMethod::GET, Url("/user/users"), {{"Authorization", "Bearer abc"}}, {}});
  EXPECT_EQ(r.result, HttpResult::FINISHED);
  EXPECT_EQ(r.status, 401);
  EXPECT_EQ(r.reason, "Unauthorized");
  EXPECT_EQ(r.text, R"({"success":false,"code":401011})");
  // Asked for in lower case, since HTTP header names do not depend on case.
  EXPECT_EQ(FindHeader(r.headers, "content-type"), "application/json");
}

TEST_F(HttpClientTest, RequestLogShowsAuthorizationOnlyHashed) {
  Exchange({HttpMethod::GET, Url("/echo"), {{"Authorization", "Bearer secret-token-1"}}, {}});
  std::string logged = FindHeader(server.requests().back().headers, "Authorization");
  // The server's log keeps a hash instead of the credential, so tests compare hashes wherever they
  // check which token was sent.
  EXPECT_EQ(logged, LoopbackServer::HashSecret("Bearer secret-token-1"));
  EXPECT_EQ(logged.find("secret-token-1"), std::string::npos);
  EXPECT_EQ(Log::Redact("header Bearer secret-token-1"), "header ***");
  // A bare token has nothing around it that marks it as secret, so this holds only because the
  // exchange above came first and made the value known to the log.
  EXPECT_EQ(Log::Redact("stored secret-token-1"), "stored ***") << "the token alone is masked too";

  Exchange({HttpMethod::GET, Url("/echo?access_token=long-access-token-1&n=1"), {}, {}});
  // Only the parameter's value is masked; its name and the parameter after it stay readable.
  EXPECT_EQ(Log::Redact("GET /echo?access_token=long-access-token-1&n=1"), "GET /echo?access_token=***&n=1");
  Exchange({HttpMethod::GET, Url("/echo?token=t"), {}, {}});
  // If "t" had been taken as a secret, every t in this sentence would be masked.
  EXPECT_EQ(Log::Redact("the text stays"), "the text stays") << "a one-letter value is no credential";
}

// Walks through the ways an exchange can fail, and shows that time limits end in timeout results
// of their own while the other failures share ERROR and differ in their message.
TEST_F(HttpClientTest, FailuresEndInTheirOwnStates) {
  // A port bound but not listening refuses connections, and stays ours while the test runs.
  int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t length = sizeof addr;
  ASSERT_EQ(::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &length), 0);
  std::string refusedUrl = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x";
  HttpResponse refused = Exchange({HttpMethod::GET, refusedUrl, {}, {}});
  ::close(sock);
  EXPECT_EQ(refused.result, HttpResult::ERROR);
  EXPECT_FALSE(refused.error.empty());

  server.Route("GET", "/slow", [](const ReceivedRequest&) { return Reply{200, "late", "text/plain", {}}; });
  server.Delay("GET", "/slow", 3000);
  // The fifth member of the request is its time limit in seconds: 1 s runs out well before the
  // 3000 ms delay of the route.
  HttpResponse slow = Exchange({HttpMethod::GET, Url("/slow"), {}, {}, 1}, 200);
  EXPECT_EQ(slow.result, HttpResult::PROCESSING_TIMEOUT);
  // 0.0004 s is 0.4 ms. Cut to whole milliseconds it would be 0, which libcurl takes as no limit
  // at all. Which timeout is reported depends on whether the connection was made in that time, so
  // both are accepted.
  HttpResult tiny = Exchange({HttpMethod::GET, Url("/slow"), {}, {}, 0.0004}, 200).result;
  EXPECT_TRUE(tiny == HttpResult::CONNECTION_TIMEOUT || tiny == HttpResult::PROCESSING_TIMEOUT)
      << "a limit under a millisecond is still a limit, got " << ToString(tiny);

  server.Route("GET", "/drop", [](const ReceivedRequest&) { return Reply{}; });
  server.DropConnection("GET", "/drop");
  // The server closes the connection without answering, which has to be an error and not an empty
  // reply.
  EXPECT_EQ(Exchange({HttpMethod::GET, Url("/drop"), {}, {}}).result, HttpResult::ERROR);

  // Refused by the URL rules before anything is sent, so the test needs no outside network.
  HttpResponse plain = Exchange({HttpMethod::GET, "http://example.com/x", {}, {}});
  EXPECT_EQ(plain.result, HttpResult::ERROR);
  EXPECT_NE(plain.error.find("Plain http is refused"), std::string::npos);
  EXPECT_EQ(Exchange({HttpMethod::GET, "not a url", {}, {}}).result, HttpResult::ERROR);
  // A limit that is not a number means none.
  EXPECT_EQ(Exchange({HttpMethod::GET, Url("/echo"), {}, {}, std::nan("")}).result, HttpResult::FINISHED);
}

TEST_F(HttpClientTest, AbortEndsAHeldExchangeAsAbortedAndTheLateReplyIsDropped) {
  server.Route("GET", "/held", [](const ReceivedRequest&) { return Reply{200, "late", "text/plain", {}}; });
  server.Hold("GET", "/held");
  // Counted rather than flagged, so that a second completion brought by the late reply would show
  // as 2.
  int calls = 0;
  std::optional<HttpResponse> got;
  RequestId id = HttpClient::Start({HttpMethod::GET, Url("/held"), {}, {}}, [&](HttpResponse r) {
    ++calls;
    got = std::move(r);
  });
  // No tick has run since Start, so the completion cannot have been delivered before the abort.
  HttpClient::Abort(id);
  EXPECT_FALSE(got.has_value()) << "completion must never be synchronous";
  Loop::Tick(0.02);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->result, HttpResult::ABORTED);
  // Released only after the abort was delivered; the frames that follow give the late reply a
  // chance to arrive and be ignored.
  server.Release("GET", "/held");
  Loop::RunFrames(5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(HttpClient::PendingCount(), 0u);
}

TEST_F(HttpClientTest, CompletionsRunOnTheMainThreadInsideATick) {
  // Doubles as the sign that the completion ran: it is empty until the callback stores its thread.
  std::optional<std::thread::id> thread;
  bool insideTick = false;
  HttpClient::Start({HttpMethod::GET, Url("/echo"), {}, {}}, [&](HttpResponse) {
    thread = std::this_thread::get_id();
    insideTick = Loop::IsTicking();
  });
  ASSERT_TRUE(testing::RunUntilDelivered([&] { return thread.has_value(); }, 300));
  EXPECT_EQ(*thread, std::this_thread::get_id());
  EXPECT_TRUE(insideTick);
}

// Time on the virtual clock passes only in ticks: a frame first waits for a reply still owed, so a
// server slowed by a busy machine lands its reply on the same frame as a quick one.
TEST_F(HttpClientTest, AReplyStillOwedLandsOnTheNextFrameHoweverSlowTheServer) {
  server.Route("GET", "/slow", [](const ReceivedRequest&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // the server's side, in real time
    return Reply{200, "done", "text/plain", {}};
  });
  std::optional<HttpResponse> got;
  HttpClient::Start({HttpMethod::GET, Url("/slow"), {}, {}}, [&](HttpResponse r) { got = std::move(r); });
  // A single tick of about 17 ms of virtual time has to be enough, although the server takes 150
  // ms of real time.
  Loop::Tick(1.0 / 60);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->body, "done");
}

TEST_F(HttpClientTest, ResetDropsCompletionsStillOut) {
  server.Route("GET", "/held", [](const ReceivedRequest&) { return Reply{}; });
  server.Hold("GET", "/held");
  bool called = false;
  HttpClient::Start({HttpMethod::GET, Url("/held"), {}, {}}, [&](HttpResponse) { called = true; });
  // The exchange is still held here, so its completion is certainly outstanding when the reset
  // drops it; releasing it afterwards shows that the reply does not bring the completion back.
  Loop::Reset();
  server.Release("GET", "/held");
  Loop::RunFrames(5);
  EXPECT_FALSE(called);
  EXPECT_EQ(HttpClient::PendingCount(), 0u);
}

// The REST builder races the exchange against 10 s of frame time; the exchange is not cancelled.
struct RaceOutcome {
  bool timedOut = false;
  bool lateReplySeen = false;
  bool ownerAliveAtLateReply = true;
};

// Awaits the same exchange twice: first under a frame-clock limit, then without one. The timeout
// ends only the first wait, so the second still receives the reply. `out` is a reference, so the
// caller has to keep it alive until the task completes.
Task<> RaceHeldExchange(Task<HttpResponse> exchange, Ref<GameObject> owner, RaceOutcome& out) {
  try {
    co_await Timeout(exchange, 10000);
  } catch (const TimeoutError&) {
    out.timedOut = true;
  }
  // Stands after the handler and not in it: C++ does not allow co_await inside a catch block, and
  // both outcomes of the race go on from here.
  HttpResponse late = co_await exchange;
  out.lateReplySeen = late.result == HttpResult::FINISHED;
  // The Ref turns false once its object is destroyed, so code that resumes after a long wait has
  // to test it before touching the owner.
  out.ownerAliveAtLateReply = static_cast<bool>(owner);
  if (owner) owner->name = "touched";
}

TEST_F(HttpClientTest, FrameClockTimeoutWinsAgainstAHeldReplyAndTheLateReplySkipsADestroyedOwner) {
  server.Route("GET", "/user/users", [](const ReceivedRequest&) { return Reply{200, R"({"success":true})", "application/json", {}}; });
  server.Hold("GET", "/user/users");
  GameObject* owner = GameObject::Create("Owner");
  RaceOutcome out;
  Task<> race = RaceHeldExchange(
      HttpClient::Send({HttpMethod::GET, Url("/user/users"), {{"Authorization", "Bearer held-token"}}, {}}), owner, out);
  // 499 frames of 0.02 s make 9.98 s, just short of the 10000 ms limit; the next tick reaches 10
  // s.
  Loop::RunFrames(499, 0.02);
  EXPECT_FALSE(out.timedOut);
  Loop::Tick(0.02);
  EXPECT_TRUE(out.timedOut) << "10 s of frame time is 500 frames of 20 ms";

  Object::Destroy(owner);
  // A frame passes between the destruction and the release, so the owner is gone before the late
  // reply can resume the task.
  Loop::Tick(0.02);
  server.Release("GET", "/user/users");
  ASSERT_TRUE(testing::RunUntilDelivered([&] { return race.IsCompleted(); }, 300));
  EXPECT_TRUE(out.lateReplySeen);
  EXPECT_FALSE(out.ownerAliveAtLateReply);
  // The token still has to go out unchanged, so the hash in the server's log is compared here too.
  EXPECT_EQ(FindHeader(server.requests().back().headers, "Authorization"),
            LoopbackServer::HashSecret("Bearer held-token"));
}

TEST_F(HttpClientTest, AnExchangeStartedRightAfterAResetStillCompletes) {
  // A reset drops what was out; it must not take the exchanges that start after it.
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    Loop::Reset();
    std::optional<HttpResponse> got;
    HttpClient::Start({HttpMethod::GET, Url("/echo"), {}, {}}, [&](HttpResponse r) { got = std::move(r); });
    ASSERT_TRUE(testing::RunUntilDelivered([&] { return got.has_value(); }, 300));
    EXPECT_EQ(got->result, HttpResult::FINISHED);
  }
}

// Answers one connection of the listener with reply (read after the request's head), then closes it.
std::thread ServeOnce(const RawListener& listener, std::string reply) {
  return std::thread([fd = listener.fd, reply = std::move(reply)] {
    pollfd ready{fd, POLLIN, 0};
    // The bounded waits let the thread end even if no client connects, so the caller's join does
    // not hang.
    if (::poll(&ready, 1, 10000) != 1) return;
    int connection = ::accept(fd, nullptr, nullptr);
    if (connection < 0) return;
    std::string head;
    char buffer[4096];
    // The head is read before the reply goes out: closing a socket with unread data can reset the
    // connection, and the client could then lose the reply.
    while (head.find("\r\n\r\n") == std::string::npos) {
      pollfd in{connection, POLLIN, 0};
      if (::poll(&in, 1, 10000) != 1) break;
      ssize_t n = ::read(connection, buffer, sizeof buffer);
      if (n <= 0) break;
      head.append(buffer, static_cast<size_t>(n));
    }
    [[maybe_unused]] ssize_t written = ::write(connection, reply.data(), reply.size());
    ::close(connection);
  });
}

struct HeaderCase {
  const char* name;
  HttpRequest request;
  // A piece of the expected message, not the whole of it.
  const char* error;
};

TEST_F(HttpClientTest, HeadersThatCouldSplitTheRequestAreRefusedAndNothingIsSent) {
  const std::string url = Url("/echo");
  // One row for each way a header can break the request: line breaks and NUL in values, names that
  // are not tokens, and the content types that travel with a raw body or a form part. The NUL row
  // builds its string with a length, because the literal alone would end after "a". The row with
  // CR LF in the name expects them spelled out as \x0D\x0A.
  const HeaderCase cases[] = {
      {"CR LF in a value", {HttpMethod::GET, url, {{"X-Note", "a\r\nX-Injected: evil"}}, {}}, "value holds CR, LF or NUL"},
      {"LF alone", {HttpMethod::GET, url, {{"Authorization", "Bearer t\nX-Injected: evil"}}, {}}, "holds CR, LF or NUL"},
      {"NUL", {HttpMethod::GET, url, {{"X-Note", std::string("a\0b", 3)}}, {}}, "holds CR, LF or NUL"},
      {"CR LF in a name", {HttpMethod::GET, url, {{"X-A\r\nX-Injected", "1"}}, {}}, "\"X-A\\x0D\\x0AX-Injected\""},
      {"space in a name", {HttpMethod::GET, url, {{"X Note", "1"}}, {}}, "must be a token"},
      {"colon in a name", {HttpMethod::GET, url, {{"X-Note:", "1"}}, {}}, "must be a token"},
      {"empty name", {HttpMethod::GET, url, {{"", "1"}}, {}}, "must be a token"},
      {"body content type", {HttpMethod::POST, url, {}, Raw("{}", "application/json\r\nX-Injected: evil")}, "Content-Type"},
      {"form part type", {HttpMethod::POST, url, {}, Form{{}, {{"f", "a.png", "x", "image/png\r\nX-Injected: 1"}}}},
       "Content-Type"},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    HttpResponse r = Exchange(c.request);
    EXPECT_EQ(r.result, HttpResult::ERROR);
    EXPECT_NE(r.error.find("refused"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    // "evil" occurs only in values and content types, never in a name, so finding it would mean
    // that the message quoted a value.
    EXPECT_EQ(r.error.find("evil"), std::string::npos) << "a value is never shown: it may be a credential";
  }
  // Checked once after the loop: the log has to be empty after all the rows together.
  EXPECT_TRUE(server.requests().empty()) << "a refused request sends nothing";

  // Every token character is a valid name, and a value may hold any other byte.
  HttpResponse fine = Exchange({HttpMethod::GET, url, {{"X-!#$%&'*+.^_`|~09az", "tab\there \xC3\xA9"}}, {}});
  ASSERT_EQ(fine.result, HttpResult::FINISHED) << fine.error;
  // The tab and the two bytes of the accented letter have to arrive unchanged.
  EXPECT_EQ(FindHeader(server.requests().back().headers, "X-!#$%&'*+.^_`|~09az"), "tab\there \xC3\xA9");
}

TEST_F(HttpClientTest, AHeldReplyEndsAtTheStallLimit) {
  server.Route("GET", "/held", [](const ReceivedRequest&) { return Reply{200, "late", "text/plain", {}}; });
  server.Hold("GET", "/held");
  HttpRequest request{HttpMethod::GET, Url("/held"), {}, {}};
  // The held route sends no bytes at all, so this limit ends the exchange although the request
  // sets no total time.
  request.stallSeconds = 1;  // the smallest the library's check takes
  HttpResponse r = Exchange(request);
  EXPECT_EQ(r.result, HttpResult::PROCESSING_TIMEOUT);
  EXPECT_EQ(r.error, "No data for 1 s: the exchange stalled");
  server.Release("GET", "/held");

  // The whole-exchange limit keeps its own message when it comes first.
  server.Hold("GET", "/held");
  // The stall limit of 1 s is still set on this request; 0.2 s comes first, and the message must
  // not blame a stall.
  request.timeoutSeconds = 0.2;
  r = Exchange(request);
  EXPECT_EQ(r.result, HttpResult::PROCESSING_TIMEOUT);
  EXPECT_EQ(r.error.find("stalled"), std::string::npos) << r.error;
}

// Fills the queue of a listener that never accepts, so the client's own attempt stays unanswered
// and only the connect limit can end it.
TEST_F(HttpClientTest, AConnectionNeverAcceptedEndsAtTheConnectTimeOut) {
  // A listener whose backlog is full drops further connection attempts unanswered.
  RawListener listener(0);
  ASSERT_NE(listener.port, 0);
  std::vector<int> fillers;
  // Several attempts, because a backlog of 0 can still let a connection into the queue.
  for (int i = 0; i < 4; ++i) {
    // Non-blocking, so that an attempt the full queue leaves unanswered does not hang the test in
    // connect.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(listener.port));
    ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // Kept open until the exchange is over, since they are what fills the queue.
    fillers.push_back(fd);
  }
  // Starts from the current defaults, so only the connect limit changes.
  HttpLimits limits = HttpClient::DefaultLimits();
  limits.connectTimeoutSeconds = 0.3;
  HttpClient::SetDefaultLimits(limits);
  HttpResponse r = Exchange({HttpMethod::GET, listener.Url("/x"), {}, {}});
  for (int fd : fillers) ::close(fd);
  EXPECT_EQ(r.result, HttpResult::CONNECTION_TIMEOUT) << r.error;

  Loop::Reset();
  // Compared with a freshly built HttpLimits, so the test does not depend on the built-in number.
  EXPECT_EQ(HttpClient::DefaultLimits().connectTimeoutSeconds, HttpLimits{}.connectTimeoutSeconds)
      << "a reset restores the built-in bounds";
}

TEST_F(HttpClientTest, ABodyOverTheCapFailsWhetherOrNotItsLengthIsDeclared) {
  server.Route("GET", "/big", [](const ReceivedRequest&) { return Reply{200, std::string(2000, 'b'), "text/plain", {}}; });
  HttpLimits limits = HttpClient::DefaultLimits();
  limits.maxReplyBytes = 1000;
  HttpClient::SetDefaultLimits(limits);

  HttpResponse declared = Exchange({HttpMethod::GET, Url("/big"), {}, {}});
  EXPECT_EQ(declared.result, HttpResult::ERROR);
  // 2000 bytes against a cap of 1000.
  EXPECT_EQ(declared.error, "The reply is larger than the limit of 1000 bytes");
  // A reply over the cap gives no body rather than its first 1000 bytes.
  EXPECT_TRUE(declared.body.empty());

  RawListener raw;
  ASSERT_NE(raw.port, 0);
  // Without a Content-Length the body ends when the connection closes, so the client can find out
  // its size only by counting what arrives.
  std::thread reply = ServeOnce(raw, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(2000, 'r'));
  HttpResponse undeclared = Exchange({HttpMethod::GET, raw.Url("/stream"), {}, {}});
  // Joined before the listener leaves scope, because the thread uses its descriptor.
  reply.join();
  EXPECT_EQ(undeclared.result, HttpResult::ERROR);
  EXPECT_EQ(undeclared.error, "The reply is larger than the limit of 1000 bytes");

  // A request may set its own cap, above the default or below it.
  HttpRequest roomy{HttpMethod::GET, Url("/big"), {}, {}};
  // Exactly the size of the body: a reply that reaches the cap without passing it is accepted.
  roomy.maxReplyBytes = 2000;
  HttpResponse whole = Exchange(roomy);
  ASSERT_EQ(whole.result, HttpResult::FINISHED) << whole.error;
  EXPECT_EQ(whole.body.size(), 2000u);
  HttpRequest tight{HttpMethod::GET, Url("/echo"), {}, {}};
  tight.maxReplyBytes = 2;
  EXPECT_EQ(Exchange(tight).result, HttpResult::ERROR) << "\"GET:\" is four bytes";
}

TEST_F(HttpClientTest, RedirectsAreFollowedUpToTheBoundWithTheMethodTheStatusAsks) {
  // /hop/n redirects to /hop/n-1; /hop/0 answers.
  server.Route("GET", "/hop/[0-9]+", [](const ReceivedRequest& r) {
    // "/hop/" is five characters long, so "/hop/3" leaves "3".
    int n = std::stoi(r.path.substr(5));
    if (n == 0) return Reply{200, "landed", "text/plain", {}};
    // The Location has no host, so the client has to resolve it against the URL it just requested.
    return Reply{302, "", "text/plain", {{"Location", "/hop/" + std::to_string(n - 1)}}};
  });
  HttpResponse three = Exchange({HttpMethod::GET, Url("/hop/3"), {}, {}});
  ASSERT_EQ(three.result, HttpResult::FINISHED) << three.error;
  EXPECT_EQ(three.status, 200);
  EXPECT_EQ(three.text, "landed");
  // Hops 3, 2, 1 and 0 each reach the server: three redirects and the answer.
  EXPECT_EQ(server.requests().size(), 4u);
  EXPECT_EQ(Exchange({HttpMethod::GET, Url("/hop/10"), {}, {}}).text, "landed") << "ten redirects are followed";
  // Ten redirects are followed and the eleventh fails the exchange, so /hop/0 is never asked for.
  HttpResponse eleven = Exchange({HttpMethod::GET, Url("/hop/11"), {}, {}});
  EXPECT_EQ(eleven.result, HttpResult::ERROR);
  EXPECT_EQ(eleven.error, "Too many redirects (more than 10)");

  // One row per status and method, with the echo expected at the end: "GET:" means the method
  // changed and the body was dropped. PUT appears with both 302 and 303, because only 303 turns it
  // into GET.
  struct MethodAfterRedirect {
    int status;
    HttpMethod method;
    const char* reply;
  } rows[] = {
      {301, HttpMethod::POST, "GET:"}, {302, HttpMethod::POST, "GET:"}, {303, HttpMethod::POST, "GET:"},
      {307, HttpMethod::POST, "POST:{\"a\":1}"}, {308, HttpMethod::POST, "POST:{\"a\":1}"},
      {303, HttpMethod::PUT, "GET:"}, {302, HttpMethod::PUT, "PUT:{\"a\":1}"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.status) + " after " + ToString(row.method));
    // The handler refers to its row, so the table has to outlive the exchanges. Each row registers
    // its own path and method, because the first request still carries the original method.
    server.Route(ToString(row.method), "/moved/" + std::to_string(row.status), [&row, this](const ReceivedRequest&) {
      return Reply{row.status, "", "text/plain", {{"Location", Url("/echo")}}};
    });
    HttpResponse r =
        Exchange({row.method, Url("/moved/" + std::to_string(row.status)), {}, Raw("{\"a\":1}", "application/json")});
    ASSERT_EQ(r.result, HttpResult::FINISHED) << r.error;
    EXPECT_EQ(r.text, row.reply);
    std::string type = FindHeader(server.requests().back().headers, "Content-Type");
    // Both sides have to agree: the type is missing exactly when the row expects the bodiless GET.
    EXPECT_EQ(type.empty(), std::string(row.reply) == "GET:") << "the body's type goes with the body";
  }
}

TEST_F(HttpClientTest, ARedirectToPlainHttpOutsideLoopbackIsRefused) {
  server.Route("GET", "/away", [](const ReceivedRequest&) {
    return Reply{302, "", "text/plain", {{"Location", "http://example.com/file"}}};
  });
  HttpResponse r = Exchange({HttpMethod::GET, Url("/away"), {}, {}});
  EXPECT_EQ(r.result, HttpResult::ERROR);
  // The first URL is plain http on loopback, so the https-to-http rule does not apply; the general
  // URL check refuses the target, and its message follows the prefix.
  EXPECT_EQ(r.error, "Redirect refused: Plain http is refused for host example.com; use https");
  // The status of the reply that asked for the redirect stays readable, although the exchange
  // ended in an error.
  EXPECT_EQ(r.status, 302);
}

TEST_F(HttpClientTest, AuthorizationIsNotCarriedToAnotherHost) {
  // The same server under two names: 127.0.0.1 and localhost are different hosts to a client.
  std::string otherHost = "http://localhost:" + std::to_string(server.port());
  // A Location without a host stays on the same scheme, host and port.
  server.Route("GET", "/same", [](const ReceivedRequest&) { return Reply{302, "", "text/plain", {{"Location", "/echo"}}}; });
  server.Route("GET", "/other", [otherHost](const ReceivedRequest&) {
    return Reply{302, "", "text/plain", {{"Location", otherHost + "/echo"}}};
  });
  HttpHeaders headers{{"Authorization", "Bearer redirect-token-1"}, {"X-Keep", "1"}};

  ASSERT_EQ(Exchange({HttpMethod::GET, Url("/same"), headers, {}}).result, HttpResult::FINISHED);
  EXPECT_EQ(FindHeader(server.requests().back().headers, "Authorization"),
            LoopbackServer::HashSecret("Bearer redirect-token-1"))
      << "a redirect on the same host keeps it";

  HttpResponse r = Exchange({HttpMethod::GET, Url("/other"), headers, {}});
  ASSERT_EQ(r.result, HttpResult::FINISHED) << r.error;
  auto log = server.requests();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(FindHeader(log[log.size() - 2].headers, "Authorization"), LoopbackServer::HashSecret("Bearer redirect-token-1"));
  // Shows that the second hop really used the other name, so the missing credential below is due
  // to the change of host.
  EXPECT_EQ(FindHeader(log.back().headers, "Host"), "localhost:" + std::to_string(server.port()));
  EXPECT_EQ(FindHeader(log.back().headers, "Authorization"), "");
  EXPECT_EQ(FindHeader(log.back().headers, "X-Keep"), "1") << "other headers go on";
}

TEST_F(HttpClientTest, AUrlPasswordIsMaskedInTheLog) {
  std::string base = "127.0.0.1:" + std::to_string(server.port());
  // The password contains an "@", written as %40 because a plain one would end the user part of
  // the URL. It can therefore turn up in text in two spellings, and both have to be masked.
  ASSERT_EQ(Exchange({HttpMethod::GET, "http://ada:url-pass%40word-1@" + base + "/echo", {}, {}}).result,
            HttpResult::FINISHED);
  // User name and password are masked together, while the host and path stay readable.
  EXPECT_EQ(Log::Redact("GET http://ada:url-pass%40word-1@" + base + "/echo"), "GET http://***@" + base + "/echo");
  EXPECT_EQ(Log::Redact("typed url-pass@word-1"), "typed ***") << "the decoded password alone";
  EXPECT_EQ(Log::Redact("stored url-pass%40word-1"), "stored ***");

  ASSERT_EQ(Exchange({HttpMethod::GET, "http://bob:pw@" + base + "/echo", {}, {}}).result, HttpResult::FINISHED);
  EXPECT_EQ(Log::Redact("http://bob:pw@" + base + "/x"), "http://***@" + base + "/x") << "a short one in its URL";
  // The two-letter password is masked only where its place in a URL gives it away.
  EXPECT_EQ(Log::Redact("pw and bob"), "pw and bob") << "a short one alone would blot out ordinary text";
}

}  // namespace
}  // namespace engine::net
