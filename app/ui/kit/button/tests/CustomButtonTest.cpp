/*
 * Builds buttons and their helpers from JSON templates, drives them, and compares what the live
 * objects then show. Button cases mostly go through Make, which puts a ButtonTemplate tree under
 * the canvas root and hooks the fixture's counters to the button's events; input then comes from
 * injected mouse state, the UI driver or a direct call. Results are read from the counters, the
 * shared audio recorder, the background image, the box sizes or the shadow effect. Several loops
 * call SetUp and TearDown for each row, so the counters, which SetUp leaves alone, have to be
 * zeroed by hand between rows.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "app/audio/AudioManager.h"
#include "app/ui/kit/button/ButtonCompanions.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/button/CustomTransition.h"
#include "app/ui/kit/button/ShadowEffectExtension.h"
#include "app/ui/kit/testing/KitTemplates.h"
#include "platform/core/device/Input.h"
#include "platform/core/loop/Time.h"
#include "platform/device/audio/Audio.h"
#include "platform/ui/canvas/Layout.h"
#include "platform/ui/driver/UiDriver.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/testing/UiTestSupport.h"

namespace KIVO {
namespace {

using DesignSystem::CustomButton;
using testing::Json;

// The same three colours as ButtonTemplate gives the ColorTransition, so the two places must
// change together. They all differ, which lets a test tell the shown state from the background
// colour alone.
const engine::Color kDefault{1, 1, 1, 1}, kPressed{0.5f, 0.5f, 0.5f, 1}, kDisabled{0.2f, 0.2f, 0.2f, 1};

// The button family's template: "Btn_Main" (a CustomButton 80 high) with its background "Image_Bg"
// (recoloured by a ColorTransition, shadowed by a ShadowTransition), the label "Txt_Main" and the
// icon "Img_Icon" (40 wide). extra fields go onto the CustomButton.
Json ButtonTemplate(const Json& extra = Json::object(), bool withLabel = true, bool withIcon = false) {
  // References name their objects, so each name here must match a child built further down.
  Json button = {{"txt_main", {{"ref", "Txt_Main"}}},
                 {"img_icon", {{"ref", "Img_Icon"}}},
                 {"transitionTargets", {{{"ref", "Image_Bg"}}}}};
  // A reference goes away together with its child, so the button has no label or icon field naming
  // an object that was not built.
  if (!withLabel) button.erase("txt_main");
  if (!withIcon) button.erase("img_icon");
  // Extra fields are written last and replace a base field of the same name; one test swaps out
  // transitionTargets this way.
  for (const auto& [key, value] : extra.items()) button[key] = value;
  Json children = Json::array();
  // The background stays the first child: the inner shadow test reaches it as children[0] to add a
  // ShadowTransition.
  children.push_back({{"name", "Image_Bg"},
                      {"components",
                       {{{"type", "RectTransform"}, {"fields", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}}},
                        {{"type", "Image"}},
                        {{"type", "DropShadow"}},
                        {{"type", "ColorTransition"},
                         {"fields",
                          {{"graphic", {{"ref", "Image_Bg"}}},
                           {"defaultColor", {1, 1, 1, 1}},
                           {"pressedColor", {0.5, 0.5, 0.5, 1}},
                           {"disabledColor", {0.2, 0.2, 0.2, 1}}}}}}}});
  // The label and the icon have raycastTarget off, so a press at the centre of the button lands on
  // the background behind them.
  if (withLabel)
    children.push_back({{"name", "Txt_Main"},
                        {"components",
                         {{{"type", "RectTransform"}, {"fields", {{"sizeDelta", {100, 80}}}}},
                          {{"type", "Typography"}, {"fields", {{"text", "Save"}, {"fontSize", 36}, {"raycastTarget", false}}}}}}});
  if (withIcon)
    children.push_back({{"name", "Img_Icon"},
                        {"components",
                         {{{"type", "RectTransform"}, {"fields", {{"sizeDelta", {40, 40}}}}},
                          {{"type", "Image"}, {"fields", {{"raycastTarget", false}}}}}}});
  // CustomButton is the second component, and the inner shadow test edits its fields as
  // components[1]; a component put before it would shift that index.
  return {{"name", "Btn_Main"},
          {"layer", 5},
          {"components",
           {{{"type", "RectTransform"}, {"fields", {{"sizeDelta", {300, 80}}}}},
            {{"type", "CustomButton"}, {"fields", button}}}},
          {"children", children}};
}

class CustomButtonTest : public engine::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    AudioManager* audio = AudioManager::Instance();
    audio->Initialize();
    // The two clips have different names, so the recorder can show which sound was played and not
    // only that one was.
    audio->SfxContainers[UI_SFX_TYPE::UI_CLICK_DEFAULT] = std::make_shared<engine::AudioClip>("click", 0.2f);
    audio->SfxContainers[UI_SFX_TYPE::UI_CLICK_BACK] = std::make_shared<engine::AudioClip>("back", 0.2f);
    // The recorder is shared by the whole process, so calls left by an earlier row or test would
    // otherwise be counted in this one.
    engine::AudioRecorder::Clear();
  }

  // Builds the tree, counts the button's events and runs one frame so that the components have
  // started before the test acts. The button pointer is replaced on each call, while the counters
  // keep adding up across calls.
  CustomButton* Make(const Json& tree) {
    engine::GameObject* obj = testing::Build(tree, root());
    button = obj->GetComponent<CustomButton>();
    button->onClick.AddListener([this] { ++clicks; });
    button->onPointerDown.AddListener([this] { ++downs; });
    button->onPointerUp.AddListener([this] { ++ups; });
    Frame();
    return button;
  }

  // A press and release at the button's centre with the given mouse button (0 left, 1 right, 2 middle).
  void ClickWith(int mouseButton) {
    // The press and the release each get a frame of their own; injected within one frame, the
    // button would already be up again when the input is read.
    engine::Input::InjectMousePosition({960, 540});
    engine::Input::InjectMouseButton(mouseButton, true);
    Frame();
    engine::Input::InjectMouseButton(mouseButton, false);
    Frame();
  }

  static int Sounds() {
    int n = 0;
    // The comparison adds 1 for a PlayOneShot call and 0 for any other, so other audio operations
    // do not disturb the count.
    for (const auto& call : engine::AudioRecorder::Calls()) n += call.operation == "PlayOneShot";
    return n;
  }
  // Reads the image's color, which the ColorTransition writes. The tint is a separate value,
  // checked on its own where a test needs it.
  engine::Color BackgroundColour() const {
    return button->transform()->Find("Image_Bg")->gameObject()->GetComponent<engine::Image>()->color;
  }

  CustomButton* button = nullptr;
  int clicks = 0, downs = 0, ups = 0;
};

// ---- events ----

TEST_F(CustomButtonTest, EventsFollowThePointerButtonTheBlockAndTheInteractableFlag) {
  struct Case {
    const char* name;
    int mouseButton;
    bool blockClick, interactable;
    UI_SFX_TYPE sound;
    int clicks, downs, ups, sounds;
  };
  // The last four numbers are clicks, downs, ups and sounds. A blocked click still raises down and
  // up but neither the click nor its sound, while a button that is not interactable raises
  // nothing. With the NONE sound the click still counts and only the audio is missing.
  const Case cases[] = {
      {"primary", 0, false, true, UI_SFX_TYPE::UI_CLICK_DEFAULT, 1, 1, 1, 1},
      {"secondary", 1, false, true, UI_SFX_TYPE::UI_CLICK_DEFAULT, 0, 0, 0, 0},
      {"middle", 2, false, true, UI_SFX_TYPE::UI_CLICK_DEFAULT, 0, 0, 0, 0},
      {"IsBlockClick", 0, true, true, UI_SFX_TYPE::UI_CLICK_DEFAULT, 0, 1, 1, 0},
      {"not interactable", 0, false, false, UI_SFX_TYPE::UI_CLICK_DEFAULT, 0, 0, 0, 0},
      {"NONE sound", 0, false, true, UI_SFX_TYPE::NONE, 1, 1, 1, 0},
      {"back sound", 0, false, true, UI_SFX_TYPE::UI_CLICK_BACK, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Make(ButtonTemplate({{"clickSoundType", static_cast<int>(c.sound)}, {"interactable", c.interactable}}));
    // The block is set through the setter after building, whereas the sound and the interactable
    // flag come in through the template fields.
    button->SetIsBlockClick(c.blockClick);
    // Cleared again after Make, so that only sounds caused by the click below are counted.
    engine::AudioRecorder::Clear();
    ClickWith(c.mouseButton);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(downs, c.downs);
    EXPECT_EQ(ups, c.ups);
    EXPECT_EQ(Sounds(), c.sounds);
    TearDown();
    // SetUp does not touch the counters; without this line the second row would start from the
    // first row's 1, 1, 1.
    clicks = downs = ups = 0;
  }
}

TEST_F(CustomButtonTest, TheDriverClicksItAndTheDumpShowsItAsAButton) {
  Make(ButtonTemplate());
  ASSERT_TRUE(engine::ui::Click("Canvas/Btn_Main"));
  EXPECT_EQ(clicks, 1);
  // Exactly one recorded call also rules out a second sound for the same click. The template names
  // no sound, so this shows the default one, "click".
  ASSERT_EQ(engine::AudioRecorder::Calls().size(), 1u);
  EXPECT_EQ(engine::AudioRecorder::Calls()[0].clip, "click");
  // The two leading spaces are the indent of a child of the canvas, and the line break at the end
  // makes sure that nothing follows the tag.
  EXPECT_NE(engine::ui::Dump().find("  Btn_Main [Button]\n"), std::string::npos) << engine::ui::Dump();
  button->SetInteractable(false);
  EXPECT_NE(engine::ui::Dump().find("  Btn_Main [Button disabled]\n"), std::string::npos) << engine::ui::Dump();
}

// Follows one button through normal, pressed, released and disabled, then builds a second one
// whose target list cannot show any state.
TEST_F(CustomButtonTest, StatesGoToEveryTransitionTargetAndAnEmptyListShowsNothing) {
  Make(ButtonTemplate());
  EXPECT_EQ(BackgroundColour(), kDefault);
  ASSERT_TRUE(engine::ui::Press("Canvas/Btn_Main"));
  EXPECT_EQ(BackgroundColour(), kPressed);
  ASSERT_TRUE(engine::ui::Release("Canvas/Btn_Main"));
  EXPECT_EQ(BackgroundColour(), kDefault);  // highlighted and selected show the default colour
  button->SetInteractable(false);
  EXPECT_EQ(BackgroundColour(), kDisabled);

  SetUp();
  // The list holds one null entry rather than being empty, so pressing also has to get past a
  // target that is not there. The background keeps its default colour.
  Make(ButtonTemplate({{"transitionTargets", Json::array({nullptr})}}));
  ASSERT_TRUE(engine::ui::Press("Canvas/Btn_Main"));
  EXPECT_EQ(BackgroundColour(), kDefault);
  // Were the tint to change as well, the background would be darkened twice, once by the
  // transition and once by the selectable.
  auto* image = button->transform()->Find("Image_Bg")->gameObject()->GetComponent<engine::Image>();
  EXPECT_EQ(image->tint, engine::Color::white) << "the selectable's own tint is not applied";
}

TEST_F(CustomButtonTest, SubmitShowsPressedUntilTheFadeDurationHasPassedInUnscaledTime) {
  // A scale of 0 stops scaled time completely, so in the second round the pressed look can only
  // end if the wait runs on unscaled time.
  for (float timeScale : {1.0f, 0.0f}) {
    SCOPED_TRACE(timeScale);
    SetUp();
    // The fade of 0.1 s lies between the two checks below: at 60 frames a second, 4 frames make
    // 0.067 s and 8 make 0.133 s.
    Make(ButtonTemplate({{"colors", {{"fadeDuration", 0.1}}}}));
    // Set after Make, so the button is built and started at normal speed in both rounds.
    engine::Time::SetTimeScale(timeScale);
    engine::BaseEventData submit;
    // A submit has no pointer press or release, yet it gives the same click and sound as a pointer
    // click, and the pressed look appears at once without waiting for a frame.
    button->OnSubmit(submit);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Sounds(), 1);
    EXPECT_EQ(BackgroundColour(), kPressed);
    engine::Loop::RunFrames(4);  // 0.067 s
    EXPECT_EQ(BackgroundColour(), kPressed);
    engine::Loop::RunFrames(4);  // 0.133 s
    EXPECT_EQ(BackgroundColour(), kDefault);
    // The time scale is global, so leaving it at 0 would freeze scaled time for whatever runs
    // next.
    engine::Time::SetTimeScale(1);
    TearDown();
    clicks = 0;
  }
}

TEST_F(CustomButtonTest, SubmitOnANonInteractableButtonDoesNothing) {
  Make(ButtonTemplate({{"interactable", false}}));
  engine::BaseEventData submit;
  button->OnSubmit(submit);
  EXPECT_EQ(clicks, 0);
  // The disabled colour is there from the start, since the template sets interactable to false,
  // and the submit must not swap it for the pressed one.
  EXPECT_EQ(BackgroundColour(), kDisabled);
}

// ---- automatic width ----

// Text metrics: 0.5 × fontSize per Latin character, so each character of a 36 px label is 18 wide.
TEST_F(CustomButtonTest, FitSizeGivesTheWidthsAndPositionsOfItsRules) {
  // Four characters at 18 give 72, and the nineteen of the long label, spaces included, give 342.
  // The first fits into the fixed width of 200 and the second does not.
  const std::string shortLabel = "Save";                 // 72
  const std::string longLabel = "A much longer label";  // 342
  struct Case {
    const char* name;
    bool label, icon, fixed, iconLeft;
    std::string text;
    float width, labelWidth, labelX, iconX;
    bool autoSized;
  };
  // Auto width is the content plus space 10 plus twice the padding of 20: 72 + 10 + 40 = 122, or
  // 162 with the 40 wide icon; an icon alone takes no space. Beside an icon the label moves by (40
  // + 10) / 2 = 25 and the icon by (72 + 10) / 2 = 41 the other way, which centres the pair. At a
  // fixed 200 a long label gets 200 - 40 - 40 - 10 = 110 next to an icon, but the full 200 without
  // one.
  const Case cases[] = {
      {"label only, auto", true, false, false, true, shortLabel, 72 + 10 + 40, 72, 0, 0, false},
      {"label only, auto, long", true, false, false, true, longLabel, 342 + 10 + 40, 342, 0, 0, false},
      {"label only, fixed, short", true, false, true, true, shortLabel, 200, 72, 0, 0, false},
      {"label only, fixed, long", true, false, true, true, longLabel, 200, 200, 0, 0, true},
      {"icon left, auto", true, true, false, true, shortLabel, 72 + 40 + 10 + 40, 72, 25, -41, false},
      {"icon right, auto", true, true, false, false, shortLabel, 162, 72, -25, 41, false},
      {"icon left, fixed, short", true, true, true, true, shortLabel, 200, 72, 25, -41, false},
      {"icon left, fixed, long", true, true, true, true, longLabel, 200, 110, 25, -60, true},
      {"icon right, fixed, long", true, true, true, false, longLabel, 200, 110, -25, 60, true},
      {"icon only, auto", false, true, false, true, "", 40 + 2 * 20, 0, 0, 0, false},
      {"icon only, fixed", false, true, true, true, "", 200, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Make(ButtonTemplate({{"isAutoWidth", true},
                         {"isFixedWidth", c.fixed},
                         {"fixedWidth", 200},
                         {"sidePadding", 20},
                         {"space", 10},
                         {"isIconLeft", c.iconLeft}},
                        c.label, c.icon));
    auto* box = static_cast<engine::RectTransform*>(button->transform());
    if (c.label) {
      // The text is replaced after building and auto sizing is cleared, so the flag checked below
      // can only have been set by the fit.
      button->txt_main->text = c.text;
      button->txt_main->enableAutoSizing = false;
    }
    // Called directly, so the result does not depend on the delayed fit that follows the start.
    button->FitSize();
    EXPECT_FLOAT_EQ(box->sizeDelta.x, c.width);
    EXPECT_FLOAT_EQ(box->sizeDelta.y, 80) << "the height stays";
    if (c.label) {
      const KIVO::Typography* label = button->txt_main.Get();
      EXPECT_FLOAT_EQ(label->rectTransform()->sizeDelta.x, c.labelWidth);
      EXPECT_FLOAT_EQ(label->rectTransform()->sizeDelta.y, 80);
      EXPECT_FLOAT_EQ(label->rectTransform()->anchoredPosition.x, c.labelX);
      EXPECT_EQ(label->enableAutoSizing, c.autoSized);
      // The font size itself stays at 36 even when the label has to shrink. It becomes the upper
      // limit of the auto sizing, so the text can get smaller but not larger than designed.
      EXPECT_FLOAT_EQ(label->fontSize, 36);
      if (c.autoSized) {
        EXPECT_FLOAT_EQ(label->fontSizeMax, 36);
      }
    }
    if (c.icon) {
      EXPECT_FLOAT_EQ(button->img_icon->rectTransform()->anchoredPosition.x, c.iconX);
    }
    TearDown();
  }
}

// Here nothing calls FitSize directly: the first fit comes from the start and the second from
// enabling the object again.
TEST_F(CustomButtonTest, FitSizeRunsShortlyAfterStartAndWritesALayoutElementWhenThereIsOne) {
  Json tree = ButtonTemplate({{"isAutoWidth", true}, {"sidePadding", 20}, {"space", 10}});
  tree["components"].push_back({{"type", "LayoutElement"}});
  Make(tree);  // one frame: started, FitSize is due 0.001 s later
  auto* element = button->GetComponent<engine::LayoutElement>();
  Frame();
  // 72 for "Save" + 10 space + 40 padding. With a LayoutElement the width goes there, and the
  // button's own box keeps the 300 of the template.
  EXPECT_FLOAT_EQ(element->preferredWidth, 122);
  EXPECT_FLOAT_EQ(static_cast<engine::RectTransform*>(button->transform())->sizeDelta.x, 300) << "a layout group sizes it";

  button->txt_main->text = "Saved!";  // 108
  // Switching the object off and on triggers the new fit, which is seen after one more frame: 108
  // + 10 + 40 = 158.
  button->gameObject()->SetActive(false);
  button->gameObject()->SetActive(true);
  Frame();
  EXPECT_FLOAT_EQ(element->preferredWidth, 158) << "enabling fits the size again";
}

// In both halves the width must stay at the template's 300: first because auto width is off, then
// because there is neither a label nor an icon to measure.
TEST_F(CustomButtonTest, FitSizeDoesNothingWithoutAutoWidthOrWithoutContent) {
  Make(ButtonTemplate({{"isAutoWidth", false}}));
  button->FitSize();
  EXPECT_FLOAT_EQ(static_cast<engine::RectTransform*>(button->transform())->sizeDelta.x, 300);
  SetUp();
  Make(ButtonTemplate({{"isAutoWidth", true}}, false, false));
  button->FitSize();
  EXPECT_FLOAT_EQ(static_cast<engine::RectTransform*>(button->transform())->sizeDelta.x, 300);
}

// ---- shadows ----

TEST_F(CustomButtonTest, ShadowLevelsWriteTheirSixSettings) {
  struct Row {
    SHADOW_TYPE type;
    bool inset;
    float size, spread, distance, angle, alpha;
  };
  // The distance stands before the angle here, while ShadowPreset lists the angle first; mind this
  // when copying values between the two. Every level is black, so only the alpha differs.
  const Row rows[] = {
      {SHADOW_TYPE::TYPE_00, false, 0, 0, 0, 0, 0},
      {SHADOW_TYPE::TYPE_MINUS_01, true, 15, 0, 3, 45, 0.32f},
      {SHADOW_TYPE::TYPE_MINUS_02, true, 30, 0, 6, 45, 0.32f},
      {SHADOW_TYPE::TYPE_PLUS_01, false, 4, 0.315f, 1, 45, 0.31f},
      {SHADOW_TYPE::TYPE_PLUS_02, false, 14, 0.067f, 4, 90, 0.31f},
      {SHADOW_TYPE::TYPE_PLUS_03, false, 20, 0, 8, 90, 0.15f},
      {SHADOW_TYPE::TYPE_PLUS_04, false, 35, 0, 13, 90, 0.15f},
      {SHADOW_TYPE::TYPE_PLUS_05, false, 60, 0, 20, 90, 0.15f},
      {SHADOW_TYPE::TYPE_PLUS_06, false, 80, 0, 30, 90, 0.15f},
  };
  engine::GameObject* obj = engine::testing::MakeBox("Shadowed", root(), {100, 100})->gameObject();
  // The effect is added before the transition, so it is already on the object when the transition
  // looks for it.
  auto* effect = obj->AddComponent<engine::DropShadow>();
  auto* transition = obj->AddComponent<ShadowTransition>();
  ASSERT_EQ(transition->shadow.Get(), effect) << "taken from its own object";
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.type));
    transition->SetShadow(row.type);
    EXPECT_EQ(effect->inset, row.inset);
    EXPECT_FLOAT_EQ(effect->size, row.size);
    EXPECT_FLOAT_EQ(effect->spread, row.spread);
    EXPECT_FLOAT_EQ(effect->offsetDistance, row.distance);
    EXPECT_FLOAT_EQ(effect->offsetAngle, row.angle);
    EXPECT_EQ(effect->color, engine::Color(0, 0, 0, row.alpha));
  }
  // The value 9 is cast in to get past the type check of the enumeration. The error has to name
  // the parameter, so a different out_of_range from deeper down would not pass.
  try {
    transition->SetShadow(static_cast<SHADOW_TYPE>(9));
    ADD_FAILURE() << "no error for a level outside the enumeration";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("'type'"), std::string::npos) << e.what();
  }
  // 80 is the size from the last row, TYPE_PLUS_06. It must survive the failed call, so the level
  // has to be looked up before the effect is written.
  EXPECT_FLOAT_EQ(effect->size, 80) << "the effect keeps its settings";
}

// Goes from TYPE_PLUS_02 to TYPE_MINUS_01 and back. The sizes 14 and 15 are close together, so the
// inset flag and the angle, 90 against 45, show the switch more clearly.
TEST_F(CustomButtonTest, PressingSwitchesToTheInnerShadowAndReleasingRestoresTheOuterOne) {
  Json tree = ButtonTemplate();
  tree["children"][0]["components"].push_back(
      {{"type", "ShadowTransition"},
       {"fields", {{"defaultShadowType", static_cast<int>(SHADOW_TYPE::TYPE_PLUS_02)},
                   {"pressedShadowType", static_cast<int>(SHADOW_TYPE::TYPE_MINUS_01)}}}});
  tree["components"][1]["fields"]["transitionTargets"] = Json::array({{{"ref", "Image_Bg"}}});
  Make(tree);
  // transitionTargets takes the first CustomTransition of Image_Bg: the colour; add the shadow too.
  auto* shadowTransition = button->transform()->Find("Image_Bg")->gameObject()->GetComponent<ShadowTransition>();
  // The transition is added to the list of the running button, so a press reaches the colour and
  // the shadow together.
  button->transitionTargets.emplace_back(shadowTransition);
  auto* effect = shadowTransition->shadow.Get();
  ASSERT_TRUE(engine::ui::Press("Canvas/Btn_Main"));
  EXPECT_TRUE(effect->inset);
  EXPECT_FLOAT_EQ(effect->size, 15);
  EXPECT_FLOAT_EQ(effect->offsetDistance, 3);
  EXPECT_FLOAT_EQ(effect->offsetAngle, 45);
  EXPECT_EQ(effect->color, engine::Color(0, 0, 0, 0.32f));
  ASSERT_TRUE(engine::ui::Release("Canvas/Btn_Main"));
  EXPECT_FALSE(effect->inset);
  EXPECT_FLOAT_EQ(effect->size, 14);
  EXPECT_FLOAT_EQ(effect->offsetAngle, 90);
}

TEST_F(CustomButtonTest, ATemporaryShadowIsUndoneExactlyAndRepeatsAreSafe) {
  auto* effect = engine::testing::MakeBox("Card", root(), {100, 100})->gameObject()->AddComponent<engine::DropShadow>();
  // The fields follow the order of ShadowPreset: inset, size, spread, angle, distance, colour. The
  // values are unlike those of the presets applied below, so a preset left behind would be
  // noticed.
  const ShadowPreset original{false, 7.25f, 0.125f, 33.5f, 2.75f, engine::Color(0.1f, 0.2f, 0.3f, 0.4f)};
  ShadowEffectExtension::SetShadowType(effect, original);
  // Compares with EXPECT_EQ and not with a float tolerance, because a restore copies the stored
  // numbers and has nothing to round.
  auto expectOriginal = [&] {
    const ShadowPreset now = ShadowEffectExtension::GetCurrentPreset(effect);
    EXPECT_EQ(now.Inset, original.Inset);
    EXPECT_EQ(now.Size, original.Size);
    EXPECT_EQ(now.Spread, original.Spread);
    EXPECT_EQ(now.OffsetAngle, original.OffsetAngle);
    EXPECT_EQ(now.OffsetDistance, original.OffsetDistance);
    EXPECT_EQ(now.Color.r, original.Color.r);
    EXPECT_EQ(now.Color.a, original.Color.a);
  };

  ShadowEffectExtension::SetShadowTemporary(effect, Enum::SHADOW_PRESET_TYPE::MINUS_01);
  EXPECT_TRUE(effect->inset);
  EXPECT_FLOAT_EQ(effect->size, 15);
  EXPECT_FLOAT_EQ(effect->offsetDistance, 3);
  // This preset shares its size 15 and distance 3 with SHADOW_TYPE::TYPE_MINUS_01 but not its
  // colour, which is a bluish grey here and black there.
  EXPECT_EQ(effect->color, engine::Color(96 / 255.0f, 97 / 255.0f, 112 / 255.0f, 82 / 255.0f));
  ShadowEffectExtension::ResetShadow(effect);
  expectOriginal();
  EXPECT_FALSE(ShadowEffectExtension::HasTemporary(effect));

  // Twice: the second keeps the first remembered settings, so the reset restores the original.
  ShadowEffectExtension::SetShadowTemporary(effect, Enum::SHADOW_PRESET_TYPE::MINUS_01);
  // The second preset does reach the effect, as the size of 30 shows; only the remembered settings
  // are left as they were.
  ShadowEffectExtension::SetShadowTemporary(effect, Enum::SHADOW_PRESET_TYPE::MINUS_02);
  EXPECT_FLOAT_EQ(effect->size, 30);
  ShadowEffectExtension::ResetShadow(effect);
  expectOriginal();

  // A reset with nothing remembered changes nothing.
  ShadowEffectExtension::ResetShadow(effect);
  expectOriginal();
}

// ---- companions ----

// A scroll view "Scroll" 400 × 400 whose content holds one item with the companion under test.
class ButtonCompanionTest : public CustomButtonTest {
 protected:
  // Builds the scroll view with one 300 × 100 item and adds the given components to that item. The
  // content is 1200 high in a 400 high view, so there are 800 to scroll, and only vertically. Make
  // is not used here, so the inherited button stays null and the counters stay at 0.
  engine::GameObject* MakeList(const Json& itemComponents) {
    auto box = [](float w, float h) { return Json{{"type", "RectTransform"}, {"fields", {{"sizeDelta", {w, h}}}}}; };
    // The item carries an Image so that the pointer has a graphic to hit.
    Json item = {{"name", "Item"}, {"components", Json::array({box(300, 100), Json{{"type", "Image"}}})}};
    for (const auto& c : itemComponents) item["components"].push_back(c);
    Json content = {{"name", "Content"}, {"components", Json::array({box(400, 1200)})}, {"children", Json::array({item})}};
    Json scroll = {{"type", "ScrollRect"}, {"fields", {{"content", {{"ref", "Content"}}}, {"horizontal", false}}}};
    Json tree = {{"name", "Scroll"},
                 {"components", Json::array({box(400, 400), Json{{"type", "Image"}}, scroll})},
                 {"children", Json::array({content})}};
    engine::GameObject* obj = testing::Build(tree, root());
    Frame();
    return obj;
  }
  // A drag upwards makes this value grow, so the tests compare it before and after.
  static float ContentY(engine::GameObject* list) {
    return list->GetComponent<engine::ScrollRect>()->content->anchoredPosition.y;
  }
};

TEST_F(ButtonCompanionTest, AScrollThatBeganOnTheButtonScrollsAndDoesNotClick) {
  engine::GameObject* list = MakeList({{{"type", "CustomButton"}}, {{"type", "ButtonScrollExtension"}, {"fields", {{"btn", {{"ref", "Content/Item"}}}}}}});
  auto* item = list->transform()->Find("Content/Item")->gameObject()->GetComponent<CustomButton>();
  // A local counter, since the fixture's listeners are attached only by Make.
  int itemClicks = 0;
  item->onClick.AddListener([&] { ++itemClicks; });
  const float before = ContentY(list);
  ASSERT_TRUE(engine::ui::Press("Scroll/Content/Item"));
  // Moves the held pointer up by 20, from 540 to 560, which is enough to begin a drag. The block
  // must be in place at this point, before the pointer is released.
  engine::Input::InjectMousePosition({960, 560});
  Frame();
  EXPECT_TRUE(item->IsBlockClick()) << "blocked from the start of the drag";
  ASSERT_TRUE(engine::ui::Release("Scroll/Content/Item"));
  EXPECT_FALSE(item->IsBlockClick());
  ASSERT_TRUE(engine::ui::Drag("Scroll/Content/Item", {0, 120}));
  EXPECT_GT(ContentY(list), before) << "the drag reached the scroll view";
  EXPECT_EQ(itemClicks, 0);
  EXPECT_FALSE(item->IsBlockClick()) << "released again on pointer up";
  // A plain click after the drags must count again, which shows that the block does not outlast
  // the gesture.
  ASSERT_TRUE(engine::ui::Click("Scroll/Content/Item"));
  EXPECT_EQ(itemClicks, 1);
}

// The same 120 drag that moves the list in the test above must leave it where it was, and the
// scroll view has to be enabled again once the pointer is up.
TEST_F(ButtonCompanionTest, DragsOnADragUponButtonOrAButtonInsideScrollNeverScroll) {
  for (const char* type : {"DragUponButton", "ButtonInsideScroll"}) {
    SCOPED_TRACE(type);
    SetUp();
    engine::GameObject* list = MakeList({{{"type", type}}});
    const float before = ContentY(list);
    ASSERT_TRUE(engine::ui::Drag("Scroll/Content/Item", {0, 120}));
    EXPECT_FLOAT_EQ(ContentY(list), before);
    EXPECT_TRUE(list->GetComponent<engine::ScrollRect>()->enabled());
    TearDown();
  }
}

TEST_F(ButtonCompanionTest, AButtonInsideScrollHoldsTheScrollViewWhileThePointerIsDown) {
  engine::GameObject* list = MakeList({{{"type", "ButtonInsideScroll"}}});
  auto* scroll = list->GetComponent<engine::ScrollRect>();
  // The list is given a speed as if it were still gliding, so the check for zero below proves that
  // the press stopped it.
  scroll->velocity = {0, 500};
  ASSERT_TRUE(engine::ui::Press("Scroll/Content/Item"));
  EXPECT_FALSE(scroll->enabled());
  EXPECT_EQ(scroll->velocity, engine::Vector2::zero);
  ASSERT_TRUE(engine::ui::Release("Scroll/Content/Item"));
  EXPECT_TRUE(scroll->enabled());
}

}  // namespace
}  // namespace KIVO
