// The input sources on panels built in code: what the module reads from each widget, the labels the
// learner sees, the stick and rotary controls, the area test and the analytics event of each source.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/inputs/sources/ButtonSource.h"
#include "board/inputs/sources/DragTargetSources.h"
#include "board/inputs/sources/ImageRotater.h"
#include "board/inputs/sources/Joystick.h"
#include "board/inputs/sources/RotarySources.h"
#include "board/inputs/sources/SliderSources.h"
#include "board/inputs/sources/SoilMoistureSource.h"
#include "platform/cloud/Analytics.h"
#include "platform/core/device/Vibration.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"
#include "platform/device/i18n/Localization.h"
#include "platform/device/render/Renderer.h"
#include "platform/templates/Methods.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;

// Base fixture of the suite. It resets the loop before and after each test, and fixtures with
// their own SetUp must call this one first, before they create objects.
class Sources : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
  }
  void TearDown() override { engine::Loop::Reset(); }

  // A UI object; a root is made inactive, so that its tree awakes with its fields set at SetActive(true).
  static GameObject* UiObject(const std::string& name, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    if (!parent) go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    return go;
  }
  static engine::Text* Label(GameObject* parent) { return UiObject("Label", parent)->AddComponent<engine::Text>(); }
  static engine::Slider* NewSlider(GameObject* parent) { return UiObject("Slider", parent)->AddComponent<engine::Slider>(); }

  // Fills the source while its panel is still inactive and activates the panel last. It does not
  // call StartWithDefaultValue, so a test that needs min and max on the slider, or the label bound
  // to it, must call that itself.
  template <class S>
  static S* SliderPanel(float min, float max, bool withLabel, const std::string& unit = "") {
    GameObject* panel = UiObject("Panel");
    auto* source = panel->AddComponent<S>();
    source->slider = NewSlider(panel);
    source->min = min;
    source->max = max;
    if (withLabel) source->txt_value = Label(panel);
    source->unitText = unit;
    panel->SetActive(true);
    return source;
  }
};

// ---- slider sources ----

TEST_F(Sources, SliderReadsItsValueAndLabelsItWithTheFractionDroppedAndTheUnit) {
  auto* source = SliderPanel<Simulation::SliderSource>(0, 1023, true);
  // This binds the label to the slider. Without it, the SetValue below would move the slider but
  // leave the text unchanged.
  source->StartWithDefaultValue();
  source->slider->SetValue(1023);
  EXPECT_EQ(source->GetValue(), 1023);
  EXPECT_EQ(source->txt_value->text, "1023");

  struct Case {
    float value;
    const char* unit;
    const char* label;
  };
  // The fraction is cut towards zero, neither rounded nor floored: -2.7 shows -2 where flooring
  // would give -3, and 0.9 shows 0 where rounding would give 1.
  for (const Case& c : {Case{41.7f, "%", "41%"}, Case{-2.7f, "C", "-2C"}, Case{0.9f, "", "0"}}) {
    SCOPED_TRACE(c.label);
    source->unitText = c.unit;
    source->SetText(c.value);
    EXPECT_EQ(source->txt_value->text, c.label);
  }
  // The cases above leave their own unit behind, so the source goes back to a bare number before
  // the label is compared with "0".
  source->unitText = "";
  // Moving off the minimum first gives the reset something to undo.
  source->slider->SetValue(700);
  source->Reset();
  EXPECT_EQ(source->GetValue(), 0);
  EXPECT_EQ(source->txt_value->text, "0");
}

TEST_F(Sources, SliderTakesItsRangeAtStart) {
  auto* source = SliderPanel<Simulation::SliderSource>(10, 20, false);
  source->StartWithDefaultValue();
  EXPECT_EQ(source->slider->minValue, 10);
  EXPECT_EQ(source->slider->maxValue, 20);
  // 99 lies above the range, so the slider holds it at the maximum of 20.
  source->slider->SetValue(99);
  EXPECT_EQ(source->GetValue(), 20);
}

