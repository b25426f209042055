// The design system's styled text: engine::Text with the sixteen named presets, each a font weight
// and a size. A preset loads its weight's font asset from the built-in resources, so the change
// shows in the same frame. TypographySizeFitter sizes boxes to such a text once, at start.
#pragma once

#include <string>
#include <vector>

#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/templates/Fields.h"
#include "platform/ui/text/Text.h"

namespace KIVO {

class Typography : public engine::Text {
 public:
  // The resource paths of the four font weights.
  std::string lightKor = "Fonts & Materials/Pretendard-Light SDF";
  std::string regularKor = "Fonts & Materials/Pretendard-Regular SDF";
  std::string semiBoldKor = "Fonts & Materials/Pretendard-SemiBold SDF";
  std::string boldKor = "Fonts & Materials/Pretendard-Bold SDF";

  // Loads the font at path, sets it with its material and the size, and refreshes the text at once.
  // A path that does not load is logged and leaves the text as it was.
  void SetFontAsset(int fontSize, const std::string& path);

  void Title1();
  void Title2();
  void Title3();
  void Title4();
  void Headline1();
  void Headline2();
  void Subheadline1();
  void Subheadline2();
  void Body1();
  void Body2();
  void Body3();
  void Body4();
  void Caption1();
  void Caption2();
  void Caption3();
  void Caption4();
};

// Sizes targets (and, with isFitSelf, the text's own box) to the text's preferred size plus padding
// on each side, once at start; later text changes do not resize.
class TypographySizeFitter : public engine::Behaviour, public engine::Serializable {
 public:
  bool isFitSelf = false;
  bool isFitWidth = false, isFitHeight = false;
  float paddingX = 0, paddingY = 0;
  std::vector<engine::Ref<engine::RectTransform>> targets;

  void FitSizeAll();
  void FitSize(const Typography* typography, engine::RectTransform* target) const;

  void Start() override { FitSizeAll(); }
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace KIVO
