// DigitalPin and PwmPin: handlers, permissions and the level they record.
#include "board/core/Pins.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "board/core/BoardFailure.h"
#include "board/core/tests/ProbeModules.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Object.h"

namespace Simulation::testing {
namespace {

// Selects which pin class the test body creates, because one table covers both.
enum class Kind { DIGITAL, PWM };

// How a pin gets its permissions: from the template's flags, or from the Set… calls with or without a
// handler. Reads by a handler answer 7.
struct Setup {
  // On the flag route a handler is stored even when its permission is false; on the setter route a
  // handler without its permission is ignored, since the setter is never called.
  bool readAllowed = false, readHandler = false;
  bool writeAllowed = false, writeHandler = false;
  bool analogAllowed = false, analogHandler = false;
  bool viaSetters = false;
};

// One row of the table. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores.
struct Case {
  const char* name;
  Kind kind;
  Setup setup;
  // Steps are separated by spaces and run in order on one pin, so each step starts from the state
  // the earlier ones left.
  const char* script;    // w<v> digital write, r read, x Reset, a<v> analog write
  // An analog write that returns also adds a plain a, after any ah(v) from its handler.
  const char* expected;  // h(v) write handler, s0/s1 state, r=v read, ah(v) analog handler, ! failure
};

class PinTable : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { engine::Loop::Reset(); }
  void TearDown() override { engine::Loop::Reset(); }
};

// Sets up the digital side only, which both pin kinds share; the test body adds the analog part
// for a PwmPin. The write handler keeps a reference to out, so out must outlive every write to the
// pin.
template <class P>
void Configure(P& pin, const Setup& s, std::vector<std::string>& out) {
  // 7 can't be mistaken for a recorded level, which reads as 0 or 1, so r=7 proves that the
  // handler answered.
  auto onRead = [] { return 7; };
  auto onWrite = [&out](int v) { out.push_back("h(" + std::to_string(v) + ")"); };
  if (s.viaSetters) {
    // With no handler the setter gets an empty function, which must still grant the permission.
    // When the permission is false the setter isn't called and the pin keeps its default refusal.
    if (s.readAllowed) pin.SetDigitalRead(s.readHandler ? std::function<int()>(onRead) : nullptr);
    if (s.writeAllowed) pin.SetDigitalWrite(s.writeHandler ? std::function<void(int)>(onWrite) : nullptr);
  } else {
    pin.isDigitalReadAvailable = s.readAllowed;
    pin.isDigitalWriteAvailable = s.writeAllowed;
    if (s.readHandler) pin.OnDigitalRead = onRead;
    if (s.writeHandler) pin.OnDigitalWrite = onWrite;
  }
}

// Runs the steps and joins everything in out with single spaces. Handlers push into the same
// vector, so the order of tokens shows the order of events: w1 with a handler gives h(1) and then
// s1.
template <class P>
std::string RunScript(P& pin, const char* script, std::vector<std::string>& out) {
  std::istringstream in(script);
  std::string op;
  while (in >> op) {
    // The number is all that follows the letter, so w-1 gives -1; a bare letter such as r gives 0.
    const int value = op.size() > 1 ? std::stoi(op.substr(1)) : 0;
    try {
      switch (op[0]) {
        // The state is recorded only if the write returns; a refused write jumps to the catch and
        // leaves w! instead.
        case 'w': pin.DigitalWrite(value); out.push_back(pin.state() ? "s1" : "s0"); break;
        case 'r': out.push_back("r=" + std::to_string(pin.DigitalRead())); break;
        case 'x': pin.Reset(); out.push_back(pin.state() ? "s1" : "s0"); break;
        case 'a':
          // The call is compiled only for PwmPin. On a DigitalPin an a step would record its token
          // without calling anything.
          if constexpr (std::is_same_v<P, PwmPin>) pin.AnalogWrite(value);
          out.push_back("a");
          break;
      }
    } catch (const BoardFailure&) {
      // Only the letter is kept, so a refused w1 gives w! without its value. The loop goes on,
      // which lets one row check several refusals.
      out.push_back(std::string(1, op[0]) + "!");
    }
  }
  std::string joined;
  for (const auto& token : out) joined += (joined.empty() ? "" : " ") + token;
  return joined;
}

// Builds one pin for the row, runs its script and compares the whole transcript, so a missing,
// extra or reordered event fails the row.
TEST_P(PinTable, FollowsHandlersPermissionsAndStateRules) {
  const Case& c = GetParam();
  engine::GameObject* object = engine::GameObject::Create("Pin");
  std::vector<std::string> out;
  std::string seen;
  if (c.kind == Kind::DIGITAL) {
    auto* pin = object->AddComponent<DigitalPin>();
    Configure(*pin, c.setup, out);
    seen = RunScript(*pin, c.script, out);
  } else {
    auto* pin = object->AddComponent<PwmPin>();
    Configure(*pin, c.setup, out);
    // The analog flags are looked at only here, so they have no effect in a DIGITAL row.
    if (c.setup.analogAllowed) {
      auto onAnalog = [&out](int v) { out.push_back("ah(" + std::to_string(v) + ")"); };
      if (c.setup.viaSetters) {
        pin->SetAnalogWrite(c.setup.analogHandler ? std::function<void(int)>(onAnalog) : nullptr);
      } else {
        pin->isAnalogWriteAvailable = true;
        if (c.setup.analogHandler) pin->OnAnalogWrite = onAnalog;
      }
    }
    seen = RunScript(*pin, c.script, out);
  }
  EXPECT_EQ(seen, c.expected);
}

// Members left out stay false, so these two pins have no handlers and no analog permission.
constexpr Setup READ_WRITE{.readAllowed = true, .writeAllowed = true};
constexpr Setup READ_WRITE_HANDLERS{.readAllowed = true, .readHandler = true, .writeAllowed = true, .writeHandler = true};
constexpr Setup WRITE_HANDLER{.readAllowed = true, .writeAllowed = true, .writeHandler = true};

// The rows pin down where the two kinds differ. After w1 without a handler a DigitalPin reads 1
// but a PwmPin still reads 0, and Reset clears the level of a DigitalPin but not of a PwmPin. In
// both, only the value 1 sets the state: w2 reaches the handler as 2 and leaves s0.
INSTANTIATE_TEST_SUITE_P(
    Pins, PinTable,
    ::testing::Values(
        // DigitalPin
        Case{"DigitalWriteWithoutHandlerRecordsTheLevel", Kind::DIGITAL, READ_WRITE, "w1 r x r", "s1 r=1 s0 r=0"},
        Case{"DigitalWriteOfTwoReachesHandlerAndLeavesStateFalse", Kind::DIGITAL, WRITE_HANDLER, "w1 w2", "h(1) s1 h(2) s0"},
        Case{"DigitalWriteOfZeroAndMinusOne", Kind::DIGITAL, READ_WRITE, "w1 w0 w1 w-1", "s1 s0 s1 s0"},
        Case{"DigitalReadHandlerAnswersInsteadOfState", Kind::DIGITAL, READ_WRITE_HANDLERS, "w1 r", "h(1) s1 r=7"},
        Case{"DigitalWritesRefusedByDefault", Kind::DIGITAL, Setup{}, "w1 r", "w! r!"},
        Case{"DigitalReadRefusedWhileWritesAllowed", Kind::DIGITAL, Setup{.writeAllowed = true}, "w1 r", "s1 r!"},
        Case{"DigitalSettersAllowWithEmptyHandlers", Kind::DIGITAL, Setup{.readAllowed = true, .writeAllowed = true, .viaSetters = true}, "w1 r", "s1 r=1"},
        Case{"DigitalSettersStoreHandlers", Kind::DIGITAL, Setup{.readAllowed = true, .readHandler = true, .writeAllowed = true, .writeHandler = true, .viaSetters = true}, "w0 r", "h(0) s0 r=7"},
        // PwmPin
        Case{"PwmWriteWithoutHandlerKeepsOldState", Kind::PWM, READ_WRITE, "w1 r", "s0 r=0"},
        Case{"PwmWriteWithHandlerSetsStateForOneOnly", Kind::PWM, WRITE_HANDLER, "w1 r w2 r", "h(1) s1 r=1 h(2) s0 r=0"},
        Case{"PwmResetKeepsTheLevel", Kind::PWM, WRITE_HANDLER, "w1 x r", "h(1) s1 s1 r=1"},
        Case{"PwmWritesRefusedByDefault", Kind::PWM, Setup{}, "w1 r a5", "w! r! a!"},
        Case{"PwmAnalogHandlerGetsValueUnclamped", Kind::PWM, Setup{.analogAllowed = true, .analogHandler = true}, "a300 a-4", "ah(300) a ah(-4) a"},
        Case{"PwmAnalogAllowedWithoutHandler", Kind::PWM, Setup{.analogAllowed = true, .viaSetters = true}, "a9", "a"},
        Case{"PwmSettersAllowEveryOperation", Kind::PWM, Setup{.readAllowed = true, .readHandler = true, .writeAllowed = true, .writeHandler = true, .analogAllowed = true, .analogHandler = true, .viaSetters = true}, "w1 r a7", "h(1) s1 r=7 ah(7) a"}),
    [](const auto& info) { return std::string(info.param.name); });

// Holds the checks that a script can't express: the contents of a failure and the lifetime of an
// owner.
class Pins : public ::testing::Test {
 protected:
  void SetUp() override { engine::Loop::Reset(); }
  void TearDown() override { engine::Loop::Reset(); }
};

TEST_F(Pins, RefusedOperationNamesTheOperationAndThePinKind) {
  auto* pin = engine::GameObject::Create("Pin")->AddComponent<DigitalPin>();
  // The failure is caught by hand because its fields are checked, not just its type.
  try {
    pin->DigitalRead();
    // Reached only if the read returns; FAIL records the failure and leaves the test.
    FAIL() << "the read should fail";
  } catch (const BoardFailure& failure) {
    EXPECT_EQ(failure.operation(), "DigitalRead");
    EXPECT_EQ(failure.moduleKind(), "Simulation.DigitalPin");
    // The pin's own failure carries no number; AtPin supplies it, and the message then names pin
    // 4.
    EXPECT_FALSE(failure.pinNumber());
    EXPECT_EQ(std::string(failure.AtPin(4).what()), "DigitalRead on pin 4 (Simulation.DigitalPin): the module does not support it");
  }
}

// The pin and its owner sit on separate objects, so the pin outlives the owner and must then
// answer null, not a stale pointer.
TEST_F(Pins, OwnerReadsNoneOnceItsObjectIsDestroyed) {
  auto* pin = engine::GameObject::Create("Pin")->AddComponent<DigitalPin>();
  engine::GameObject* ownerObject = engine::GameObject::Create("Owner");
  auto* owner = ownerObject->AddComponent<ProbeModule>();
  pin->SetModule(owner);
  EXPECT_EQ(pin->module(), owner);
  engine::Object::Destroy(ownerObject);
  // One tick runs between Destroy and the check, so the test says nothing about what module()
  // returns before that tick.
  engine::Loop::Tick(0.016);
  EXPECT_EQ(pin->module(), nullptr);
}

}  // namespace
}  // namespace Simulation::testing