TEST_F(Sources, PhotoresistorGivenUpsideDownRunsTopToBottomAndReadsZeroAfterReset) {
  // The light must exist under this name before StartWithDefaultValue runs, because that is when
  // the source looks it up.
  GameObject* sun = GameObject::Create("Directional Light");
  auto* light = sun->AddComponent<engine::Light>();
  // min is 1023 and max is 0, the upside-down order. The slider is expected to end up with the
  // ordinary range 0 to 1023 and show the reversal only in its direction.
  auto* source = SliderPanel<CdsSource>(1023, 0, true);
  source->StartWithDefaultValue();
  EXPECT_EQ(source->slider->direction, engine::Slider::Direction::TOP_TO_BOTTOM);
  EXPECT_EQ(source->slider->minValue, 0);
  EXPECT_EQ(source->slider->maxValue, 1023);
  source->slider->SetValue(900);
  source->Reset();
  EXPECT_EQ(source->GetValue(), 0);
  EXPECT_EQ(source->txt_value->text, "0");
  // At value 0 the position in the range is 0, so the intensity is 1 − 0.85 × 0 = 1.
  EXPECT_FLOAT_EQ(light->intensity, 1);

  // The scene darkens as the reading rises: 1 − 0.85 × the position in the range.
  for (auto [value, intensity] : {std::pair{1023.0f, 0.15f}, {511.5f, 0.575f}, {0.0f, 1.0f}}) {
    SCOPED_TRACE(value);
    // 1023 is position 1 and gives 1 − 0.85 = 0.15; 511.5 is position 0.5 and gives 1 − 0.425 =
    // 0.575.
    source->slider->SetValue(value);
    EXPECT_NEAR(light->intensity, intensity, 1e-5);
  }
  EXPECT_EQ(source->txt_value->text, "0");
}

TEST_F(Sources, PhotoresistorInOrderKeepsTheTemplateDirection) {
  auto* source = SliderPanel<CdsSource>(0, 1023, false);
  source->StartWithDefaultValue();
  EXPECT_EQ(source->slider->direction, engine::Slider::Direction::LEFT_TO_RIGHT);
  EXPECT_EQ(source->light.Get(), nullptr);
  source->Reset();  // no light in the scene: nothing to dim
  EXPECT_EQ(source->GetValue(), 0);
}

TEST_F(Sources, DhtSliderResetsToTheMiddleOfItsRange) {
  auto* source = SliderPanel<Dht11Source>(0, 50, true, "C");
  source->StartWithDefaultValue();
  // 3 is neither an end nor the middle of the range, so a reading of 25 afterwards can only come
  // from the reset.
  source->slider->SetValue(3);
  source->Reset();
  EXPECT_EQ(source->GetValue(), 25);
  EXPECT_EQ(source->txt_value->text, "25C");
}

TEST_F(Sources, SoundReadsItsTemplateRangeTimes1023) {
  auto* source = SliderPanel<Simulation::SoundSource>(0, 500, false);
  source->StartWithDefaultValue();  // keeps the template's range of 0 to 1
  source->slider->SetValue(0.5f);
  // 0.5 × 1023 = 511.5, and the cast to int on the next line drops the half.
  EXPECT_FLOAT_EQ(source->GetValue(), 511.5f);
  EXPECT_EQ(static_cast<int>(source->GetValue()), 511);
  source->Reset();
  EXPECT_EQ(source->GetValue(), 0);
}

// ---- button ----

