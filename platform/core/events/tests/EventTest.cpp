/*
 * Checks how Event runs its listeners: in the order added, past one that throws, and with the list
 * changing while it is being raised.
 */
#include "platform/core/events/Event.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/log/Log.h"

namespace engine {
namespace {

TEST(Event, ListenersRunInOrderAndAThrowingOneIsLogged) {
  Log::SetConsoleEnabled(false);
  Event<int> changed;
  std::vector<std::string> seen;
  changed.AddListener([&](int v) { seen.push_back("a" + std::to_string(v)); });
  changed.AddListener([](int) { throw std::runtime_error("listener broke"); });
  auto c = changed.AddListener([&](int v) { seen.push_back("c" + std::to_string(v)); });
  // Must exist before Invoke, since a capture holds only lines written during its lifetime. It
  // still receives them with the console off.
  LogCapture log;
  changed.Invoke(3);
  EXPECT_EQ(seen, (std::vector<std::string>{"a3", "c3"}));
  EXPECT_TRUE(log.Contains("listener broke"));
  changed.RemoveListener(c);
  changed.Invoke(4);
  EXPECT_EQ(seen.back(), "a4");
  // The throwing listener stays subscribed; only the one removed by id is gone, so 3 - 1 = 2.
  EXPECT_EQ(changed.listenerCount(), 2);
}

TEST(Event, ChangesDuringInvokeApplyFromTheNextOne) {
  Event<> fired;
  int later = 0;
  // Declared ahead of the lambda, which captures it by reference and reads the id only when
  // invoked, after AddListener has returned it.
  Event<>::ListenerId self = 0;
  self = fired.AddListener([&] {
    fired.RemoveListener(self);
    fired.AddListener([&] { ++later; });
  });
  // The listener removes itself and adds another, which waits. The second Invoke therefore runs
  // only the added one, and later becomes 1.
  fired.Invoke();
  EXPECT_EQ(later, 0);
  fired.Invoke();
  EXPECT_EQ(later, 1);
}

}  // namespace
}  // namespace engine
