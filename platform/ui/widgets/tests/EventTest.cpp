// Event lists: ids, removal, template listeners and listeners that change the list while raised.
#include "platform/ui/events/Event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log/Log.h"

namespace engine {
namespace {

// The template listener runs first although it was added second, and RemoveAllListeners drops only
// the one added by code.
TEST(Event, RemoveAllListenersKeepsTemplateListeners) {
  Event<int> event;
  std::vector<std::string> calls;
  event.AddListener([&](int v) { calls.push_back("code " + std::to_string(v)); });
  event.AddPersistentListener([&](int v) { calls.push_back("template " + std::to_string(v)); });
  event.Invoke(1);
  event.RemoveAllListeners();
  event.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"template 1", "code 1", "template 2"}));
  EXPECT_EQ(event.listenerCount(), 1);
}

TEST(Event, RemovedDuringInvokeDoesNotRunAndThrowersDoNotStopOthers) {
  Log::SetConsoleEnabled(false);
  LogCapture capture;
  Event<> event;
  std::vector<std::string> calls;
  // Captured by reference, so the first listener sees the id assigned further down, not this 0.
  ListenerId second = 0;
  event.AddListener([&] {
    calls.push_back("first");
    event.RemoveListener(second);
    // Added in the middle of an Invoke, so it waits for a later one: "late" is not among the
    // expected calls.
    event.AddListener([&] { calls.push_back("late"); });
  });
  second = event.AddListener([&] { calls.push_back("second"); });
  // "last" in the expected calls shows that the exception ends only this listener.
  event.AddListener([] { throw std::runtime_error("boom"); });
  event.AddListener([&] { calls.push_back("last"); });
  event.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"}));
}

}  // namespace
}  // namespace engine
