// Every engine component that a template, scene or model names, registered here under its template name
// rather than in its header, so that a unit which includes the header builds no registration. A program
// that links the library statically calls RegisterEngineComponents(), which pulls this unit, and those of the
// libraries it stands on, into the program; in a shared library they register at load.
#include "platform/Components.h"

#include "platform/anim/Animator.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/device/audio/Audio.h"
#include "platform/device/i18n/Localize.h"
#include "platform/device/render/Renderer.h"
#include "platform/device/video/VideoPlayer.h"
#include "platform/tween/ToggleAnimation.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/canvas/Layout.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Dropdown.h"
#include "platform/ui/widgets/InputField.h"
#include "platform/ui/widgets/ScrollRect.h"
#include "platform/ui/widgets/Scrollbar.h"
#include "platform/ui/widgets/Selectable.h"
#include "platform/ui/widgets/Slider.h"
#include "platform/ui/widgets/Toggle.h"
#include "platform/web/WebView.h"
#include "platform/camera/Camera.h"
#include "platform/world/physics/Collider.h"
#include "platform/world/physics/Rigidbody.h"
#include "platform/world/physics2d/Collider2D.h"
#include "platform/world/pointer/PhysicsRaycaster.h"
#include "platform/anim/AnimatorController.h"

namespace engine {

void RegisterEngineComponents() {}

}  // namespace engine

// Each type under the name that templates, scenes and models give it.
namespace engine {
KIVO_COMPONENT(Animator);
KIVO_DATA_ASSET(AnimatorController);
KIVO_COMPONENT(Camera);
KIVO_COMPONENT(AudioSource);
KIVO_COMPONENT(AudioHighPassFilter);
KIVO_COMPONENT(Localize);
KIVO_COMPONENT(MeshRenderer);
KIVO_COMPONENT(SpriteRenderer);
KIVO_COMPONENT(LineRenderer);
KIVO_COMPONENT(Light);
KIVO_COMPONENT(TextMesh3D);
KIVO_COMPONENT(Outline);
KIVO_COMPONENT(VideoPlayer);
KIVO_COMPONENT(ToggleAnimation);
KIVO_METHOD(ToggleAnimation, Play);
KIVO_COMPONENT(Canvas);
KIVO_COMPONENT(CanvasScaler);
KIVO_COMPONENT(CanvasGroup);
KIVO_COMPONENT(LayoutElement);
KIVO_COMPONENT(HorizontalLayoutGroup);
KIVO_COMPONENT(VerticalLayoutGroup);
KIVO_COMPONENT(GridLayoutGroup);
KIVO_COMPONENT(ContentSizeFitter);
KIVO_COMPONENT(AspectRatioFitter);
KIVO_COMPONENT(EventSystem);
KIVO_COMPONENT(Image);
KIVO_COMPONENT(RawImage);
KIVO_COMPONENT(RoundedImage);
KIVO_COMPONENT(DropShadow);
KIVO_COMPONENT(Mask);
KIVO_COMPONENT(Text);
KIVO_COMPONENT(Button);
KIVO_COMPONENT(Dropdown);
KIVO_COMPONENT(InputField);
KIVO_COMPONENT(ScrollRect);
KIVO_COMPONENT(Scrollbar);
KIVO_COMPONENT(Selectable);
KIVO_COMPONENT(Slider);
KIVO_COMPONENT(Toggle);
KIVO_COMPONENT(ToggleGroup);
}  // namespace engine

namespace engine::web {
KIVO_COMPONENT(WebView);
}  // namespace engine::web

namespace engine {
KIVO_COMPONENT(BoxCollider);
KIVO_COMPONENT(SphereCollider);
KIVO_COMPONENT(Rigidbody);
KIVO_COMPONENT(ConstantForce);
KIVO_COMPONENT(BoxCollider2D);
KIVO_COMPONENT(CircleCollider2D);
KIVO_COMPONENT(EdgeCollider2D);
KIVO_COMPONENT(PhysicsRaycaster);
}  // namespace engine
