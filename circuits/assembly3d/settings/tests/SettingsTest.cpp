// The resistor and potentiometer panels and the colour palettes, built in code: the values the panels
// show and raise for typed resistances, and the palettes' lookups.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/palette/KIVOColor.h"
#include "circuits/assembly3d/settings/ColorSetting.h"
#include "circuits/assembly3d/settings/PotentiometerSetting.h"
#include "circuits/assembly3d/settings/ResistorSetting.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/testing/JournalTest.h"
#include "platform/ui/graphics/Graphic.h"

namespace Circuit {
namespace {

using Band = UI::ResistorSetting::RESISTOR_BAND_COLOR;
using engine::Color;
using engine::GameObject;
using engine::Material;

// Builds the resistor panel in code with three band images and twelve distinct materials. The
// latest raised materials land in raised, which stays empty until the panel raises something, so a
// test can tell "nothing raised" from a result.
class ResistorPanel : public engine::testing::JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    GameObject* root = GameObject::Create("ResistorSetting");
    // Awake reads the input field and copies the materials once, so the root stays inactive until
    // both are assigned and is activated afterwards.
    root->SetActive(false);
    field = GameObject::Create("inputField_resistance", root)->AddComponent<engine::InputField>();
    for (int i = 0; i < 3; ++i)
      bands.push_back(GameObject::Create("band" + std::to_string(i), root)->AddComponent<engine::Image>());
    for (int slot = 0; slot < 12; ++slot) materials.push_back(std::make_shared<Material>());
    setting = root->AddComponent<UI::ResistorSetting>();
    setting->inputField_resistance = engine::Ref<engine::InputField>(field);
    for (engine::Image* band : bands) setting->img_bands.emplace_back(band);
    setting->materials = materials;
    root->SetActive(true);
    setting->OnValueInput.AddListener([this](const UI::BandMaterials& m) { raised = m; });
  }
  // The slot of each raised material, in the raised order.
  std::vector<int> RaisedSlots() const {
    // Compares pointers, which works because each slot has its own Material. A material raised
    // twice gives its slot twice, as in {0, 0, 1} for "1", and a null one gives no slot. The
    // caller must check that raised holds a value first.
    std::vector<int> slots;
    for (const auto& m : *raised)
      for (int slot = 0; slot < 12; ++slot)
        if (materials[slot] == m) slots.push_back(slot);
    return slots;
  }
  std::vector<Color> BandColors() const {
    std::vector<Color> colors;
    for (engine::Image* band : bands) colors.push_back(band->color);
    return colors;
  }
  static Color Of(Band band) { return UI::ResistorSetting::DisplayColorOf(band); }

  engine::InputField* field = nullptr;
  std::vector<engine::Image*> bands;
  std::vector<std::shared_ptr<Material>> materials;
  UI::ResistorSetting* setting = nullptr;
  std::optional<UI::BandMaterials> raised;
};

