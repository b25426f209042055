// Links inside a styled text (<link="id"> tags): a click on a link whose id holds "//www" opens it
// in the system's browser; any other id opens the terms popup with [id] ("terms", "privacy").
#pragma once

#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/events/Handlers.h"
#include "platform/ui/text/Text.h"
#include "platform/camera/Camera.h"

namespace KIVO {

class HyperLinkText : public engine::Behaviour, public engine::IPointerClick, public engine::Serializable {
 public:
  engine::Ref<engine::Text> shownText;
  engine::Ref<engine::Camera> camera;  // the canvas's camera; none for an overlay canvas
  engine::Ref<engine::Canvas> canvas;

  void Start() override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& /*v*/) override {}
};

}  // namespace KIVO
