// The engine's HTTP client. One worker thread drives every exchange; completions are posted to the
// main thread and run inside Loop::Tick on a later frame, never synchronously.
// TLS peers are verified; plain http is allowed only to the loopback host. Redirects are followed
// by the rules of RequestRules.h; a header that could split the request is refused before sending.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/tasks/Task.h"
#include "platform/net/Http.h"

namespace engine::net {

using RequestId = uint64_t;

class HttpClient {
 public:
  using Completion = std::function<void(HttpResponse)>;

  // Starts the exchange at once. onDone runs on the main thread on a later frame, exactly once,
  // unless Loop::Reset drops it first.
  static RequestId Start(HttpRequest request, Completion onDone);
  // The awaitable form: the task succeeds with the response in every final state (an error is a
  // result, not a fault). id, when given, receives the request's id for Abort.
  static Task<HttpResponse> Send(HttpRequest request, RequestId* id = nullptr);
  // Ends the exchange: its completion arrives next frame with ABORTED. Unknown or finished ids do nothing.
  static void Abort(RequestId id);
  // Exchanges whose completion has not run yet.
  static size_t PendingCount();

  // The bounds of every exchange that does not set its own; Loop::Reset restores the built-in ones.
  static void SetDefaultLimits(const HttpLimits& limits);
  static HttpLimits DefaultLimits();

  // For frame-budget loops in tests: the number of replies the worker has handed to the main
  // thread so far, and a wait of at most maxMs real time until it exceeds `seen`.
  static uint64_t WorkerDeliveries();
  static bool WaitForWorker(uint64_t seen, int maxMs);
};

}  // namespace engine::net