// Covers one digit, two digits, rounding down to two digits and the length limit. The bands are
// listed as shown (first, second, factor), while the slots are listed as raised (first, factor,
// second), so "4700" shows 4, 7, 2 and raises 4, 2, 7. The fifteen-digit text is cut to 12 and
// nine zeros, which is eleven characters and factor 9.
TEST_F(ResistorPanel, TypedValuesGiveTheirBandsMaterialsAndFieldText) {
  struct Case {
    std::string typed, field;
    std::vector<Band> bands;
    std::vector<int> materialSlots;  // first digit, factor, second digit
  };
  const Case cases[] = {
      {"1", "1", {Band::BLACK, Band::BROWN, Band::BLACK}, {0, 0, 1}},
      {"5", "5", {Band::BLACK, Band::GREEN, Band::BLACK}, {0, 0, 5}},
      {"10", "10", {Band::BROWN, Band::BLACK, Band::BLACK}, {1, 0, 0}},
      {"47", "47", {Band::YELLOW, Band::PURPLE, Band::BLACK}, {4, 0, 7}},
      {"4700", "4700", {Band::YELLOW, Band::PURPLE, Band::RED}, {4, 2, 7}},
      {"4799", "4700", {Band::YELLOW, Band::PURPLE, Band::RED}, {4, 2, 7}},
      {"123456789012345", "12000000000", {Band::BROWN, Band::RED, Band::WHITE}, {1, 9, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Without the reset, a case that raises nothing would be checked against the previous case's
    // materials.
    raised.reset();
    field->SetTextWithoutNotify(c.typed);
    setting->OnSubmitResistance(c.typed);
    EXPECT_EQ(field->text(), c.field);
    ASSERT_TRUE(raised.has_value());
    EXPECT_EQ(RaisedSlots(), c.materialSlots);
    EXPECT_EQ(BandColors(), (std::vector<Color>{Of(c.bands[0]), Of(c.bands[1]), Of(c.bands[2])}));
  }
}

// Goes through the field instead of calling the handler, so it fails if Awake does not add its
// listener. "220" is 22 with factor 1, hence slots 2, 1, 2.
TEST_F(ResistorPanel, TheFieldsSubmitReachesThePanel) {
  field->SetTextWithoutNotify("220");
  field->ActivateInputField();
  field->Submit();
  ASSERT_TRUE(raised.has_value());
  EXPECT_EQ(RaisedSlots(), (std::vector<int>{2, 1, 2}));
}

// A valid "47" comes first, so the bands hold known colours that a wrongly accepted text would
// change. Clearing raised afterwards makes a later value proof of an unwanted event.
TEST_F(ResistorPanel, ATextThatIsNotAllDigitsChangesNothingAndRaisesNothing) {
  setting->OnSubmitResistance("47");
  raised.reset();
  const std::vector<Color> before = BandColors();
  for (const std::string typed : {"4a7", "", "-47", "4 7"}) {
    SCOPED_TRACE(typed);
    field->SetTextWithoutNotify(typed);
    setting->OnSubmitResistance(typed);
    EXPECT_FALSE(raised.has_value());
    EXPECT_EQ(BandColors(), before) << "the bands stay as the part shows them";
    EXPECT_EQ(field->text(), typed);
  }
}

// Needs no panel because DisplayColorOf is static. It pins the palette-based colours to fixed
// values, so a change to the shared palette that alters BLACK, ORANGE or SILVER shows up here.
TEST(ResistorBands, TheTableHoldsGoldAndSilverAndTheDesignColours) {
  EXPECT_EQ(UI::ResistorSetting::DisplayColorOf(Band::BLACK), KIVO::OpaqueColor(0x232527));
  EXPECT_EQ(UI::ResistorSetting::DisplayColorOf(Band::ORANGE), KIVO::OpaqueColor(0xDB2D1F));
  EXPECT_EQ(UI::ResistorSetting::DisplayColorOf(Band::GOLD), Color(0.5921569f, 0.47058824f, 0.09019608f, 1));
  EXPECT_EQ(UI::ResistorSetting::DisplayColorOf(Band::SILVER), KIVO::OpaqueColor(0xB4B8BC));
}

// The potentiometer counterpart of the resistor fixture: the field is assigned while the root is
// inactive, since Awake returns without adding a listener when it has none. raised keeps the
// latest label.
class PotentiometerPanel : public engine::testing::JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    GameObject* root = GameObject::Create("PotentiometerSetting");
    root->SetActive(false);
    field = GameObject::Create("inputField_potentiometer", root)->AddComponent<engine::InputField>();
    setting = root->AddComponent<UI::PotentiometerSetting>();
    setting->inputField_potentiometer = engine::Ref<engine::InputField>(field);
    root->SetActive(true);
    setting->OnValueInput.AddListener([this](const std::string& label) { raised = label; });
  }
  engine::InputField* field = nullptr;
  UI::PotentiometerSetting* setting = nullptr;
  std::optional<std::string> raised;
};

