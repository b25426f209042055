/*
 * Sizes root canvases to the screen and answers what the UI asks about scale, camera and canvas
 * groups. The first canvas to wake installs a per-frame pass that fits every root it collects and
 * then lays out their trees. Nested canvases hold no scale or camera of their own in effect: they
 * look up their outermost canvas each time. Group queries are computed on demand by walking up the
 * parents, so a changed group counts at the next query.
 */
#include "platform/ui/canvas/Canvas.h"

#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include "platform/camera/Camera.h"
#include "platform/core/device/Screen.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/math/Mathf.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/ui/canvas/CameraView.h"
#include "platform/ui/canvas/Layout.h"

namespace engine {

namespace {

// Whether a component type is a canvas, found once per type: the layout pass looks at every
// component of the open scenes each frame.
bool IsCanvas(const Component* c) {
  static std::unordered_map<const std::type_info*, bool> known;  // the layout runs on the main thread
  if (!c) return false;
  // typeid on a dereferenced null pointer throws, so the null check has to come first. The result
  // is the object's actual type, which is what makes one dynamic_cast per type enough.
  const std::type_info& type = typeid(*c);
  if (auto it = known.find(&type); it != known.end()) return it->second;
  const bool is = dynamic_cast<const Canvas*>(c) != nullptr;
  known.emplace(&type, is);
  return is;
}

}  // namespace

// The per-frame layout pass: root canvases first, then each canvas tree, then texts settle their
// automatic size and cut.
class CanvasLayoutPass {
 public:
  static void Run() {
    std::vector<Canvas*> canvases;
    for (Component* c : GameObject::CollectAll(&IsCanvas, false, false)) canvases.push_back(static_cast<Canvas*>(c));
    // All roots are fitted before any tree is laid out, because layout works from the sizes set
    // here.
    for (Canvas* c : canvases)
      if (c->isRootCanvas()) c->FitToScreen();
    for (Canvas* c : canvases) {
      if (!c->isRootCanvas()) continue;
      if (RectTransform* rt = c->rectTransform()) LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    }
  }

  static void Install() {
    // A function-local static is initialised once, so many canvases waking still register a single
    // handler; the comma expression only supplies its value.
    [[maybe_unused]] static bool installed =
        (Loop::AddPhaseHandler(FramePhase::LAYOUT, 0, [] { Run(); }), true);
  }
};

void Canvas::Awake() {
  CanvasLayoutPass::Install();
  // Has to precede the fit, which returns without doing anything when there is no RectTransform.
  if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
  if (isRootCanvas()) FitToScreen();
}

RectTransform* Canvas::rectTransform() const {
  Transform* t = transform();
  return t && t->isRectTransform() ? static_cast<RectTransform*>(t) : nullptr;
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  // Doesn't stop at the first canvas found: each one higher up replaces it, so the outermost wins.
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
  return root;
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  // Recurses one level at most, since a root canvas is its own root.
  if (root != this) return root->scaleFactor();
  if (const auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
    return scaler->ScaleFor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  return scaleFactor_;
}

void Canvas::SetScaleFactor(float value) {
  // FitToScreen divides by the scale, so zero, negative and non-finite values are ignored and the
  // previous one stays.
  if (std::isfinite(value) && value > 0) scaleFactor_ = value;
}

Camera* Canvas::eventCamera() const {
  const Canvas* root = rootCanvas();
  return root->renderMode == RenderMode::SCREEN_SPACE_CAMERA ? root->worldCamera.Get() : nullptr;
}

void Canvas::FitToScreen() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  const float s = scaleFactor();
  rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(0.5f, 0.5f);
  // Dividing here and scaling by s below cancel out: a 1920 x 1080 screen at s = 2 gives a 960 x
  // 540 rect that still covers every pixel.
  rt->sizeDelta = Vector2(w / s, h / s);
  if (Camera* cam = eventCamera()) {
    PlaceInFrontOf(*cam, *rt, planeDistance, s, h);
    return;
  }
  // The canvas's centre is the screen's centre, so canvas units times s are pixels from the bottom left.
  rt->anchoredPosition = Vector2(w / 2, h / 2);
  // Overwrites the rotation too, so a canvas that was facing a camera before lies flat again.
  rt->SetLocalRotation(Quaternion::identity);
  rt->SetLocalScale(Vector3(s, s, s));
}

void Canvas::ForceUpdateCanvases() { CanvasLayoutPass::Run(); }

float CanvasScaler::ScaleFor(float screenWidth, float screenHeight) const {
  if (uiScaleMode == ScaleMode::CONSTANT_PIXEL_SIZE) return scaleFactor > 0 ? scaleFactor : 1;
  // The logarithms below need positive ratios; a screen or reference without a size gets the
  // neutral scale 1.
  if (screenWidth <= 0 || screenHeight <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  const float logW = std::log2(screenWidth / referenceResolution.x);
  const float logH = std::log2(screenHeight / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending logarithms treats halving and doubling evenly. For a 1920 x 1080 reference, a 960 x
  // 1080 screen and match 0.5, the logs are -1 and 0, so the scale is 2^-0.5, about 0.71.
  return std::exp2(logW + (logH - logW) * match);
}

namespace {

// Walks the enabled groups from obj upward; stops after a group that ignores its parents.
template <class Fn>
void ForEachGroup(const GameObject* obj, Fn fn) {
  for (const Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      // A disabled group is passed over entirely, so its ignoreParentGroups doesn't stop the walk
      // either.
      if (!g->enabled()) continue;
      fn(*g);
      stop = stop || g->ignoreParentGroups;
    }
    // Checked only after all groups on this object, so siblings of the stopping group still count.
    if (stop) return;
  }
}

}  // namespace

bool CanvasGroup::AllowsRaycasts(const GameObject* obj) {
  // One blocking group is enough to turn this false; with no groups, or a null object, it stays
  // true.
  bool allows = true;
  ForEachGroup(obj, [&](const CanvasGroup& g) { allows = allows && g.blocksRaycasts; });
  return allows;
}

bool CanvasGroup::AllowsInteraction(const GameObject* obj) {
  bool allows = true;
  ForEachGroup(obj, [&](const CanvasGroup& g) { allows = allows && g.interactable; });
  return allows;
}

float CanvasGroup::EffectiveAlpha(const GameObject* obj) {
  float alpha = 1;
  // Alphas multiply, so two nested groups at 0.5 show their content at 0.25.
  ForEachGroup(obj, [&](const CanvasGroup& g) { alpha *= g.alpha; });
  return alpha;
}

void Canvas::Fields(FieldVisitor& v) {
  v.Field("renderMode", renderMode);
  v.Field("worldCamera", worldCamera);
  v.Field("planeDistance", planeDistance);
  v.Field("scaleFactor", scaleFactor_);
}

void CanvasScaler::Fields(FieldVisitor& v) {
  v.Field("uiScaleMode", uiScaleMode);
  v.Field("referenceResolution", referenceResolution);
  v.Field("matchWidthOrHeight", matchWidthOrHeight);
  v.Field("scaleFactor", scaleFactor);
}

void CanvasGroup::Fields(FieldVisitor& v) {
  v.Field("alpha", alpha);
  v.Field("blocksRaycasts", blocksRaycasts);
  v.Field("interactable", interactable);
  v.Field("ignoreParentGroups", ignoreParentGroups);
}

}  // namespace engine