TEST_F(Sources, ButtonReadsItsPressValuesMovesItsCapAndBuzzesOncePerPress) {
  GameObject* panel = UiObject("Button");
  auto* source = panel->AddComponent<Simulation::ButtonSource>();
  engine::Transform* cap = GameObject::Create("Cap", panel)->transform();
  source->tr_button = cap;
  source->onDownValue = 1;
  source->onUpValue = 0;
  source->downPosition = {0, -0.2f, 0};
  panel->SetActive(true);
  // Buzzes are counted from this size on, so requests already in the list do not disturb the
  // checks.
  const size_t buzzes = engine::Vibration::requests().size();

  EXPECT_EQ(source->GetValue(), 0);
  source->OnClickDownButton();
  EXPECT_EQ(source->GetValue(), 1);
  EXPECT_EQ(cap->localPosition(), (engine::Vector3{0, -0.2f, 0}));
  // A fatal check, since back() on the next line needs a list that is not empty.
  ASSERT_EQ(engine::Vibration::requests().size(), buzzes + 1);
  EXPECT_EQ(engine::Vibration::requests().back(), 40);

  // A reset releases the button but leaves the cap where it is.
  source->Reset();
  EXPECT_EQ(source->GetValue(), 0);
  EXPECT_EQ(cap->localPosition(), (engine::Vector3{0, -0.2f, 0}));

  source->OnClickDownButton();
  source->OnClickUpButton();
  EXPECT_EQ(source->GetValue(), 0);
  EXPECT_EQ(cap->localPosition(), engine::Vector3::zero);
  // Two presses, one reset and one release have happened by now. Only the presses added a request.
  EXPECT_EQ(engine::Vibration::requests().size(), buzzes + 2);

  source->onDownValue = 0;  // a button wired the other way round
  source->onUpValue = 1;
  // The button is up and no press or release followed the new values, so the reading comes from
  // onUpValue at the moment of the call, not from a number stored at the last event.
  EXPECT_EQ(source->GetValue(), 1);
}

// ---- soil moisture ----

class SoilGauge : public Sources {
 protected:
  void SetUp() override {
    Sources::SetUp();
    GameObject* panel = UiObject("Soil");
    source = panel->AddComponent<SoilMoistureSource>();
    source->img_soilMoisture = UiObject("Gauge", panel)->AddComponent<engine::Image>();
    source->btn_wateringCan = UiObject("Can", panel)->AddComponent<engine::Button>();
    // The gauge starts at its driest level, the fill that reads 0, so that each test begins from a
    // known point.
    source->img_soilMoisture->SetFillAmount(0.05f);
    panel->SetActive(true);
    engine::Loop::Tick(0);  // Start, so that physics steps reach the gauge
  }
  // One tick of 0.02 s stands for one physics step, so 50 steps make the full second after which
  // the gauge dries once.
  void PhysicsSteps(int steps) {
    for (int i = 0; i < steps; ++i) engine::Loop::Tick(0.02);
  }
  float Fill() const { return source->img_soilMoisture->fillAmount(); }
  SoilMoistureSource* source = nullptr;
};

TEST_F(SoilGauge, ReadsZeroWhenDriestAndRisesWithEachClickOfTheWateringCan) {
  EXPECT_EQ(source->GetValue(), 0);
  for (int i = 0; i < 3; ++i) source->btn_wateringCan->onClick.Invoke();
  // 0.05 + 3 × 0.05 = 0.2, which reads (0.2 − 0.05) ÷ 0.95 × 1023 = 161.53.
  EXPECT_NEAR(Fill(), 0.2f, 1e-6);
  EXPECT_NEAR(source->GetValue(), 161.53f, 0.01);
  EXPECT_EQ(static_cast<int>(source->GetValue()), 161);

  source->img_soilMoisture->SetFillAmount(1);
  EXPECT_FLOAT_EQ(source->GetValue(), 1023);
  source->FillSoilMoisture();  // the image keeps its fill within [0, 1]
  EXPECT_FLOAT_EQ(Fill(), 1);
}

TEST_F(SoilGauge, DriesBy005PerSecondOfPhysicsStepsDownTo005) {
  source->img_soilMoisture->SetFillAmount(0.5f);
  // 49 steps are 0.98 s, just short of a second, so nothing has dried yet. The single step after
  // it completes the second and takes 0.05 off.
  PhysicsSteps(49);
  EXPECT_FLOAT_EQ(Fill(), 0.5f);
  PhysicsSteps(1);
  EXPECT_NEAR(Fill(), 0.45f, 1e-6);
  // Twenty more seconds would take off 20 × 0.05 = 1, more than the 0.45 left, so the fill must
  // stop at its floor of 0.05 instead of reaching 0.
  PhysicsSteps(50 * 20);
  EXPECT_NEAR(Fill(), 0.05f, 1e-6);
  source->Reset();  // the gauge keeps drying across runs, and a reset waters nothing
  EXPECT_NEAR(Fill(), 0.05f, 1e-6);
  EXPECT_EQ(source->GetValue(), 0);
}

