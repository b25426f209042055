// One project's card in the exploring catalogue: its picture, its title and the tap. The picture and
// the button stay hidden and idle until SetContentsAvailable.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

class ExploringContentCard : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<DesignSystem::CustomButton> btn_card;  // the card root's own button, looked up at Awake
  engine::Ref<engine::Image> img_content;
  engine::Ref<Typography> typography_title;
  std::function<void()> OnClickCard;

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

  void SetThumbnailImage(std::shared_ptr<engine::Sprite> sprite);
  void SetTitle(const std::string& title);
  void SetContentsAvailable();
};

}  // namespace KIVO
