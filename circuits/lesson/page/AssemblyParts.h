// The parts popup of the guided lesson (POPUP_CIRCUIT_ASSEMBLE_PARTS): one card per part to prepare,
// with its picture, name and count. Opened with [list of Parts]; any other first argument reads as
// none and shows no card. The maker-space content replaces this with its full popup.
#pragma once

#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "circuits/lesson/players/CircuitAssemble.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Fields.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

class AssemblyPartCard : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<engine::Image> img_part;
  engine::Ref<Typography> txt_name, txt_count;

  // The name and count now; the picture once it has loaded (a missing one leaves the card without).
  void SetPart(const LearningCourse::Common::Parts& part);
  void Fields(engine::FieldVisitor& v) override;
};

class Popup_AssemblyParts : public Frame {
 public:
  engine::Ref<DesignSystem::CustomButton> btn_close;
  engine::Ref<engine::Transform> tr_content;   // the cards' container
  engine::Ref<engine::GameObject> go_partCard;  // the card template
  std::function<void()> OnClickClose;

  void Initialize() override;
  void Fields(engine::FieldVisitor& v) override;
  // Destroys the cards of an earlier opening and adds one per part.
  void ShowParts(const std::vector<LearningCourse::Common::Parts>& parts);
  std::vector<AssemblyPartCard*> Cards() const;
};

class Controller_AssemblyParts : public Controller {
 public:
  Popup_AssemblyParts* popup() const { return dynamic_cast<Popup_AssemblyParts*>(GetFrame()); }
  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
};

KIVO_COMPONENT(AssemblyPartCard);
KIVO_COMPONENT(Popup_AssemblyParts);
KIVO_COMPONENT(Controller_AssemblyParts);

}  // namespace KIVO