TEST_F(SoilGauge, DoesNotDryWhileTimeStands) {
  source->img_soilMoisture->SetFillAmount(0.5f);
  engine::Time::SetTimeScale(0);
  // At normal speed these 100 ticks would be two seconds and bring the fill down to 0.4.
  PhysicsSteps(100);
  EXPECT_FLOAT_EQ(Fill(), 0.5f);
}

// ---- joystick ----

class Stick : public Sources {
 protected:
  // Two sources share one stick: x has the default axis and the label, y has isAxisY set. The
  // tests depend on the numbers chosen here: the back is 200 wide, which gives a radius of 100,
  // and its centre is at (500, 400).
  void SetUp() override {
    Sources::SetUp();
    GameObject* panel = UiObject("Joystick");
    stick = panel->AddComponent<Joystick>();
    GameObject* back = UiObject("Back", panel);
    auto* backRect = static_cast<engine::RectTransform*>(back->transform());
    backRect->sizeDelta = {200, 200};
    backRect->anchoredPosition = {500, 400};
    stick->img_back = backRect;
    stick->img_knob = static_cast<engine::RectTransform*>(UiObject("Knob", back)->transform());
    x = panel->AddComponent<JoystickSource>();
    x->joystick = stick;
    x->txt_value = Label(panel);
    y = panel->AddComponent<JoystickSource>();
    y->joystick = stick;
    y->isAxisY = true;
    panel->SetActive(true);
    engine::Loop::Tick(0);
  }
  // Sends a press, or a drag when drag is true, and then ticks one frame before the caller looks
  // at the stick.
  void Touch(Vector2 screenPoint, bool drag = false) {
    engine::PointerEventData event;
    event.position = screenPoint;
    drag ? stick->OnDrag(event) : stick->OnPointerDown(event);
    engine::Loop::Tick(1.0 / 60);
  }
  Joystick* stick = nullptr;
  JoystickSource* x = nullptr;
  JoystickSource* y = nullptr;
};

TEST_F(Stick, AxesReadFromTheStickDirection) {
  struct Case {
    Vector2 direction;
    float x, y;
  };
  // Each axis maps −1 to 1 onto 0 to 1023 with 511.5 at rest. X rises to the right, (0.5 + 1) ÷ 2
  // × 1023 = 767.25, while Y runs the other way: stick up (1) reads 0 and stick down (−1) reads
  // 1023.
  for (const Case& c : {Case{{0, 0}, 511.5f, 511.5f}, Case{{-1, 1}, 0, 0}, Case{{1, -1}, 1023, 1023},
                        Case{{0.5f, 0}, 767.25f, 511.5f}}) {
    SCOPED_TRACE(testing::Message() << c.direction.x << "," << c.direction.y);
    stick->normalizedDirection = c.direction;
    EXPECT_FLOAT_EQ(x->GetValue(), c.x);
    EXPECT_FLOAT_EQ(y->GetValue(), c.y);
  }
}

TEST_F(Stick, KnobFollowsTheFingerWithinItsRadiusAndReturnsOnRelease) {
  EXPECT_FLOAT_EQ(stick->radius, 100);
  x->StartWithDefaultValue();
  // 50 to the right of the centre with a radius of 100 gives a direction of 0.5.
  Touch({550, 400});  // halfway right
  EXPECT_TRUE(stick->isTouch);
  EXPECT_FLOAT_EQ(stick->normalizedDirection.x, 0.5f);
  EXPECT_FLOAT_EQ(x->GetValue(), 767.25f);
  // The label belongs to the X source but shows both axes, each with its fraction dropped: 767.25
  // becomes 767 and 511.5 becomes 511.
  EXPECT_EQ(x->txt_value->text, "X(767) Y(511)");

  // The point is 300 below the centre, three times the radius. The direction is held at −1 and the
  // knob at −100.
  Touch({500, 100}, true);  // far below: held at the rim
  EXPECT_FLOAT_EQ(stick->normalizedDirection.y, -1);
  EXPECT_FLOAT_EQ(y->GetValue(), 1023);
  EXPECT_EQ(stick->img_knob->anchoredPosition, (Vector2{0, -100}));

  engine::PointerEventData up;
  // No tick follows the release, so the knob and both readings must be back at the centre as soon
  // as the call returns.
  stick->OnPointerUp(up);
  EXPECT_FALSE(stick->isTouch);
  EXPECT_EQ(stick->img_knob->anchoredPosition, Vector2::zero);
  EXPECT_FLOAT_EQ(x->GetValue(), 511.5f);
  EXPECT_FLOAT_EQ(y->GetValue(), 511.5f);
}

