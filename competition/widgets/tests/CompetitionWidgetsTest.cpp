// The run clock on game time and the life row on a hand-built card row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/palette/KIVOColor.h"
#include "competition/widgets/VoltiadWidgets.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/testing/JournalTest.h"

namespace Voltiad {
namespace {

// Builds each widget from bare game objects and fills its references by hand, so a test can read
// label texts and icon colours straight back.
class CompetitionWidgets : public engine::testing::JournalTest {
 protected:
  VoltiadTimer* NewTimer() {
    engine::GameObject* object = engine::GameObject::Create("timer");
    auto* timer = object->AddComponent<VoltiadTimer>();
    // The order matters: Update writes hours, minutes and seconds to the labels by index.
    for (const char* name : {"txt_hour", "txt_minute", "txt_second"})
      timer->text_time.emplace_back(engine::GameObject::Create(name, object)->AddComponent<KIVO::Typography>());
    return timer;
  }
  static std::vector<std::string> Shown(const VoltiadTimer* timer) {
    std::vector<std::string> texts;
    for (const auto& text : timer->text_time) texts.push_back(text->text);
    return texts;
  }
  // A row of lives in the template's colour; the child at inactiveAt (if any) is inactive.
  VoltiadLifeContainer* NewRow(int lives, int inactiveAt = -1) {
    engine::GameObject* row = engine::GameObject::Create("lifeContainer");
    auto* container = row->AddComponent<VoltiadLifeContainer>();
    for (int i = 0; i < lives; ++i) {
      engine::GameObject* icon = engine::GameObject::Create("life", row);
      auto* life = icon->AddComponent<VoltiadLife>();
      life->img_life = icon->AddComponent<engine::Image>();
      // Starts from a colour other than grey, so a grey icon later shows that the container
      // painted it.
      life->img_life->color = KIVO::KIVOColor::primary_500();
      if (i == inactiveAt) icon->SetActive(false);
    }
    return container;
  }
  // The index counts all children, inactive ones too, unlike the positions in Lives.
  static engine::Color ColorOf(VoltiadLifeContainer* row, int child) {
    return row->transform()->GetChild(child)->gameObject()->GetComponent<VoltiadLife>()->img_life->color;
  }
};

TEST_F(CompetitionWidgets, TheClockShowsWholeHoursMinutesAndSecondsPaddedButNeverCut) {
  struct Case {
    float seconds;
    std::vector<std::string> shown;
  };
  // The cases cover a fraction below one second, a carry into minutes (83 = 60 + 23), a carry into
  // hours (3725 = 3600 + 120 + 5) and an hour count of three digits.
  for (const Case& c : {Case{0.4f, {"00", "00", "00"}}, Case{83.4f, {"00", "01", "23"}},
                        Case{3725.6f, {"01", "02", "05"}}, Case{360000.f, {"100", "00", "00"}}}) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(VoltiadTimer::FormatTime(c.seconds), c.shown);
  }
  VoltiadTimer* timer = NewTimer();
  timer->SetTimerOn();
  engine::Loop::Tick(1.0 / 60);
  // The two ticks add up to 3725.6 s, so the labels must show the total and not the last delta.
  engine::Loop::Tick(3725.6 - 1.0 / 60);
  EXPECT_EQ(Shown(timer), (std::vector<std::string>{"01", "02", "05"}));
  EXPECT_NEAR(timer->TimeRemaining(), 3725.6f, 0.01f);
}

TEST_F(CompetitionWidgets, TheClockRunsOnlyWhileOnAndStoppingKeepsTheValue) {
  VoltiadTimer* timer = NewTimer();
  // Frames pass before SetTimerOn, which must leave the total at 0.
  engine::Loop::RunFrames(60);
  EXPECT_FLOAT_EQ(timer->TimeRemaining(), 0) << "stopped when created";
  timer->SetTimerOn();
  engine::Loop::RunFor(2000);
  const float atStop = timer->TimeRemaining();
  EXPECT_NEAR(atStop, 2.0f, 0.05f);
  timer->SetTimerOff();
  engine::Loop::RunFor(5000);
  EXPECT_FLOAT_EQ(timer->TimeRemaining(), atStop);
  // The labels read 02 only if the total reached 2.0, as the fraction is dropped; the 5000 run
  // while off adds nothing.
  EXPECT_EQ(Shown(timer), (std::vector<std::string>{"00", "00", "02"}));
  engine::Time::SetTimeScale(0.5f);  // game time
  timer->SetTimerOn();
  // At half scale the same run that gave 2 s before adds only 1 s, and it adds to the kept value,
  // since turning the clock on again does not reset it.
  engine::Loop::RunFor(2000);
  EXPECT_NEAR(timer->TimeRemaining(), atStop + 1.0f, 0.05f);
  // The time scale is shared by everything that reads Time, so it is put back before the test
  // ends.
  engine::Time::SetTimeScale(1);
}

TEST_F(CompetitionWidgets, TheLifeRowGreysTheFirstUsedLivesOrHides) {
  VoltiadLifeContainer* hidden = NewRow(3);
  hidden->SetLifeContainerIsActive(false, 2);
  EXPECT_FALSE(hidden->gameObject()->activeSelf());
  // Two attempts were passed, yet the icon keeps its colour, because hiding skips the greying.
  EXPECT_EQ(ColorOf(hidden, 0), KIVO::KIVOColor::primary_500());

  VoltiadLifeContainer* row = NewRow(3);
  // Hidden first, so the check below proves that the call itself activates the row.
  row->gameObject()->SetActive(false);
  row->SetLifeContainerIsActive(true, 2);
  EXPECT_TRUE(row->gameObject()->activeSelf());
  EXPECT_EQ(ColorOf(row, 0), KIVO::KIVOColor::gray_200());
  EXPECT_EQ(ColorOf(row, 1), KIVO::KIVOColor::gray_200());
  EXPECT_EQ(ColorOf(row, 2), KIVO::KIVOColor::primary_500());

  // With child 0 inactive, the lives are children 1, 2 and 3, so two attempts grey children 1 and
  // 2.
  VoltiadLifeContainer* skipping = NewRow(4, 0);
  skipping->SetLifeContainerIsActive(true, 2);
  EXPECT_EQ(ColorOf(skipping, 0), KIVO::KIVOColor::primary_500()) << "an inactive child is no life";
  EXPECT_EQ(ColorOf(skipping, 1), KIVO::KIVOColor::gray_200());
  EXPECT_EQ(ColorOf(skipping, 2), KIVO::KIVOColor::gray_200());
  EXPECT_EQ(ColorOf(skipping, 3), KIVO::KIVOColor::primary_500());

  VoltiadLifeContainer* over = NewRow(3);
  over->SetLifeContainerIsActive(true, 7);  // more than the icons greys them all, nothing past
  EXPECT_EQ(ColorOf(over, 2), KIVO::KIVOColor::gray_200());
}

}  // namespace
}  // namespace Voltiad
