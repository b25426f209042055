// The step content card on a small test template: its faces, the flip to the completed face and the
// simulation fill, on the virtual clock.
#include <gtest/gtest.h>

#include "app/screens/testing/ScreenFixture.h"
#include "course/map/cards/LearningStepContentCard.h"
#include "platform/core/device/Vibration.h"
#include "platform/device/i18n/Localization.h"
#include "platform/templates/Instantiate.h"
#include "platform/templates/Template.h"

namespace LearningCourse {
namespace {

using Kind = LearningStepContentCard::CardKind;

// Each ref is a path below the card's root, such as "circuit/img_circuit" for a nested child, so a
// renamed child needs its ref changed too. The two completed faces start inactive, img_circuit
// starts with alpha 0 and img_progress with fillAmount 0, which lets the tests see the card change
// them.
constexpr const char* kCard = R"({"name": "ContentCard", "components": [{"type": "LearningStepContentCard", "fields": {
  "txt_title": {"ref": "txt_title"}, "img_circuit": {"ref": "circuit/img_circuit"}, "btn_card": {"ref": "btn_card"},
  "gameObj_playVideo": {"ref": "video"}, "gameObj_circuit": {"ref": "circuit"}, "gameObj_codingsimulation": {"ref": "simulation"},
  "gameObj_playVideoComplete": {"ref": "videoComplete"}, "gameObj_circuitComplete": {"ref": "circuitComplete"},
  "img_progress": {"ref": "simulation/img_progress"}, "grayScale": {"ref": "img_thumbnail"}}}],
  "children": [{"name": "btn_card", "components": [{"type": "Image"}, {"type": "CustomButton"}]},
               {"name": "img_thumbnail", "components": [{"type": "Image"}, {"type": "GrayScale"}]},
               {"name": "txt_title", "components": [{"type": "Typography"}]},
               {"name": "video"}, {"name": "videoComplete", "active": false},
               {"name": "circuit", "children": [{"name": "img_circuit", "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0]}}]}]},
               {"name": "circuitComplete", "active": false},
               {"name": "simulation", "children": [{"name": "img_progress", "components": [{"type": "Image", "fields": {"type": 3, "fillAmount": 0}}]}]}]})";

class StepContentCard : public KIVO::testing::ScreenWorld {
 protected:
  // The card is created in the started world. If it has no LearningStepContentCard, the fatal
  // ASSERT makes gtest skip the test body, so the tests use the pointer without checking it again.
  void SetUp() override {
    ScreenWorld::SetUp();
    Start();
    card = engine::Instantiate(*engine::Template::Parse(kCard, "ContentCard"))->GetComponent<LearningStepContentCard>();
    ASSERT_TRUE(card);
  }
  // Packs the activeSelf flags of the five faces into one string, in the order video, circuit,
  // simulation, video done, circuit done. A card that shows only its circuit gives "01000", so one
  // comparison also catches a face that should be off.
  std::string Faces() const {
    std::string faces;
    for (auto* face : {card->gameObj_playVideo.Get(), card->gameObj_circuit.Get(), card->gameObj_codingsimulation.Get(),
                       card->gameObj_playVideoComplete.Get(), card->gameObj_circuitComplete.Get()})
      faces += face->activeSelf() ? '1' : '0';
    return faces;
  }
  LearningStepContentCard* card = nullptr;
};

TEST_F(StepContentCard, UnlockingShowsExactlyTheFaceOfTheKind) {
  struct Case {
    Kind kind;
    const char* faces;  // video, circuit, simulation, video done, circuit done
  };
  // One card runs through the three kinds in turn, so each round also proves that the face of the
  // round before was switched off. The loop leaves the simulation face on, and the checks below
  // build on that.
  for (const Case& c : {Case{Kind::VIDEO, "10000"}, Case{Kind::CIRCUIT, "01000"}, Case{Kind::SIMULATION, "00100"}}) {
    card->SetStepContentCardUnLocked(c.kind);
    EXPECT_EQ(Faces(), c.faces) << static_cast<int>(c.kind);
  }
  // The template starts this image at alpha 0, so the 1 comes from the unlock calls above, and it
  // outlasts the switch to the simulation.
  EXPECT_FLOAT_EQ(card->img_circuit->color.a, 1) << "the circuit image turned opaque";
  card->SetImageAlphaCircuit(0);
  EXPECT_FLOAT_EQ(card->img_circuit->color.a, 0);

  const std::string before = Faces();
  card->SetStepContentCardComplete(Kind::SIMULATION);
  EXPECT_EQ(Faces(), before) << "a simulation completes only through its fill";
  EXPECT_FLOAT_EQ(card->img_progress->fillAmount(), 0);
  card->SetStepContentCardComplete(Kind::CIRCUIT);
  // The simulation face is still on from the last unlock, and completing the circuit adds only the
  // circuit's completed face: "00100" becomes "00101".
  EXPECT_EQ(Faces(), "00101");
}

TEST_F(StepContentCard, AVideoFlipEndsAtOneSecondOnTheCompletedFaceAtRest) {
  card->SetStepContentCardUnLocked(Kind::VIDEO);
  card->SetStepContentCardCompleteAnimation(Kind::VIDEO);
  Seconds(0.4);
  EXPECT_TRUE(card->gameObj_playVideo->activeSelf());
  EXPECT_FALSE(card->gameObj_playVideoComplete->activeSelf());
  // Together with the 0.4 s above this makes 1.1 s, just past the end of the flip, so the check
  // does not depend on the exact frame in which it ends.
  Seconds(0.7);
  EXPECT_FALSE(card->gameObj_playVideo->activeSelf());
  EXPECT_TRUE(card->gameObj_playVideoComplete->activeSelf());
  // The flip turns the faces, so the completed one has to finish with no angle left on any axis,
  // or it would stay tilted.
  const engine::Vector3 rest = card->gameObj_playVideoComplete->transform()->localEulerAngles();
  EXPECT_NEAR(rest.x, 0, 1e-3);
  EXPECT_NEAR(rest.y, 0, 1e-3);
  EXPECT_NEAR(rest.z, 0, 1e-3);
}

TEST_F(StepContentCard, TheFillIsLinearOverOneAndAHalfSecondsAndVibratesOnceAtTheEnd) {
  card->SetStepContentCardUnLocked(Kind::SIMULATION);
  // Only the growth of the request list counts, so requests made before the animation do not
  // matter.
  const size_t vibrations = engine::Vibration::requests().size();
  card->SetSimulationCompleteAnimation(1);
  Seconds(0.75);
  // Half of 1.5 s gives half the fill. The tolerance of 0.03 equals 0.045 s of filling, which
  // leaves room for the size of a frame step.
  EXPECT_NEAR(card->img_progress->fillAmount(), 0.5f, 0.03f);
  EXPECT_EQ(card->txt_title->color, engine::Color::white);
  EXPECT_EQ(engine::Vibration::requests().size(), vibrations);
  // The total is now 1.55 s, just past the end, where the single vibration is due.
  Seconds(0.8);
  EXPECT_FLOAT_EQ(card->img_progress->fillAmount(), 1);
  ASSERT_EQ(engine::Vibration::requests().size(), vibrations + 1);
  EXPECT_EQ(engine::Vibration::requests().back(), 40);
}

TEST_F(StepContentCard, ATapRunsTheActionAndALanguageSwitchRetitles) {
  int taps = 0;
  card->OnClickCard = [&] { ++taps; };
  card->btn_card->Press();
  EXPECT_EQ(taps, 1);
  // The title is set once, by key. Both texts below follow from the language switch alone, so the
  // card has to look the key up again when the language changes.
  card->SetStepContentCardTitle("text_basic");
  ASSERT_TRUE(engine::Localization::SetCurrentLanguage("Korean"));
  EXPECT_EQ(card->txt_title->text, "기초");
  ASSERT_TRUE(engine::Localization::SetCurrentLanguage("English"));
  EXPECT_EQ(card->txt_title->text, "Basic");
}

}  // namespace
}  // namespace LearningCourse