TEST_F(Stick, StickOfNoSizeStaysAtRest) {
  // The radius is overwritten after activation, which had set it from the back's size. An offset
  // of (60, 20) cannot be divided by 0, so the direction has to stay zero and the reading at its
  // centre.
  stick->radius = 0;
  Touch({560, 420});
  EXPECT_EQ(stick->normalizedDirection, Vector2::zero);
  EXPECT_FLOAT_EQ(x->GetValue(), 511.5f);
}

// ---- rotary controls ----

class Rotary : public Sources {
 protected:
  // Builds a rotary image centred at (400, 300). Without panelOut the panel is activated here.
  // With it, the panel is handed back inactive, so that the caller can add a source or set a
  // rotation first and must then activate it.
  ImageRotater* Rotater(bool limited, float min, float max, GameObject** panelOut = nullptr) {
    GameObject* panel = UiObject("Panel");
    GameObject* image = UiObject("Image", panel);
    auto* rect = static_cast<engine::RectTransform*>(image->transform());
    rect->anchoredPosition = {400, 300};
    rect->sizeDelta = {200, 200};
    auto* rotater = image->AddComponent<ImageRotater>();
    rotater->isLimitRotation = limited;
    rotater->minAngle = min;
    rotater->maxAngle = max;
    if (panelOut) *panelOut = panel;
    else panel->SetActive(true);
    return rotater;
  }
  // Raises the control's event directly in place of a drag, so its listeners receive exactly the
  // requested angle and no pointer geometry is involved.
  static void TurnTo(ImageRotater* rotater, float degrees) { rotater->onAngleChanged.Invoke(Quaternion::Euler(0, 0, degrees)); }
};

TEST_F(Rotary, LimitedControlFollowsTheSixArcRules) {
  struct Case {
    float min, max, requested, shown;
  };
  // Requests outside the arc end at the nearer end. For 30 to 330, 340 goes to 330 and 10 goes to
  // 30, while 0, equally far from both, goes to 30. For 0 to 180 the change comes between 269,
  // held at 180, and 271, held at 0.
  const std::vector<Case> cases = {
      {30, 330, 180, 180}, {30, 330, 340, 330}, {30, 330, 359, 330}, {30, 330, 10, 30}, {30, 330, 0, 30},
      {0, 180, 90, 90},    {0, 180, 300, 0},    {0, 180, 271, 0},    {0, 180, 200, 180}, {0, 180, 269, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "arc " << c.min << "-" << c.max << " asked " << c.requested);
    // Each case gets its own control, because a rotation left by one case could otherwise pass for
    // the result of the next.
    ImageRotater* rotater = Rotater(true, c.min, c.max);
    TurnTo(rotater, c.requested);
    EXPECT_NEAR(rotater->GetRotation(), c.shown, 1e-3);
  }
}

TEST_F(Rotary, AngleInNoRuleLeavesTheRotationAsItWas) {
  ImageRotater* rotater = Rotater(true, 90, 120);  // h = 15: 130 is past the end and not snapped
  TurnTo(rotater, 100);
  TurnTo(rotater, 130);
  // The rotation ends at 120, the end of the arc, neither at the requested 130 nor at the earlier
  // 100.
  EXPECT_NEAR(rotater->GetRotation(), 120, 1e-3);
  // 200 is far from both ends. The control is expected to ignore it and keep the 120 of the turn
  // before.
  TurnTo(rotater, 200);
  EXPECT_NEAR(rotater->GetRotation(), 120, 1e-3);
  // 15 is half the width of the arc, (120 − 90) ÷ 2.
  EXPECT_FLOAT_EQ(rotater->angleDiff(), 15);
}

