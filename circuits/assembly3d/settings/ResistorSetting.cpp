/*
 * Turns a submitted digit text into three colour bands and their materials. Awake fills the band
 * table and hooks the field's submit to OnSubmitResistance, which checks the text, shortens it
 * with ModifyInput, colours the images through ShowBands and raises the materials found by
 * MaterialOf. Awake has to run after materials is filled, because the table copies the list once
 * and later lookups read the table alone.
 */
#include "circuits/assembly3d/settings/ResistorSetting.h"

#include <algorithm>

#include "app/ui/palette/KIVOColor.h"

namespace Circuit::UI {

using Band = ResistorSetting::RESISTOR_BAND_COLOR;

bool IsDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

engine::Color ResistorSetting::DisplayColorOf(RESISTOR_BAND_COLOR band) {
  using KIVO::KIVOColor;
  switch (band) {
    case Band::BLACK: return KIVOColor::grey_900();
    case Band::BROWN: return {0.6f, 0.12156863f, 0.08627451f, 1};
    case Band::RED: return {1, 0, 0, 1};
    case Band::ORANGE: return KIVOColor::danger_600();
    case Band::YELLOW: return {1, 0.92156863f, 0.015686275f, 1};
    case Band::GREEN: return {0, 1, 0, 1};
    case Band::BLUE: return {0, 0, 1, 1};
    case Band::PURPLE: return KIVOColor::purple_500();
    case Band::GREY: return KIVOColor::grey_400();
    case Band::WHITE: return {1, 1, 1, 1};
    case Band::GOLD: return {0.5921569f, 0.47058824f, 0.09019608f, 1};
    case Band::SILVER: return KIVOColor::grey_400();
  }
  // Reached just by a value outside the enumerators, which a cast from an integer can produce.
  return engine::Color::white;
}

void ResistorSetting::Awake() {
  InitializeBandColors();
  if (inputField_resistance) {
    engine::Ref<ResistorSetting> self(this);
    inputField_resistance->onSubmit.AddListener([self](const std::string& text) {
      if (self) self->OnSubmitResistance(text);
    });
  }
}

void ResistorSetting::InitializeBandColors() {
  // Material slots follow the table: the ten digits, then GOLD (10) and SILVER (11).
  constexpr Band order[] = {Band::BLACK, Band::BROWN, Band::RED,   Band::ORANGE, Band::YELLOW, Band::GREEN,
                            Band::BLUE,  Band::PURPLE, Band::GREY, Band::WHITE,  Band::GOLD,   Band::SILVER};
  bandColors.clear();
  // The key is the band's value but the material comes from its slot: GOLD has value -1 and slot
  // 10. A short materials list leaves nullptr for the slots it lacks.
  for (size_t slot = 0; slot < std::size(order); ++slot)
    bandColors[order[slot]] = {DisplayColorOf(order[slot]), slot < materials.size() ? materials[slot] : nullptr};
}

std::string ResistorSetting::ModifyInput(const std::string& text) {
  std::string s = text.substr(0, 2);
  for (size_t i = 2; i < text.size() && s.size() < static_cast<size_t>(MAX_INPUT_LENGTH); ++i) s += '0';
  return s;
}

void ResistorSetting::OnSubmitResistance(const std::string& text) {
  // The whole text is checked first, so a failing character leaves bands and part alike.
  if (!IsDigits(text)) return;
  auto digit = [](char c) { return static_cast<Band>(c - '0'); };
  BandMaterials result;
  if (text.size() >= 2) {
    const std::string s = ModifyInput(text);
    if (inputField_resistance) inputField_resistance->SetTextWithoutNotify(s);
    const Band d1 = digit(s[0]), d2 = digit(s[1]);
    // The count of zeros is the power of ten: "4799" becomes "4700", so the bands are 4, 7 and 2.
    // MAX_INPUT_LENGTH of 11 keeps this at 9 or below, the last digit band.
    const Band factor = static_cast<Band>(s.size() - 2);
    ShowBands(d1, d2, factor);
    result = {MaterialOf(d1), MaterialOf(factor), MaterialOf(d2)};
  } else {
    const Band d = digit(text[0]);
    // One digit is read as a two-digit value with a leading zero: "5" shows 0, 5 and factor 0.
    ShowBands(Band::BLACK, d, Band::BLACK);
    result = {MaterialOf(Band::BLACK), MaterialOf(Band::BLACK), MaterialOf(d)};
  }
  OnValueInput.Invoke(result);
}

void ResistorSetting::ShowBands(Band first, Band second, Band third) {
  const Band bands[] = {first, second, third};
  // Extra images are left alone, and missing or empty ones are skipped.
  for (size_t i = 0; i < 3 && i < img_bands.size(); ++i)
    if (engine::Image* image = img_bands[i].Get()) image->color = DisplayColorOf(bands[i]);
}

std::shared_ptr<engine::Material> ResistorSetting::MaterialOf(Band band) const {
  auto it = bandColors.find(band);
  return it == bandColors.end() ? nullptr : it->second.second;
}

void ResistorSetting::Fields(engine::FieldVisitor& v) {
  v.Field("inputField_resistance", inputField_resistance);
  v.Field("img_bands", img_bands);
  v.Field("materials", materials);
}

}  // namespace Circuit::UI
