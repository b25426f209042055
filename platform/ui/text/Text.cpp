/*
 * Measures a text component, settles what it shows and finds the link under a screen point,
 * passing the current text through text::Parse and the fixed metrics. The const queries parse
 * afresh on each call and store nothing. ForceMeshUpdate does the writing: it sets the shown text,
 * and the font size under automatic sizing, then records its inputs in made_ so that a repeat call
 * can return early. After a change of text or box, the queries measure with the old automatic size
 * until that update has run.
 */
#include "platform/ui/text/Text.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/objects/RectTransform.h"
#include "platform/ui/canvas/RectTransformUtility.h"
#include "platform/ui/text/TextMetrics.h"

namespace engine {
namespace {

float WrapWidth(const Text& t) {
  const RectTransform* rt = t.rectTransform();
  // Infinity is how wrapping is turned off, since text::Layout wraps only at a finite width. A
  // component without a rect is measured the same way.
  return t.enableWordWrapping && rt ? rt->rect().width : std::numeric_limits<float>::infinity();
}

}  // namespace

float Text::preferredWidth() const { return text::PreferredWidth(text::Parse(text, richText).chars, fontSize); }

float Text::preferredHeight() const {
  return text::PreferredHeight(text::Parse(text, richText).chars, fontSize, WrapWidth(*this));
}

Vector2 Text::GetPreferredValues(std::string_view value, float width, float /*height*/) const {
  const std::u32string chars = text::Parse(value, richText).chars;
  const float wrap = enableWordWrapping ? width : std::numeric_limits<float>::infinity();
  return {text::PreferredWidth(chars, fontSize), text::PreferredHeight(chars, fontSize, wrap)};
}

namespace {

// Comparing bits lets a NaN match itself, so it does not force the work on every call; 0 and -0
// count as different, which costs only an extra pass.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

}  // namespace

bool Text::Unchanged(const Made& now) const {
  if (!made_) return false;
  const Made& m = *made_;
  // A new input of ForceMeshUpdate has to be added to Made and compared here, or a change to it
  // would leave the old result showing.
  return m.hasBox == now.hasBox && m.richText == now.richText && m.enableAutoSizing == now.enableAutoSizing &&
         m.enableWordWrapping == now.enableWordWrapping && m.overflowMode == now.overflowMode &&
         SameBits(m.fontSize, now.fontSize) && SameBits(m.fontSizeMin, now.fontSizeMin) &&
         SameBits(m.fontSizeMax, now.fontSizeMax) && SameBits(m.box.x, now.box.x) && SameBits(m.box.y, now.box.y) &&
         SameBits(m.box.width, now.box.width) && SameBits(m.box.height, now.box.height) && m.text == now.text;
}

void Text::ForceMeshUpdate() {
  const RectTransform* rt = rectTransform();
  Made now{text, rt ? rt->rect() : Rect(), fontSize, fontSizeMin, fontSizeMax, overflowMode,
           enableAutoSizing, enableWordWrapping, richText, rt != nullptr};
  // The same inputs make the same text and size (the automatic size does not read the size it replaces).
  if (Unchanged(now)) return;
  const std::u32string chars = text::Parse(text, richText).chars;
  if (!rt) {
    // With no box to fit, the size stays as it is and the tag-free text shows whole.
    rendered_ = text::ToUtf8(chars);
  } else {
    const Rect box = now.box;
    // Sizing comes before the cut because Ellipsize measures with the fontSize chosen here.
    if (enableAutoSizing)
      fontSize = text::AutoSize(chars, fontSizeMin, fontSizeMax, box.width, box.height, enableWordWrapping);
    rendered_ = overflowMode == TextOverflowModes::ELLIPSIS
                    ? text::ToUtf8(text::Ellipsize(chars, fontSize, box.width, box.height, enableWordWrapping))
                    : text::ToUtf8(chars);
  }
  // Records the size after sizing: if 36 shrank to 20, the next call reads 20 and matches. Keeping
  // 36 would make that call do the work again.
  now.fontSize = fontSize;
  made_ = std::move(now);
}

int Text::linkCount() const { return static_cast<int>(text::Parse(text, richText).links.size()); }

std::string Text::GetLinkID(int index) const {
  const auto links = text::Parse(text, richText).links;
  return index >= 0 && index < static_cast<int>(links.size()) ? links[static_cast<size_t>(index)].id : std::string();
}

int Text::FindIntersectingLink(Vector2 screenPoint, const Camera* cam) const {
  const RectTransform* rt = rectTransform();
  Vector2 p;
  if (!rt || !RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, cam, p)) return -1;
  const text::ParsedText parsed = text::Parse(text, richText);
  const Rect box = rt->rect();
  const float lineHeight = text::LineHeight(fontSize);
  const std::vector<text::Line> lines = text::Layout(parsed.chars, fontSize, WrapWidth(*this));
  // Glyph boxes: lines from the box's top, glyphs from its left edge.
  for (size_t n = 0; n < lines.size(); ++n) {
    const float top = box.yMax() - static_cast<float>(n) * lineHeight;
    if (p.y > top || p.y < top - lineHeight) continue;
    float x = box.xMin();
    for (size_t i = lines[n].begin; i < lines[n].end; ++i) {
      const float advance = text::Advance(parsed.chars[i], fontSize);
      if (p.x >= x && p.x <= x + advance) {
        // Link ranges use the same indices as chars, and Parse ends one link before opening the
        // next, so at most one holds i.
        for (size_t k = 0; k < parsed.links.size(); ++k)
          if (i >= parsed.links[k].begin && i < parsed.links[k].end) return static_cast<int>(k);
        return -1;
      }
      x += advance;
    }
  }
  return -1;
}

void Text::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v.Field("text", text);
  v.Field("font", font);
  v.Field("fontMaterial", fontMaterial);
  v.Field("fontSize", fontSize);
  v.Field("fontStyle", fontStyle);
  v.Field("enableAutoSizing", enableAutoSizing);
  v.Field("fontSizeMin", fontSizeMin);
  v.Field("fontSizeMax", fontSizeMax);
  v.Field("overflowMode", overflowMode);
  v.Field("enableWordWrapping", enableWordWrapping);
  v.Field("richText", richText);
  // Makes the text held after the visit the baseline for WrittenByCode, which turns true once
  // something else is assigned to text directly.
  shown_ = text;
}

}  // namespace engine