TEST_F(Rotary, DragSweepingFortyFiveDegreesCounterClockwiseTurnsTheImageBy45) {
  ImageRotater* rotater = Rotater(false, 0, 360);
  engine::PointerEventData event;
  event.position = {500, 300};  // right of the centre (400, 300)
  rotater->OnPointerDown(event);
  // 0.7853982 is 45 degrees in radians, so the pointer moves along a circle of radius 100 around
  // the centre of the image.
  event.position = {400 + 100 * std::cos(0.7853982f), 300 + 100 * std::sin(0.7853982f)};
  rotater->OnDrag(event);
  EXPECT_NEAR(rotater->GetRotation(), 45, 1e-3);
  event.position = {400, 400};  // straight up: 90 from the press
  rotater->OnDrag(event);
  // The sweep is measured from the press and not from the previous drag; adding it to the 45
  // already reached would give 135.
  EXPECT_NEAR(rotater->GetRotation(), 90, 1e-3);
}

TEST_F(Rotary, KnobReadsItsScaleFallingOverTheArc) {
  GameObject* panel = nullptr;
  ImageRotater* rotater = Rotater(true, 30, 330, &panel);
  auto* knob = panel->AddComponent<KnobSource>();
  knob->rotater = rotater;
  knob->scale = 1023;
  panel->SetActive(true);
  knob->Reset();
  // The reset puts the control at 0 although the arc begins at 30, so a reset is not held to the
  // limits as a turn is.
  EXPECT_FLOAT_EQ(rotater->GetRotation(), 0);
  EXPECT_FLOAT_EQ(knob->GetValue(), 1023);  // before the arc: normalized 0

  struct Case {
    float angle, normalized, value;
  };
  // At 180 the normalized value is (180 − 30) ÷ 300 = 0.5 and the reading (1 − 0.5) × 1023 =
  // 511.5. The start of the arc therefore reads the full scale and its end reads 0.
  for (const Case& c : {Case{180, 0.5f, 511.5f}, Case{30, 0, 1023}, Case{330, 1, 0}}) {
    SCOPED_TRACE(c.angle);
    TurnTo(rotater, c.angle);
    EXPECT_NEAR(rotater->GetNormalizedValue(), c.normalized, 1e-5);
    EXPECT_NEAR(knob->GetValue(), c.value, 1e-2);
  }
  TurnTo(rotater, 180);
  EXPECT_EQ(static_cast<int>(knob->GetValue()), 511);
  knob->Reset();
  EXPECT_FLOAT_EQ(rotater->GetRotation(), 0);
}

TEST_F(Rotary, NormalizedValueIsNotCappedAndAnArcOfNoWidthReadsZero) {
  ImageRotater* unlimited = Rotater(false, 0, 180);
  TurnTo(unlimited, 270);
  // 270 ÷ 180 = 1.5: a control without limits can turn past maxAngle, and the value goes above 1
  // with it.
  EXPECT_NEAR(unlimited->GetNormalizedValue(), 1.5f, 1e-5);

  ImageRotater* flat = Rotater(false, 90, 90);
  TurnTo(flat, 120);
  // With minAngle equal to maxAngle the width to divide by is 0, so the result is fixed at 0
  // instead of being infinite or not a number.
  EXPECT_EQ(flat->GetNormalizedValue(), 0);
}

TEST_F(Rotary, ResetTurnsBackToTheRotationAtFirstActivation) {
  GameObject* panel = nullptr;
  ImageRotater* rotater = Rotater(false, 0, 360, &panel);
  // Set while the panel is inactive, so that 20 is the rotation in place at first activation and
  // the one a reset must restore, not 0.
  rotater->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 20));
  panel->SetActive(true);
  TurnTo(rotater, 200);
  rotater->ResetAngle();
  EXPECT_NEAR(rotater->GetRotation(), 20, 1e-3);
}

