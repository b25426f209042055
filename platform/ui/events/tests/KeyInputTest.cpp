// Key releases: injected, seen by GetKeyUp for exactly one frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/testing/JournalTest.h"
#include "platform/ui/events/Input.h"

namespace engine::testing {
namespace {

// Notes in each Update whether the back key was released; in its second frame it injects one.
class BackKeyProbe : public Behaviour {
 public:
  void Update() override {
    Journal().push_back(Input::GetKeyUp(KeyCode::ESCAPE) ? "up" : "-");
    if (Journal().size() == 2) Input::InjectKeyUp(KeyCode::ESCAPE);  // during a frame: the next one
  }
};

class KeyInputTest : public JournalTest {};

TEST_F(KeyInputTest, InjectedKeyUpShowsForExactlyTheNextFrame) {
  GameObject::Create("Probe")->AddComponent<BackKeyProbe>();
  Input::InjectKeyUp(KeyCode::ESCAPE);
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::ESCAPE));
  Loop::RunFrames(4);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"up", "-", "up", "-"}));
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::RETURN));
}

}  // namespace
}  // namespace engine::testing
