// The part-information button of a circuit picture, and the 2D trigger relay of a dragged image.
#pragma once

#include "app/ui/kit/button/CustomButton.h"
#include "blocks/board/pictures/PartInformation.h"
#include "blocks/board/pictures/PartName.h"
#include "platform/core/events/Event.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/world/physics2d/Collider2D.h"

namespace KIVO {

// Opens the module information popup with the part's localised title and summary and its picture
// (the "Image" of its parent's parent).
class PartInformationPopupOpener : public engine::Behaviour, public engine::Serializable {
 public:
  PartName arduinoPartName = PartName::Arduino;
  engine::Ref<engine::Image> _Image_Module;

  PartInformation GetPartInformation() const;
  void OnClickOpenPopup();

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override { v.Field("arduinoPartName", arduinoPartName); }
};

class DraggedImageCollider : public engine::Behaviour {
 public:
  engine::Event<engine::Collider2D*> OnTriggerEnterEvent;
  engine::Event<engine::Collider2D*> OnTriggerExitEvent;

  void OnTriggerEnter2D(engine::Collider2D* other) override { OnTriggerEnterEvent.Invoke(other); }
  void OnTriggerExit2D(engine::Collider2D* other) override { OnTriggerExitEvent.Invoke(other); }
};

}  // namespace KIVO
