// The two-wheel robot and its shields: motion and the delay-capped turn on each physics step, the
// quarter-turn spawn, the timed drive routine, the shields' wheel arithmetic, and the guarded hazards
// (saturating speeds, wheels outside RIGHT and LEFT, non-finite turns).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "board/core/Arduino.h"
#include "board/core/BoardFailure.h"
#include "board/core/BoardModelBuilder.h"
#include "board/robot/Shields.h"
#include "board/robot/SimulationBot.h"
#include "platform/assets/Assets.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"
#include "platform/templates/Instantiate.h"
#include "platform/templates/Template.h"

namespace Simulation {
namespace {

using engine::Vector3;
using WHEEL = KIVO::Enum::SIMULATION_BOT_WHEEL;
using PIN_MODE = Arduino::PIN_MODE;

// The worked numbers in these tests assume this step, while Steps takes its length from the
// engine.
constexpr float STEP = 0.02f;

// The signed change between two headings, in (−180, 180].
float Turn(float from, float to) {
  // fmod keeps the sign of the difference and stays within 360 either way, so one correction is
  // enough: from 350 to 10 is −340, which becomes 20.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

// A robot at the origin facing up (+y), wheels 0.5 to each side, carrying a board with an AF shield on
// 1111 and a pin shield on 2, 4, 5, 7 and the PWM pin 6.
class Robots : public ::testing::Test {
 protected:
  // The robot and its wheels are made first because the shields refer to the robot. The robot in
  // turn needs the finished board, whose delayedTime sets the cap in StepAngle, so that link is
  // made only after Build.
  void SetUp() override {
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
    engine::GameObject* figure = engine::GameObject::Create("Bot");
    bot = figure->AddComponent<SimulationBot>();
    auto* leftWheel = engine::GameObject::Create("LeftWheel", figure)->transform();
    leftWheel->SetLocalPosition({-0.5f, 0, 0});
    auto* rightWheel = engine::GameObject::Create("RightWheel", figure)->transform();
    rightWheel->SetLocalPosition({0.5f, 0, 0});
    bot->tr_leftWheel = leftWheel;
    bot->tr_rightWeel = rightWheel;
    model = std::make_unique<BoardModelBuilder>("Board");
    af = model->AddModule<AFMotor>("AFMotor");
    af->bot = bot;
    shield = model->AddModule<NineOneShield>("Shield");
    shield->bot = bot;
    model->WireDigital(1111, af->gameObject());
    // Pin 6 has no entry in the shield's direction table; it only carries the speed that arrives
    // through AnalogWrite.
    for (int pin : {2, 4, 5, 6, 7}) model->WireDigital(pin, shield->gameObject());
    model->Build(figure->transform());
    board = model->arduino();
    bot->arduino = board;
    board->Initialize();
    for (int pin : {2, 4, 5, 6, 7}) board->PinMode(pin, PIN_MODE::OUTPUT);
    engine::Loop::Tick(0);  // starts the robot: physics steps reach started components only
  }
  void TearDown() override { engine::Loop::Reset(); }

  // One physics step per frame; the turn of each.
  std::vector<float> Steps(int count) {
    std::vector<float> turns;
    for (int i = 0; i < count; ++i) {
      const float before = bot->heading();
      // Advancing by exactly one fixed step gives one FixedUpdate per frame, so each entry is the
      // turn of a single step. Turn hides the wrap of the heading at 360.
      engine::Loop::Tick(engine::Time::fixedDeltaTime());
      turns.push_back(Turn(before, bot->heading()));
    }
    return turns;
  }
  static float Sum(const std::vector<float>& values) {
    float sum = 0;
    for (float v : values) sum += v;
    return sum;
  }
  // As the shields leave them.
  void Wheels(int right, int left) {
    bot->right = right;
    bot->left = left;
    // The wheel fields are written directly, past SetDirection and Stop, so the flag has to be set
    // by hand and no event is raised.
    bot->SetIsMoving(right != 0 || left != 0);
  }

  std::unique_ptr<BoardModelBuilder> model;
  SimulationBot* bot = nullptr;
  AFMotor* af = nullptr;
  NineOneShield* shield = nullptr;
  Arduino* board = nullptr;
};

TEST_F(Robots, EqualWheelsRunStraightAtWheelTimesMovementVelocity) {
  Wheels(200, 200);
  // With equal wheels the difference is 0, so StepAngle returns 0 and only the advance remains.
  const std::vector<float> turns = Steps(5);
  for (float turn : turns) EXPECT_FLOAT_EQ(turn, 0);
  // 200 × 1.5 per second, 0.02 s per step
  EXPECT_NEAR(bot->position().y, 5 * 6, 1e-3);
  EXPECT_NEAR(bot->position().x, 0, 1e-5);
  // Reversing starts from the 30 reached above: −100 × 1.5 × 0.02 is −3 for the one step.
  Wheels(-100, -100);
  Steps(1);
  EXPECT_NEAR(bot->position().y, 30 - 3, 1e-3);
}

TEST_F(Robots, MovementFollowsTheHeadingAndTheMapsVelocity) {
  bot->SetMovementVelocity(700 / 700.0f);  // a playground 700 wide: one unit per wheel unit and second
  bot->transform()->SetEulerAngles({0, 0, 90});
  Wheels(50, 50);
  // Each step advances 50 × 1 × 0.02 = 1 unit, so two steps give 2.
  Steps(2);
  EXPECT_NEAR(bot->position().x, -2, 1e-4) << "up turned a quarter left points to −x";
  EXPECT_NEAR(bot->position().y, 0, 1e-4);
}

TEST_F(Robots, SpinInPlaceIsCappedByTheRunningDelay) {
  for (int sign : {1, -1}) {
    SCOPED_TRACE(sign);
    // The wheel difference is 400, so a step turns 0.9 × 400 × 0.02 = 7.2 degrees, and a delay of
    // 1000 ms caps the turn at 0.9 × 400 = 360, met after 50 steps.
    Wheels(200 * sign, -200 * sign);
    bot->stackedAngle = 0;
    board->delayedTime = 1000;
    const std::vector<float> turns = Steps(50);
    // Every step turns 7.2 degrees, the last one meeting the cap: the full turn of 360.
    for (int i = 0; i < 50; ++i) EXPECT_NEAR(turns[i], 7.2f * sign, 1e-3) << i;
    EXPECT_NEAR(Sum(turns), 360.0f * sign, 1e-2);
    // With the stack at the cap, each further step overshoots by its whole angle and has all of it
    // taken off again.
    EXPECT_NEAR(Sum(Steps(10)), 0, 1e-3) << "the cap is reached";
    EXPECT_NEAR(bot->position().magnitude(), 0, 1e-4) << "wheels against each other do not advance";
    EXPECT_TRUE(bot->IsMoving());
  }
}

// One wheel at 250 and the other released through a delay(400): 4.5 degrees a step up to the cap of 90,
// to the left for the right wheel and to the right for the left one.
TEST_F(Robots, ACapIsMetExactlyInBothDirections) {
  struct Case {
    int right, left;
    float total;
  };
  // A step is 0.9 × 250 × 0.02 = 4.5 degrees and the cap 0.9 × 250 × 0.4 = 90, so 20 steps reach
  // it and the last ten of the 30 add nothing. The sign follows right minus left, which is why a
  // reversed left wheel turns the same way as a forward right one.
  for (const Case& c : {Case{250, 0, 90}, Case{0, 250, -90}, Case{-250, 0, -90}, Case{0, -250, 90}}) {
    SCOPED_TRACE(::testing::Message() << c.right << " " << c.left);
    bot->transform()->SetEulerAngles({0, 0, 0});
    // The previous case ends with its stack at the cap; carried over, it would distort the first
    // step of this one.
    bot->stackedAngle = 0;
    Wheels(c.right, c.left);
    board->delayedTime = 400;
    const float start = bot->heading();
    const std::vector<float> turns = Steps(30);
    for (int i = 0; i < 20; ++i) EXPECT_NEAR(turns[i], c.total / 20, 1e-3) << i;
    EXPECT_NEAR(Sum(turns), c.total, 1e-2);
    EXPECT_NEAR(Turn(start, bot->heading()), c.total, 1e-2);
  }
}

TEST_F(Robots, ARightWheelFasterTurnsTowardsTheLeft) {
  Wheels(100, 0);
  board->delayedTime = 1000;
  Steps(1);
  // A positive difference turns counterclockwise, which tilts up towards −x.
  EXPECT_LT(bot->transform()->up().x, 0);
}

TEST_F(Robots, UnequalWheelsPivotOnTheSlowerOne) {
  Wheels(255, 0);
  board->delayedTime = 500;
  const Vector3 pivot = bot->tr_leftWheel->position();
  // A step turns 0.9 × 255 × 0.02 = 4.59 degrees, so the cap is met at step 25 and the remaining
  // five leave the heading alone.
  const std::vector<float> turns = Steps(30);
  EXPECT_NEAR(Sum(turns), 114.75f, 1e-2) << "0.9 × 255 × 0.5";
  EXPECT_NEAR(Vector3::Distance(bot->tr_leftWheel->position(), pivot), 0, 1e-4) << "it does not advance";
  EXPECT_GT(Vector3::Distance(bot->tr_rightWeel->position(), Vector3(0.5f, 0, 0)), 0.5f);

  // The slower wheel's value drives the advance.
  Wheels(50, 100);
  // A delay of 0 makes the cap 0 and, with an empty stack, cancels the whole turn. The position
  // then shows the advance alone.
  board->delayedTime = 0;
  bot->stackedAngle = 0;
  bot->transform()->SetPosition({0, 0, 0});
  bot->transform()->SetEulerAngles({0, 0, 0});
  Steps(1);
  EXPECT_NEAR(bot->position().y, 1.5f * 0.02f * 50, 1e-4);
}

TEST_F(Robots, WhenTheDelayEndsTheStackedTurnIsGivenBack) {
  for (int sign : {1, -1}) {
    SCOPED_TRACE(sign);
    bot->stackedAngle = 0;
    // The sign chooses the faster wheel, so the stack builds up once to the left and once to the
    // right.
    Wheels(sign > 0 ? 255 : 0, sign > 0 ? 0 : 255);
    board->delayedTime = 500;
    Steps(10);  // 45.9 degrees stacked
    EXPECT_NEAR(bot->stackedAngle, 45.9f * sign, 1e-3);
    // The cap drops to 0 with 45.9 degrees stacked. The next step takes back the stack together
    // with its own 4.59, a net turn of −45.9, and leaves the stack empty.
    board->delayedTime = 0;
    EXPECT_NEAR(Steps(1)[0], -45.9f * sign, 1e-3);
    EXPECT_NEAR(Sum(Steps(5)), 0, 1e-4) << "then no more turning";
  }
}

TEST_F(Robots, TheStepThatMeetsTheCapTurnsTheRestUpToIt) {
  engine::Time::SetFixedDeltaTime(0.03f);
  bot->rotationVelocity = 0.5f;
  for (int sign : {1, -1}) {
    SCOPED_TRACE(sign);
    bot->stackedAngle = 0;
    Wheels(sign > 0 ? 200 : 0, sign > 0 ? 0 : 200);  // 3 degrees a step, a cap of 10 over a delay of 100 ms
    board->delayedTime = 100;
    const std::vector<float> turns = Steps(6);
    // The stack goes 3, 6, 9; a fourth full step would reach 12, so only 1 degree is left below
    // the cap of 10.
    const std::vector<float> expected{3, 3, 3, 1, 0, 0};
    for (size_t i = 0; i < turns.size(); ++i) EXPECT_NEAR(turns[i], expected[i] * sign, 1e-3) << i;
    EXPECT_NEAR(Sum(turns), 10 * sign, 1e-3);
  }
  // The step length is set through a static call and not on the robot, so it is put back for the
  // tests that follow.
  engine::Time::SetFixedDeltaTime(STEP);
}

TEST_F(Robots, BothWheelsStoppedRestAndClearTheStack) {
  Wheels(100, 0);
  board->delayedTime = 1000;
  bot->SetIsMoving(true);
  Steps(2);
  Wheels(0, 0);
  // Stop is not called here, so it is FixedUpdate that has to clear the 3.6 degrees stacked by the
  // two steps.
  Steps(1);
  EXPECT_FALSE(bot->IsMoving());
  EXPECT_FLOAT_EQ(bot->stackedAngle, 0);
}

TEST_F(Robots, SpawnSnapsTheRecordedHeadingToAQuarterTurn) {
  struct Case {
    float recorded;
    float heading;
  };
  // The values lie on both sides of each bound, and the bound itself belongs to the next quarter.
  // From 315 on the heading snaps to 0 again.
  for (Case c : {Case{44.9f, 0}, Case{45, 90}, Case{134.9f, 90}, Case{135, 180}, Case{224.9f, 180}, Case{225, 270},
                 Case{314.9f, 270}, Case{315, 0}, Case{0, 0}}) {
    SCOPED_TRACE(c.recorded);
    bot->zInitialValue = c.recorded;
    // The other recorded heading is held at 0, so a Spawn that read the wrong field would fail in
    // each case that expects a quarter other than 0.
    bot->zCacheValue = 0;
    bot->Spawn({3, 4, 0}, true);
    EXPECT_NEAR(Turn(c.heading, bot->heading()), 0, 1e-3);
    bot->zCacheValue = c.recorded;
    bot->zInitialValue = 0;
    bot->Spawn({1, 2, 0}, false);
    EXPECT_NEAR(Turn(c.heading, bot->heading()), 0, 1e-3);
    EXPECT_TRUE(bot->position() == Vector3(1, 2, 0));
  }
}

TEST_F(Robots, RecordsHeadingsForTheMap) {
  bot->transform()->SetEulerAngles({0, 0, 100});
  bot->SetZinItialValue();
  // Headings are read back in [0, 360), so −30 is recorded as 330.
  bot->transform()->SetEulerAngles({0, 0, -30});
  bot->SetZCacheValue();
  EXPECT_NEAR(bot->zInitialValue, 100, 1e-3);
  EXPECT_NEAR(bot->zCacheValue, 330, 1e-3);
}

TEST_F(Robots, StopKeepsMovingWhileTheOtherWheelTurns) {
  bot->SetDirection(WHEEL::RIGHT, 1);
  EXPECT_TRUE(bot->IsMoving());
  bot->SetDirection(WHEEL::LEFT, -1);
  bot->Stop(WHEEL::RIGHT);
  EXPECT_TRUE(bot->IsMoving());
  EXPECT_EQ(bot->right, 0);
  // A stack is planted by hand, so the check below proves that stopping the second wheel clears
  // it.
  bot->stackedAngle = 5;
  bot->Stop(WHEEL::LEFT);
  EXPECT_FALSE(bot->IsMoving());
  EXPECT_FLOAT_EQ(bot->stackedAngle, 0);
}

TEST_F(Robots, TheDriveRoutineMovesOncePerFrameForItsTime) {
  bot->Move(200, 200, 0.1f);
  EXPECT_TRUE(bot->IsMoving());
  // Wheels against each other would turn the robot, so the heading check at the end also shows
  // that this call had no effect.
  bot->Move(-200, 200, 5);  // ignored while moving
  int frames = 0;
  // The frame limit ends the loop even if the drive never clears the flag; the test then fails
  // instead of hanging.
  while (bot->IsMoving() && frames < 100) {
    engine::Loop::Tick(0.03f);
    ++frames;
  }
  EXPECT_FALSE(bot->IsMoving());
  EXPECT_GT(bot->position().y, 0);
  EXPECT_NEAR(bot->heading(), 0, 1e-3) << "equal wheels: no turn";
  bot->Move(0, 0, 1);
  EXPECT_FALSE(bot->IsMoving()) << "both wheels 0 start nothing";
}

TEST_F(Robots, ADriveKeepsTheRobotMovingSoASecondMoveIsIgnored) {
  bot->Move(100, 100, 0.2f);
  engine::Loop::Tick(0.05f);  // a physics step with both wheel values 0
  // FixedUpdate has just seen both wheels at 0. Had it cleared the flag then, the drive would no
  // longer count as motion.
  EXPECT_TRUE(bot->IsMoving());
  bot->Move(100, 100, 0.2f);
  const float y = bot->position().y;
  engine::Loop::Tick(0.05f);
  // One drive advances 7.5 units in this frame; a second one running beside it would make it 15.
  EXPECT_NEAR(bot->position().y - y, 1.5f * 0.05f * 100, 1e-3) << "one drive, not two";
}

TEST_F(Robots, TheDriveRoutineTurnsAboutTheSlowerWheel) {
  engine::Loop::Tick(0.05f);  // frame time for the routine's first pass
  const Vector3 pivot = bot->tr_leftWheel->position();
  bot->Move(100, 0, 0.2f);  // rotationVelocity × 100 = 90 degrees a second about the left wheel
  // The routine's first pass has already turned the robot by the time this is read, so the loop
  // misses those 4.5 degrees and the check below adds them back.
  float before = bot->heading();
  float turned = 0;
  for (int i = 0; i < 10 && bot->IsMoving(); ++i) {
    engine::Loop::Tick(0.05f);
    turned += Turn(before, bot->heading());
    before = bot->heading();
  }
  EXPECT_FALSE(bot->IsMoving());
  EXPECT_NEAR(turned + 4.5f, 5 * 4.5f, 1e-2) << "five passes of 0.05 s at 90 degrees a second";
  EXPECT_NEAR(Vector3::Distance(bot->tr_leftWheel->position(), pivot), 0, 1e-4);
}

TEST_F(Robots, AWheelOutsideRightAndLeftChangesNothing) {
  // The cast value matches no case in Wheel, which returns null, so all three calls leave before
  // touching a wheel or the flag.
  const auto other = static_cast<WHEEL>(7);
  bot->SetDirection(other, 1);
  bot->SetVelocity(other, 100);
  bot->Stop(other);
  EXPECT_EQ(bot->right, 0);
  EXPECT_EQ(bot->left, 0);
  EXPECT_FALSE(bot->IsMoving());
}

TEST_F(Robots, ANonFiniteTurnIsNotApplied) {
  Wheels(100, 0);
  board->delayedTime = 1000;
  // The angle and the cap both become infinite, so StepAngle returns 0 before it stores anything.
  // The stopped left wheel keeps the advance at 0 too.
  bot->rotationVelocity = INFINITY;
  Steps(3);
  EXPECT_NEAR(bot->heading(), 0, 1e-4);
  EXPECT_TRUE(std::isfinite(bot->stackedAngle));
}

TEST_F(Robots, AThousandSetSpeedCallsSaturateInsteadOfOverflowing) {
  af->Run(1, 1);  // left forward
  // Each call multiplies the value already there: 1, 255, 65025, 16581375. The fourth product,
  // 4228250625, passes INT_MAX and is held there, as is every later one.
  for (int i = 0; i < 1000; ++i) af->SetSpeed(255);
  EXPECT_EQ(bot->left, INT_MAX);
  af->Run(-1, 3);  // right backward
  // Speeds are never negative, so the sign set by Run survives each product and the value settles
  // at the lower limit.
  for (int i = 0; i < 1000; ++i) af->SetSpeed(255);
  EXPECT_EQ(bot->right, INT_MIN);
  // INT_MIN is one larger in size than INT_MAX, and Magnitude can tell them apart because it works
  // in double. The step therefore takes the branch for unequal wheels and pivots on the left one.
  board->delayedTime = INT_MAX;
  Steps(2);  // R − L and d × D in floating point
  EXPECT_TRUE(std::isfinite(bot->position().x));
  EXPECT_TRUE(std::isfinite(bot->stackedAngle));
}

TEST_F(Robots, AFMotorTableRows) {
  // The tilt gives the recorded heading a value that differs from its default of 0.
  bot->transform()->SetEulerAngles({0, 0, 30});
  af->Run(1, 1);
  af->SetSpeed(200);
  EXPECT_EQ(bot->left, 200);
  af->Run(0, 1);
  EXPECT_EQ(bot->left, 0);
  EXPECT_NEAR(bot->zCacheValue, 30, 1e-3) << "the heading is recorded";

  af->Run(0, 3);
  af->SetSpeed(150);  // before any run of motor 3: 0 × 150
  EXPECT_EQ(bot->right, 0);
  af->Run(-1, 3);
  EXPECT_EQ(bot->right, -1);

  af->SetSpeed(300);
  EXPECT_EQ(af->motorData.spd, 255);
  // The clamp turns −20 into 0, so a negative speed cannot reverse a wheel; only Run sets the
  // sign.
  af->SetSpeed(-20);
  EXPECT_EQ(af->motorData.spd, 0);

  af->Run(1, 4);
  EXPECT_EQ(af->motorData.wheelType, WHEEL::LEFT);
  // Motor 4 stored LEFT just before, so this command goes to the left wheel and turns its 1 into
  // −1.
  af->Run(-1, 9);  // another number keeps the stored wheel
  EXPECT_EQ(af->motorData.wheelType, WHEEL::LEFT);
  EXPECT_EQ(bot->left, -1);
  af->Run(1, 2);
  EXPECT_EQ(af->motorData.wheelType, WHEEL::RIGHT);
}

TEST_F(Robots, PinShieldTableRowsThroughTheBoard) {
  board->DigitalWrite(5, 1);
  // This write leaves only the forward input on, so the left wheel is set to 1 again and stays the
  // cached one.
  board->DigitalWrite(7, 0);
  EXPECT_EQ(bot->left, 1);
  // Pin 6 names no wheel; the speed goes to the left one because pin 7 was written last, giving 1
  // × 180.
  board->AnalogWrite(6, 180);
  EXPECT_EQ(bot->left, 180);
  EXPECT_EQ(shield->cachedWheelType, WHEEL::LEFT);

  board->DigitalWrite(2, 1);
  EXPECT_EQ(bot->right, 1);
  board->DigitalWrite(4, 1);
  EXPECT_EQ(bot->right, 0) << "both inputs on: stopped";
  EXPECT_EQ(shield->motorData.dir, 0);

  // With the forward input off, the backward input still on from the write before takes effect,
  // and the stopped wheel runs at −1.
  board->DigitalWrite(2, 0);
  EXPECT_EQ(bot->right, -1);
  // 999 is clamped to 255 before it multiplies the −1.
  board->AnalogWrite(6, 999);
  EXPECT_EQ(shield->motorData.spd, 255);
  EXPECT_EQ(bot->right, -255);
}

TEST_F(Robots, ShieldsKeepTheirStateOverAResetAndRefusePinReads) {
  board->DigitalWrite(5, 1);
  af->Run(1, 2);
  board->Stop(false);
  // Both shields have an empty Reset, so the inputs, the cached wheel and the last command outlive
  // a run.
  EXPECT_TRUE(shield->WHEEL_A_FORAWRD);
  EXPECT_EQ(shield->cachedWheelType, WHEEL::LEFT);
  EXPECT_EQ(af->motorData.wheelType, WHEEL::RIGHT);
  board->PinMode(5, PIN_MODE::INPUT);
  EXPECT_THROW(board->DigitalRead(5), BoardFailure);
  EXPECT_THROW(af->DigitalRead(), BoardFailure);
  af->DigitalWrite(1);  // does nothing
}

TEST_F(Robots, RaisesTheEventWhenWheelsOrPoseChange) {
  int raised = 0;
  bot->onChanged.AddListener([&] { ++raised; });
  bot->SetDirection(WHEEL::RIGHT, 1);
  bot->SetDirection(WHEEL::LEFT, 1);
  bot->SetDirection(WHEEL::LEFT, 1);
  // The third call repeats the value the left wheel already has, so it adds no event.
  EXPECT_EQ(raised, 2);
  Steps(1);
  // MoveAndTurn raises the event once, after both the advance and the turn, so a physics step
  // counts as one.
  EXPECT_EQ(raised, 3);
}

// This test has no fixture, so it resets the loop itself at both ends.
TEST(RobotTemplate, ARobotFromItsTemplateIsDrivenThroughItsBoard) {
  engine::Loop::Reset();
  engine::Log::SetConsoleEnabled(false);
  engine::Assets::SetRoot(std::string(KIVO_SOURCE_DIR) + "/board/robot/tests/models");
  auto asset = engine::Assets::LoadSync("Robots/CompetitionBot", "", typeid(engine::Template));
  engine::GameObject* root = engine::Instantiate(*std::static_pointer_cast<engine::Template>(asset));
  auto* bot = root->GetComponent<SimulationBot>();
  ASSERT_NE(bot, nullptr);
  // The default is 1.5, so 2 shows that the value came from the template.
  EXPECT_FLOAT_EQ(bot->movementVelocity(), 2);
  ASSERT_TRUE(bot->arduino);
  ASSERT_TRUE(bot->tr_leftWheel);
  EXPECT_TRUE(bot->tr_leftWheel->position() == Vector3(-0.5f, 0, 0));
  Arduino* board = bot->arduino.Get();
  board->Initialize();
  // A tick of zero length starts the components without moving the robot, as in the fixture.
  engine::Loop::Tick(0);
  auto* af = dynamic_cast<AFMotor*>(board->GetDigitalModule(1111));
  ASSERT_NE(af, nullptr);
  af->Run(1, 1);
  af->SetSpeed(100);
  af->Run(1, 2);
  af->SetSpeed(100);
  // Both wheels stand at 100 by now, so the robot runs straight for 2 × 100 × 0.02 = 4 units.
  engine::Loop::Tick(STEP);
  EXPECT_NEAR(bot->position().y, 2 * 100 * STEP, 1e-4);
  board->PinMode(5, PIN_MODE::OUTPUT);
  // Both shields act on the same wheel values, so this pin write overrides the 100 that the AF
  // shield gave the left wheel.
  board->DigitalWrite(5, 0);  // both left inputs off: the pin shield stops the left wheel
  EXPECT_EQ(bot->left, 0);
  engine::Loop::Reset();
}

}  // namespace
}  // namespace Simulation
