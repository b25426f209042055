// A row of a hamburger ranking board (template "Prefabs/Hamburger/HamburgerRecord"): rank, nickname
// and score, a highlighted pair of texts for the learner's own row, an overflow mark after a nickname
// too wide for the row, and a medal. Its widgets are assigned on the template. The competition's
// ranking board uses the same row and operations.
#pragma once

#include <memory>
#include <string>

#include "platform/assets/AssetTypes.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/ui/canvas/Layout.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/text/Text.h"

namespace KIVO {

class HamburgerRecord : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr float MAX_TEXT_TITLE_WIDTH = 800;
  static constexpr float MAX_TEXT_TITLE_WIDTH_WITH_OVERFLOW = 760;

  engine::Ref<engine::Text> txt_ranking;
  engine::Ref<engine::Text> txt_nickname;
  engine::Ref<engine::Text> txt_score;
  engine::Ref<engine::Text> txt_nicknameHighlighted;
  engine::Ref<engine::Text> txt_scoreHighlighted;
  engine::Ref<engine::GameObject> txt_nicknameOverFlowed;
  engine::Ref<engine::Image> img_medal;
  engine::Ref<engine::LayoutElement> layoutElement_nickname;

  // "?" for a negative rank, else the rank in decimal.
  void SetRanking(int rank);
  void SetNickname(const std::string& nickname);
  // A nickname at least 800 units wide gets 760 and the overflow mark; any other 800 and no mark.
  void HideOverflowText();
  void SetNicknameWidth(float width);
  void SetNicknameOverFlowed(bool isOverflowed);
  void SetScore(const std::string& score);
  // Shows the highlighted texts with the normal texts' current values instead of the normal ones.
  void Highlight();
  void SetMedalImage(std::shared_ptr<engine::Sprite> sprite);
  float GetNicknameWidth() const;

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace KIVO
