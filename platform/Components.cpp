// Every engine component that a template or scene names: including each header registers its types under their template names
// (KIVO_COMPONENT). A program that links the library statically calls RegisterEngineComponents(), which pulls this
// unit, and with it every registration, into the program; in a shared library they register at load.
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

namespace engine {

void RegisterEngineComponents() {}

}  // namespace engine
