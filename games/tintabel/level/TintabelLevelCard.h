// A level card of the paint-by-code level page (number, three stars, lock) and a chapter heading.
// Both are copies of their templates; the card binds its children when it is created.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

class TintabelLevelCard : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr const char* TEMPLATE_ADDRESS = "Prefabs/CodingGame/Tintabel/TintabelLevelCard";
  static constexpr engine::Color DARK_COLOR{0.2f, 0.2f, 0.2f, 1};

  std::function<void()> OnClickCard;
  std::shared_ptr<engine::Sprite> activeStarSprite;
  std::shared_ptr<engine::Sprite> inactiveStarSprite;

  engine::Ref<DesignSystem::CustomButton> button_card;
  engine::Ref<Typography> text_level;
  engine::Ref<engine::Image> image_egloo;
  std::array<engine::Ref<engine::Image>, 3> starImageArray;
  engine::Ref<engine::GameObject> lockObject;

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override {
    v.Field("activeStarSprite", activeStarSprite);
    v.Field("inactiveStarSprite", inactiveStarSprite);
  }

  void SetLevelText(const std::string& text);
  // Interactable, white and numbered when active; dark, locked and unnumbered when not. Every star
  // shows unearned until ShowStarResult.
  void SetActiveLevelCard(bool isActive);
  void ShowStarResult(int starNum);
};

class TintabelPlacard : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr const char* TEMPLATE_ADDRESS = "Prefabs/CodingGame/Tintabel/TintabelPlacard";

  engine::Ref<Typography> text_chapter;

  void Fields(engine::FieldVisitor& v) override { v.Field("text_chapter", text_chapter); }
  void SetChapterText(const std::string& text);
};

}  // namespace KIVO