TEST_F(Rotary, TiltReadsOneBetween80And280ExclusiveAndLabelsIt) {
  // The texts must be loaded before StartWithDefaultValue, which joins each of them with its
  // reading in brackets.
  engine::Localization::ImportCsv("Key,English\ntext_tilted,Tilted\ntext_notTilted,Upright\n");
  GameObject* panel = nullptr;
  ImageRotater* rotater = Rotater(false, 0, 360, &panel);
  auto* tilt = panel->AddComponent<TiltSource>();
  tilt->rotater = rotater;
  tilt->txt_value = Label(panel);
  panel->SetActive(true);
  tilt->StartWithDefaultValue();
  EXPECT_EQ(tilt->tilted, "Tilted(1)");
  EXPECT_EQ(tilt->notTilted, "Upright(0)");

  struct Case {
    float angle;
    float value;
    const char* label;
  };
  // The limits themselves are outside: 80 and 280 read 0, while 80.5 and 279.5 read 1.
  for (const Case& c : {Case{80, 0, "Upright(0)"}, Case{80.5f, 1, "Tilted(1)"}, Case{279.5f, 1, "Tilted(1)"},
                        Case{280, 0, "Upright(0)"}, Case{0, 0, "Upright(0)"}, Case{180, 1, "Tilted(1)"}}) {
    SCOPED_TRACE(c.angle);
    TurnTo(rotater, c.angle);
    EXPECT_EQ(tilt->GetValue(), c.value);
    EXPECT_EQ(tilt->txt_value->text, c.label);
  }
  tilt->Reset();
  EXPECT_EQ(tilt->GetValue(), 0);
  EXPECT_EQ(tilt->txt_value->text, "Upright(0)");
}

TEST_F(Rotary, TiltLabelFollowsTheRequestedRotationBeforeTheArcLimit) {
  GameObject* panel = nullptr;
  ImageRotater* rotater = Rotater(true, 0, 60, &panel);
  auto* tilt = panel->AddComponent<TiltSource>();
  tilt->rotater = rotater;
  tilt->txt_value = Label(panel);
  panel->SetActive(true);
  tilt->StartWithDefaultValue();  // no language pack: the keys read empty
  // The label is set from the requested 100, which lies between 80 and 280 and so counts as
  // tilted. The reading uses the rotation after the limit, 60, and stays 0. The two may therefore
  // disagree on a limited control.
  TurnTo(rotater, 100);
  EXPECT_EQ(tilt->txt_value->text, "(1)");
  EXPECT_EQ(tilt->GetValue(), 0);  // held at 60
}

// ---- drag targets ----

class DragTargets : public Sources {
 protected:
  // Builds a source with its target and the four corners of its field of view, all set before the
  // panel is activated. Tests then move the target with Place and read the source again.
  template <class S>
  S* Source(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    GameObject* panel = UiObject("Panel");
    auto* source = panel->AddComponent<S>();
    source->rtr_target = static_cast<engine::RectTransform*>(UiObject("Target", panel)->transform());
    source->vertexA = a;
    source->vertexB = b;
    source->vertexC = c;
    source->vertexD = d;
    panel->SetActive(true);
    return source;
  }
  static void Place(engine::RectTransform* target, Vector2 at) { target->anchoredPosition = at; }
};

TEST_F(DragTargets, IrReadsLowWhileTheObstacleIsInViewAndACornerCountsAsInside) {
  auto* ir = Source<Simulation::IrSource>({-300, 400}, {300, 400}, {100, -400}, {-100, -400});
  EXPECT_FLOAT_EQ(ir->error, 131965.0f);
  // The parallel sides are 600 and 200 long and 800 apart: (600 + 200) ÷ 2 × 800 = 320000.
  EXPECT_FLOAT_EQ(ir->CalculateTrapezoidArea(), 320000);
  EXPECT_FLOAT_EQ(Simulation::FieldOfViewSource::CalculateTriangleArea({0, 0}, {4, 0}, {0, 3}), 6);
  // The middle of the field and two of its corners, A and C. A corner is the edge case, where the
  // target is only just in view.
  for (Vector2 inside : {Vector2{0, 0}, Vector2{-300, 400}, Vector2{100, -400}}) {
    Place(ir->rtr_target.Get(), inside);
    EXPECT_EQ(ir->GetValue(), 0) << inside.x << "," << inside.y;
  }
  Place(ir->rtr_target.Get(), {3000, 3000});
  EXPECT_FALSE(ir->IsRectangleInsideTrapezoid());
  EXPECT_EQ(ir->GetValue(), 1);
}

