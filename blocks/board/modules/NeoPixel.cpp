// NeoPixel: pixel colours, the off state and the black cover.
#include "blocks/board/modules/NeoPixel.h"

#include "blocks/board/modules/ViewText.h"

namespace KIVO {

// Writes colours straight into the pictures of a pixel strip. The lists colors and lights run in
// parallel, so one index names a pixel's coloured picture and its white light. SetColor needs an
// assembled part, while SetOff and Black work regardless.
void NeoPixel::SetColor(int index, float r, float g, float b, float a) {
  if (!IsAssembled()) return;
  // Both lists are measured because they are filled separately: with 8 colors and 6 lights, index
  // 6 is refused.
  if (index < 0 || static_cast<size_t>(index) >= colors.size() || static_cast<size_t>(index) >= lights.size()) return;
  engine::Image* color = colors[static_cast<size_t>(index)].Get();
  engine::Image* light = lights[static_cast<size_t>(index)].Get();
  if (!color || !light) {
    LogTemplateFault("a pixel picture is not set");
    return;
  }
  color->color = engine::Color(r, g, b, a);
  light->color = engine::Color(1, 1, 1, a);
  ReportChange("pixel " + std::to_string(index) + " " + ViewText::Of(color->color));
}

void NeoPixel::SetOff() {
  // Unset pictures are skipped without a fault, so a gap does not keep the other pixels lit.
  for (const auto* pictures : {&colors, &lights})
    for (const auto& picture : *pictures)
      if (engine::Image* image = picture.Get()) image->color = engine::Color(1, 1, 1, 0);
  ReportChange("off");
}

void NeoPixel::Black(bool isOn) {
  engine::Image* cover = black.Get();
  if (!cover) {
    LogTemplateFault("black is not set");
    return;
  }
  cover->color = engine::Color(0, 0, 0, isOn ? 0.8f : 0.0f);
  ReportChange("black " + ViewText::Of(isOn));
}

void NeoPixel::Fields(engine::FieldVisitor& v) {
  v.Field("colors", colors);
  v.Field("lights", lights);
  v.Field("black", black);
}

}  // namespace KIVO