// Each case is submitted through the field, so the listener, the shortening and the label are
// tested together. "1234567" becomes 1234000, then 1.234, and is cut to 1.2MΩ. "123456789" first
// loses a character to the limit of eight, so it reads as 12.3MΩ and not as 123.4MΩ.
TEST_F(PotentiometerPanel, TypedValuesGiveTheirLabelAndFieldText) {
  const struct {
    std::string typed, field, label;
  } cases[] = {
      {"5", "5", "5Ω"},
      {"123", "123", "123Ω"},
      {"470", "470", "470Ω"},
      {"1000", "1000", "1KΩ"},
      {"4700", "4700", "4.7KΩ"},
      {"0999", "0999", "0.9KΩ"},
      {"12345", "12340", "12.3KΩ"},
      {"1234567", "1234000", "1.2MΩ"},
      {"99999999", "99990000", "99.9MΩ"},
      {"123456789", "12340000", "12.3MΩ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    raised.reset();
    field->SetTextWithoutNotify(c.typed);
    field->ActivateInputField();
  field->Submit();
    EXPECT_EQ(field->text(), c.field);
    // The fallback text makes a missing event a readable mismatch instead of a read of an empty
    // optional.
    EXPECT_EQ(raised.value_or("<none>"), c.label);
  }
}

// "1.5" fails because the point is not a digit: the panel takes whole ohms. raised starts empty in
// each test and no valid text is submitted here, so it needs no reset.
TEST_F(PotentiometerPanel, ATextThatIsNotAllDigitsChangesNothingAndRaisesNothing) {
  for (const std::string typed : {"12a45", "", "1.5"}) {
    SCOPED_TRACE(typed);
    field->SetTextWithoutNotify(typed);
    setting->OnSubmitPotentiometer(typed);
    EXPECT_FALSE(raised.has_value());
    EXPECT_EQ(field->text(), typed) << "the field keeps what was typed";
  }
}

// Builds a palette of four child buttons but just three materials and three colours, so the last
// child has no entry. Events are appended to a list, which lets a test count them as well as read
// their values.
class Palette : public engine::testing::JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    root = GameObject::Create("Palette");
    for (int i = 0; i < 4; ++i) {
      GameObject* child = GameObject::Create("color" + std::to_string(i), root);
      buttons.push_back(child->AddComponent<DesignSystem::CustomButton>());
    }
    setting = root->AddComponent<Assembling::ColorSetting>();
    for (int i = 0; i < 3; ++i) setting->materials.push_back(std::make_shared<Material>());
    setting->colors = {KIVO::OpaqueColor(0xFF0000), KIVO::OpaqueColor(0x00FF00), KIVO::OpaqueColor(0x0000FF)};
    setting->OnValueInput.AddListener([this](const std::shared_ptr<Material>& m, Color c) { raised.push_back({m, c}); });
    // The tests click the buttons directly, so this tick has to come after the children, lists and
    // listener are in place.
    engine::Loop::Tick(0.02);  // Start wires the buttons
  }
  GameObject* root = nullptr;
  std::vector<DesignSystem::CustomButton*> buttons;
  Assembling::ColorSetting* setting = nullptr;
  std::vector<std::pair<std::shared_ptr<Material>, Color>> raised;
};

// Button 1 must raise the material and the colour of the same index. The count staying at one
// after button 3 shows that the fourth child raises nothing.
TEST_F(Palette, EachColourButtonRaisesItsMaterialAndColourAndTheLastChildIsNoButton) {
  buttons[1]->onClick.Invoke();
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].first, setting->materials[1]);
  EXPECT_EQ(raised[0].second, setting->colors[1]);
  buttons[3]->onClick.Invoke();
  EXPECT_EQ(raised.size(), 1u) << "the last child is not a colour button";
}

// The two lookups fall back differently: an unknown material gives the first colour, while an
// unknown colour gives a null material, which callers have to handle.
TEST_F(Palette, LookupsFindTheFirstEntryAndFallBack) {
  EXPECT_EQ(setting->GetColor(setting->materials[2].get()), setting->colors[2]);
  Material stranger;
  EXPECT_EQ(setting->GetColor(&stranger), setting->colors[0]) << "a material not in the palette";
  EXPECT_EQ(setting->GetMaterial(setting->colors[1]), setting->materials[1]);
  EXPECT_EQ(setting->GetMaterial(Color(0.5f, 0.5f, 0.5f, 1)), nullptr);
}

// Three materials against one colour leave index 0 as the sole complete pair. Button 2 therefore
// stays silent, and looking up the colour of material 2 gives the first colour. The test has no
// fixture, so it resets the loop itself before and after.
TEST(PaletteLengths, ListsOfDifferentLengthsUseOnlyTheIndicesBothHave) {
  engine::Log::SetConsoleEnabled(false);
  engine::Loop::Reset();
  GameObject* root = GameObject::Create("Palette");
  std::vector<DesignSystem::CustomButton*> buttons;
  for (int i = 0; i < 4; ++i)
    buttons.push_back(GameObject::Create("c" + std::to_string(i), root)->AddComponent<DesignSystem::CustomButton>());
  auto* setting = root->AddComponent<Assembling::ColorSetting>();
  setting->materials = {std::make_shared<Material>(), std::make_shared<Material>(), std::make_shared<Material>()};
  setting->colors = {KIVO::OpaqueColor(0xFF0000)};
  int raised = 0;
  // Captures a local by reference, so the listener must not be invoked after this test body ends.
  setting->OnValueInput.AddListener([&](const std::shared_ptr<Material>&, Color) { ++raised; });
  engine::Loop::Tick(0.02);
  buttons[2]->onClick.Invoke();
  EXPECT_EQ(raised, 0) << "button 2 has a material but no colour";
  buttons[0]->onClick.Invoke();
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(setting->GetColor(setting->materials[2].get()), setting->colors[0]);
  engine::Loop::Reset();
}

}  // namespace
}  // namespace Circuit
