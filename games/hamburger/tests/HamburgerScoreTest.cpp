/*
 * Checks how burgers are scored, how a recipe is read back from placed blocks, and how the combo
 * count drives the colours and the badge. The score tests call HamburgerScoreChecker directly and
 * need no scene. The recipe, colour and display tests build objects in the engine loop, so they
 * reset it before and after to keep objects from reaching the next test. In the display tests the
 * combo goes through UpdateComboColor, which takes colours from the model and puts them, with the
 * badge state, on the bound view.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "games/hamburger/HamburgerComboView.h"
#include "games/hamburger/HamburgerRecipeReader.h"
#include "games/hamburger/HamburgerScoreChecker.h"
#include "games/hamburger/Model_HamburgerGame.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {
namespace {

using T = HAMBURGER_INGREDIENT_TYPE;
const HamburgerRecipe SMALL = {T::BREAD_BOTTOM, T::PATTY, T::BREAD_TOP};

TEST(HamburgerScoreChecker, ACorrectBurgerGainsTenPercentPerComboStepTruncatedInSinglePrecision) {
  HamburgerScoreChecker checker;
  // Both expected values fit 100 per ingredient plus 100: three ingredients give 400, six give
  // 700.
  ASSERT_EQ(checker.GetScoreByRecipe(SMALL), 400);
  EXPECT_EQ(checker.GetScoreByRecipe({T::BREAD_BOTTOM, T::LETTUCE, T::CHEESE, T::TOMATO, T::ONION, T::BREAD_TOP}), 700);
  struct Case {
    int combo;
    int added;
  };
  // The gain is the base score times 1 plus a tenth of the combo held before the burger: 400 at
  // combo 1 gives 440, at combo 10 gives 800. At combo 11 exact arithmetic would give 840, but the
  // single-precision product falls just below and is cut to 839, so rounding or double precision
  // would break this case.
  for (const Case& c : {Case{0, 400}, Case{1, 440}, Case{10, 800}, Case{11, 839}}) {
    SCOPED_TRACE(c.combo);
    HamburgerScoreChecker scored;
    // Burgers worth 0 points raise the combo and the burger count while the total stays 0, so the
    // total checked below comes from the one burger of 400.
    for (int i = 0; i < c.combo; ++i) scored.IncreaseScore(0);
    ASSERT_EQ(scored.ComboCount(), c.combo);
    scored.IncreaseScore(400);
    EXPECT_EQ(scored.TotalScore(), c.added);
    EXPECT_EQ(scored.ComboCount(), c.combo + 1);
    EXPECT_EQ(scored.TotalHamburger(), c.combo + 1);
  }
}

TEST(HamburgerScoreChecker, ResetsAndReductionsChangeOnlyWhatTheySay) {
  HamburgerScoreChecker checker;
  checker.IncreaseScore(400);
  checker.IncreaseScore(400);
  checker.ResetCombo();
  EXPECT_EQ(checker.ComboCount(), 0);
  // The first burger adds 400 at combo 0 and the second 440 at combo 1. Ending the combo takes
  // nothing back from the total or the burger count.
  EXPECT_EQ(checker.TotalScore(), 840);
  EXPECT_EQ(checker.TotalHamburger(), 2);
  checker.ReduceScore(40);
  EXPECT_EQ(checker.TotalScore(), 800);
  checker.ResetScore();
  EXPECT_EQ(checker.TotalScore() + checker.TotalHamburger() + checker.ComboCount(), 0);
}

// The placed block of the coding space as the recipe reader sees it.
class TestBlock : public engine::Behaviour {
 public:
  // The reader is a template over the block class, so a plain component with this field is enough
  // here. The default is overwritten for each block the test makes.
  T ingredientType = T::PATTY;
};

TEST(HamburgerRecipe, IsTheBlocksOfTheListInChildOrderSkippingOtherChildren) {
  engine::Loop::Reset();
  engine::GameObject* list = engine::GameObject::Create("Blocks");
  for (T type : {T::BREAD_BOTTOM, T::CHEESE, T::BREAD_TOP}) {
    engine::GameObject::Create("Block", list)->AddComponent<TestBlock>()->ingredientType = type;
    // The extra child has no TestBlock and lands between the cheese and the top bread, so the
    // reader has to step over it without stopping or adding an entry.
    if (type == T::CHEESE) engine::GameObject::Create("Placeholder", list);
  }
  EXPECT_EQ(GetRecipeFromBlock<TestBlock>(list->transform()), (HamburgerRecipe{T::BREAD_BOTTOM, T::CHEESE, T::BREAD_TOP}));
  EXPECT_EQ(GetBlocks<TestBlock>(list->transform()).size(), 3u);
  // A missing list counts as an empty recipe.
  EXPECT_TRUE(GetRecipeFromBlock<TestBlock>(nullptr).empty());
  engine::Loop::Reset();
}

// The judging steps: a wrong recipe scores nothing and ends the combo.
TEST(HamburgerScoreChecker, AWrongRecipeAddsNothingResetsTheComboAndLeavesTheBurgerCount) {
  // The same ingredients in another order, one patty too many, and a missing top: equality of
  // recipes has to see both order and length.
  const std::vector<HamburgerRecipe> wrong = {
      {T::BREAD_BOTTOM, T::BREAD_TOP, T::PATTY},
      {T::BREAD_BOTTOM, T::PATTY, T::PATTY, T::BREAD_TOP},
      {T::BREAD_BOTTOM, T::PATTY},
  };
  for (const HamburgerRecipe& recipe : wrong) {
    HamburgerScoreChecker checker;
    checker.IncreaseScore(checker.GetScoreByRecipe(SMALL));
    const HamburgerRecipe order = SMALL;
    // The comparison is written out here because the checker itself does not judge recipes in this
    // test; it is told the outcome through IncreaseScore or ResetCombo. None of the wrong recipes
    // equals the order, so the totals below stay at the first burger's 400 points and count of 1.
    if (recipe == order) {
      checker.IncreaseScore(checker.GetScoreByRecipe(recipe));
    } else {
      checker.ResetCombo();
    }
    EXPECT_EQ(checker.TotalScore(), 400);
    EXPECT_EQ(checker.ComboCount(), 0);
    EXPECT_EQ(checker.TotalHamburger(), 1);
  }
}

// The model's tables hold channels from 0 to 255 while its getters return 0 to 1, so table entries
// are divided before comparing.
engine::Color Scaled(engine::Color c) { return engine::Color(c.r / 255, c.g / 255, c.b / 255, c.a / 255); }

TEST(HamburgerComboColors, FollowTheTablesPiecewiseByTheComboRatio) {
  Model_HamburgerGame* model = nullptr;
  engine::Loop::Reset();
  model = engine::GameObject::Create("Model")->AddComponent<Model_HamburgerGame>();
  EXPECT_EQ(model->GetOuterColor(0), Scaled(model->outerColors[0]));
  EXPECT_EQ(model->GetInnerColor(0), Scaled(model->innerColors[0]));
  // A ratio of 0.3 falls between table entries, so the blended red is compared on the 0 to 255
  // scale with a tolerance. The ratios 0, 0.5 and 1 land on entries 0, 2 and 4 and can be compared
  // exactly.
  EXPECT_NEAR(model->GetOuterColor(0.3f).r * 255, 140.6f, 1e-3);
  EXPECT_EQ(model->GetOuterColor(0.5f), Scaled(model->outerColors[2]));
  EXPECT_EQ(model->GetInnerColor(0.5f), Scaled(model->innerColors[2]));
  EXPECT_EQ(model->GetOuterColor(1.0f), Scaled(model->outerColors[4]));
  // A ratio above 1 stays at the last entry, and the factor of -2 below stays at the start colour,
  // so neither end extrapolates.
  EXPECT_EQ(model->GetInnerColor(1.1f), Scaled(model->innerColors[4]));
  EXPECT_EQ(model->GetOuterColor(0.2f).a, 1);
  EXPECT_EQ(Model_HamburgerGame::GetLerpedColor(engine::Color(0, 0, 0, 0), engine::Color(255, 255, 255, 255), -2),
            engine::Color(0, 0, 0, 0));
  engine::Loop::Reset();
}

// Builds the small page tree that the view binds to: two machine images under the order area and a
// badge that starts hidden. The model sits on an object of its own, outside the page.
class HamburgerComboDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    engine::Loop::Reset();
    engine::GameObject* page = engine::GameObject::Create("Page_HamburgerGame");
    engine::GameObject* area = engine::GameObject::Create("Area_OrderView", page);
    engine::GameObject::Create("Image_OrderMachineOuter", area)->AddComponent<engine::Image>();
    engine::GameObject::Create("Image_OrderMachineInner", area)->AddComponent<engine::Image>();
    engine::GameObject* badge = engine::GameObject::Create("Image_ComboEffect", page);
    badge->AddComponent<engine::Image>();
    badge->SetActive(false);
    model = engine::GameObject::Create("Model")->AddComponent<Model_HamburgerGame>();
    view.Bind(page->transform());
  }
  void TearDown() override { engine::Loop::Reset(); }

  bool BadgeShown() const { return view.image_comboEffect->gameObject()->activeSelf(); }
  float BadgeScale() const { return view.image_comboEffect->transform()->localScale().x; }
  float BadgeAngle() const {
    float z = view.image_comboEffect->transform()->localEulerAngles().z;
    // Angles above 180 are turned into their negative equal, so 350 reads as -10 and a value just
    // under 360 reads as nearly 0, which the tolerance check needs.
    return z > 180 ? z - 360 : z;
  }

  Model_HamburgerGame* model = nullptr;
  HamburgerComboView view;
};

TEST_F(HamburgerComboDisplay, TintsTheMachineAndShowsTheBadgeByTheTwoThresholds) {
  struct Case {
    int combo;
    bool badge;
    float scale;
  };
  // The badge appears from combo 8 at normal size and grows to 1.3 from combo 11; 7 and 10 are the
  // last values before each change. One view serves the whole rising series, so a case starts from
  // the state the previous one left. The scale of 0 in the hidden cases is not checked.
  for (const Case& c : {Case{0, false, 0}, Case{3, false, 0}, Case{7, false, 0}, Case{8, true, 1}, Case{10, true, 1},
                        Case{11, true, 1.3f}, Case{25, true, 1.3f}}) {
    SCOPED_TRACE(c.combo);
    UpdateComboColor(c.combo, *model, view);
    engine::Loop::RunFrames(40);  // past the 0.5 s colour tweens
    const float ratio = static_cast<float>(c.combo) / 10;
    // The colours are compared exactly, which holds once the tweens have reached their targets.
    // Combo 25 gives a ratio of 2.5, well past the end of the tables.
    EXPECT_EQ(view.image_orderOuter->color, model->GetOuterColor(ratio));
    EXPECT_EQ(view.image_orderInner->color, model->GetInnerColor(ratio));
    EXPECT_EQ(BadgeShown(), c.badge);
    EXPECT_EQ(view.comboEffectSequence.has_value(), c.badge);
    if (c.badge) {
      EXPECT_FLOAT_EQ(BadgeScale(), c.scale);
    }
  }
}

TEST_F(HamburgerComboDisplay, TheBadgeAlternatesTiltedAndUprightEveryInterval) {
  for (float interval : {0.5f, 0.25f}) {
    SCOPED_TRACE(interval);
    view.ShowComboEffect(1, interval);
    // Sample the middle of each half period over three periods.
    engine::Loop::Tick(0);
    double at = 0;
    const double step = 0.01;
    for (int half = 0; half < 6; ++half) {
      // Sampling in the middle of a half period keeps clear of the switching moments, where the
      // small error from adding up steps could land on either side. With an interval of 0.5 the
      // samples fall near 0.25, 0.75, 1.25 and so on, and the badge reads 10, 0, 10 in turn.
      const double middle = (half + 0.5) * interval;
      while (at + step <= middle) {
        engine::Loop::Tick(step);
        at += step;
      }
      EXPECT_NEAR(BadgeAngle(), half % 2 == 0 ? 10 : 0, 1e-3) << "half period " << half;
    }
    // Ending the effect hides the badge and empties the sequence, so the second interval begins
    // afresh on the same view.
    view.KillComboEffect();
    EXPECT_FALSE(BadgeShown());
    EXPECT_FALSE(view.comboEffectSequence.has_value());
  }
}

}  // namespace
}  // namespace KIVO
