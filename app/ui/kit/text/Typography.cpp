/*
 * Gives a text its named styles and sizes boxes to fit it. Each style is a pair of point size and
 * font path handed to SetFontAsset, which switches font, size and material together. The fitter
 * reads the preferred size of the Typography on its own object and applies it to the listed
 * targets and, if asked, to the text's own box.
 */
#include "app/ui/kit/text/Typography.h"

#include "platform/assets/Resources.h"
#include "platform/core/log/Log.h"

namespace KIVO {

// The asset is loaded before anything is changed, so a failed load logs an error and leaves the
// text in its former style.
void Typography::SetFontAsset(int size, const std::string& path) {
  std::shared_ptr<engine::FontAsset> asset = engine::Resources::Load<engine::FontAsset>(path);
  if (!asset) {
    engine::Log::Error("Typography: no font asset at \"" + path + "\"");
    return;
  }
  font = asset;
  fontSize = static_cast<float>(size);
  // The material belongs to the font asset and has to change with it.
  fontMaterial = asset->material;
  ForceMeshUpdate();
}

void Typography::Title1() { SetFontAsset(84, boldKor); }
void Typography::Title2() { SetFontAsset(84, lightKor); }
void Typography::Title3() { SetFontAsset(66, boldKor); }
void Typography::Title4() { SetFontAsset(66, lightKor); }
void Typography::Headline1() { SetFontAsset(60, semiBoldKor); }
void Typography::Headline2() { SetFontAsset(60, lightKor); }
void Typography::Subheadline1() { SetFontAsset(45, semiBoldKor); }
void Typography::Subheadline2() { SetFontAsset(45, lightKor); }
void Typography::Body1() { SetFontAsset(51, semiBoldKor); }
void Typography::Body2() { SetFontAsset(51, lightKor); }
void Typography::Body3() { SetFontAsset(42, semiBoldKor); }
void Typography::Body4() { SetFontAsset(42, lightKor); }
void Typography::Caption1() { SetFontAsset(36, semiBoldKor); }
void Typography::Caption2() { SetFontAsset(36, lightKor); }
void Typography::Caption3() { SetFontAsset(24, boldKor); }
void Typography::Caption4() { SetFontAsset(24, regularKor); }

// Without a Typography on the same object nothing is resized; empty targets are skipped in
// FitSize.
void TypographySizeFitter::FitSizeAll() {
  const Typography* typography = GetComponent<Typography>();
  if (!typography) return;
  for (const auto& target : targets) FitSize(typography, target.Get());
  if (isFitSelf) FitSize(typography, typography->rectTransform());
}

// Padding counts on both sides: a preferred width of 200 with paddingX 10 gives 220. An axis that
// is not fitted is set to the length it already has, read before either axis changes.
void TypographySizeFitter::FitSize(const Typography* typography, engine::RectTransform* target) const {
  if (!typography || !target) return;
  using Axis = engine::RectTransform::Axis;
  const engine::Rect current = target->rect();
  const float width = isFitWidth ? typography->preferredWidth() + 2 * paddingX : current.width;
  const float height = isFitHeight ? typography->preferredHeight() + 2 * paddingY : current.height;
  target->SetSizeWithCurrentAnchors(Axis::HORIZONTAL, width);
  target->SetSizeWithCurrentAnchors(Axis::VERTICAL, height);
}

void TypographySizeFitter::Fields(engine::FieldVisitor& v) {
  v.Field("isFitSelf", isFitSelf);
  v.Field("isFitWidth", isFitWidth);
  v.Field("isFitHeight", isFitHeight);
  v.Field("paddingX", paddingX);
  v.Field("paddingY", paddingY);
  v.Field("targets", targets);
}

}  // namespace KIVO