TEST_F(DragTargets, UltrasonicReadsTheTargetsDistanceInViewAnd100Otherwise) {
  auto* sonar = Source<UltrasonicSource>({-150, 195}, {150, 195}, {50, -213}, {-50, -213});
  EXPECT_FLOAT_EQ(sonar->error, 4071.0f);
  struct Case {
    Vector2 at;
    float cm;
  };
  // In view, the distance is the height above the lower edge as a share of the field's height,
  // times 100: (0 + 213) ÷ 408 × 100 = 52.21. The lower edge gives 0 and the upper one 100, the
  // same number as a target out of view. (0, 900) would scale to about 273 but is out of view and
  // reads 100.
  for (const Case& c : {Case{{0, 0}, 52.205882f}, Case{{0, -213}, 0}, Case{{-150, 195}, 100},
                        Case{{400, 0}, 100}, Case{{0, 900}, 100}}) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    Place(sonar->rtr_target.Get(), c.at);
    EXPECT_NEAR(sonar->GetValue(), c.cm, 1e-3);
  }
}

TEST_F(DragTargets, WaterLevelReadsFromTheTargetsHeight) {
  GameObject* panel = UiObject("Panel");
  auto* water = panel->AddComponent<WaterLevelSource>();
  water->rtr_target = static_cast<engine::RectTransform*>(UiObject("Level", panel)->transform());
  panel->SetActive(true);
  struct Case {
    float y, reading;
  };
  // The readings between the ends fit (293 − y) ÷ 290 × 1023: 100 gives 680.83 and 223 gives
  // 246.93. Below 3 the reading is held at 1023. At the other end it does not glide down to 0 at
  // 293 but drops from 246.93 at 223 straight to 0 at 224.
  for (const Case& c : {Case{100, 680.83f}, Case{250, 0}, Case{2, 1023}, Case{3, 1023}, Case{224, 0},
                        Case{293, 0}, Case{400, 0}, Case{223, 246.93f}}) {
    SCOPED_TRACE(c.y);
    Place(water->rtr_target.Get(), {0, c.y});
    EXPECT_NEAR(water->GetValue(), c.reading, 0.01);
  }
  Place(water->rtr_target.Get(), {0, 100});
  EXPECT_EQ(static_cast<int>(water->GetValue()), 680);
}

// ---- analytics ----

TEST_F(Sources, EachSourceLogsItsInputTypeWhenItsPanelAsks) {
  // One panel carries all the sources, with none of their widgets set, so SendEventLog has to work
  // without a slider, image or target.
  GameObject* panel = UiObject("Panel");
  struct Case {
    engine::Component* source;
    const char* inputType;
  };
  const std::vector<Case> cases = {
      {panel->AddComponent<CdsSource>(), "photoResistor"},
      {panel->AddComponent<Dht11Source>(), "dht11"},
      {panel->AddComponent<Simulation::SoundSource>(), "soundSensor"},
      {panel->AddComponent<SoilMoistureSource>(), "soilMoisture"},
      {panel->AddComponent<JoystickSource>(), "joystick"},
      {panel->AddComponent<KnobSource>(), "potentiometer"},
      {panel->AddComponent<TiltSource>(), "tiltSensor"},
      {panel->AddComponent<Simulation::IrSource>(), "irSensor"},
      {panel->AddComponent<UltrasonicSource>(), "ultrasonicSensor"},
      {panel->AddComponent<WaterLevelSource>(), "waterLevel"},
  };
  panel->SetActive(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inputType);
    const size_t before = engine::cloud::Analytics::events().size();
    // The method is called by its name through the registry, so a source whose SendEventLog is not
    // registered fails here even if the method exists.
    ASSERT_TRUE(engine::MethodRegistry::Invoke(c.source, "SendEventLog"));
    const auto events = engine::cloud::Analytics::events();
    // Exactly one new event is expected per call. The check is fatal because the lines after it
    // read the last event.
    ASSERT_EQ(events.size(), before + 1);
    EXPECT_EQ(events.back().name, "clicked_inputDevice");
    EXPECT_EQ(events.back().parameters,
              (std::vector<engine::cloud::Parameter>{{"inputType", std::string(c.inputType)}}));
  }
}

}  // namespace
