// Styled text: the base of the design system's Typography. Sizes come from the engine's fixed text
// metrics (TextMetrics.h). Rich text tags <color> and <link="id"> are understood and take no width.
// The layout pass (or ForceMeshUpdate) settles the automatic font size and the ellipsis cut.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/assets/AssetTypes.h"
#include "platform/core/math/Rect.h"
#include "platform/core/math/Vector.h"
#include "platform/device/i18n/Localize.h"
#include "platform/ui/graphics/Graphic.h"

namespace engine {

class Camera;

enum class FontStyles { NORMAL = 0, BOLD = 1, ITALIC = 2 };
enum class TextOverflowModes { OVERFLOW = 0, ELLIPSIS = 1 };

class Text : public Graphic, public LocalizeTarget {
 public:
  std::string text;
  std::shared_ptr<FontAsset> font;
  std::shared_ptr<Material> fontMaterial;
  // Written by automatic sizing, which keeps it between fontSizeMin and fontSizeMax.
  float fontSize = 36;
  FontStyles fontStyle = FontStyles::NORMAL;
  bool enableAutoSizing = false;
  float fontSizeMin = 18, fontSizeMax = 72;
  TextOverflowModes overflowMode = TextOverflowModes::OVERFLOW;
  bool enableWordWrapping = true;
  bool richText = true;

  // The widest unwrapped line; the line count (wrapped at the box's width) × the line height.
  float preferredWidth() const;
  float preferredHeight() const;
  Vector2 GetPreferredValues() const { return {preferredWidth(), preferredHeight()}; }
  // For another text, wrapped at width; height is unused (the metrics do not depend on it).
  Vector2 GetPreferredValues(std::string_view value, float width, float height) const;

  // Applies automatic sizing and the overflow cut to the current box (at once when nothing it reads
  // changed since the last time).
  void ForceMeshUpdate();
  // What shows: the text without tags, cut with "…" under ELLIPSIS (as of the last update).
  const std::string& renderedText() const { return rendered_; }

  // The index of the link whose glyphs are under screenPoint, or -1. cam is the canvas camera
  // (null for an overlay canvas).
  int FindIntersectingLink(Vector2 screenPoint, const Camera* cam) const;
  int linkCount() const;
  std::string GetLinkID(int index) const;  // empty when out of range

  void Fields(FieldVisitor& v) override;
  // A Localize on the same object shows its key's text here.
  void SetLocalizedText(const std::string& value) override { text = shown_ = value; }
  bool WrittenByCode() const override { return text != shown_; }

 private:
  // What rendered_ and the automatic size were made from.
  struct Made {
    std::string text;
    Rect box;
    float fontSize, fontSizeMin, fontSizeMax;
    TextOverflowModes overflowMode;
    bool enableAutoSizing, enableWordWrapping, richText, hasBox;
  };
  bool Unchanged(const Made& now) const;

  std::string rendered_;
  std::optional<Made> made_;
  // The text as the template or a Localize last set it.
  std::string shown_;
};

}  // namespace engine
