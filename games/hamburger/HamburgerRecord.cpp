/*
 * Fills one ranking row from the values its caller sets and fits the nickname to the row. Setting
 * a nickname measures the new text, then resizes it and switches the overflow mark. Highlighting
 * copies what the normal texts hold at that moment, so it belongs after the nickname and the score
 * have been set. A widget left unassigned on the template is skipped.
 */
#include "games/hamburger/HamburgerRecord.h"

#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/RectTransform.h"

namespace KIVO {
namespace {

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

std::string TextOf(const engine::Ref<engine::Text>& label) { return label ? label->text : std::string(); }

void SetShown(const engine::Ref<engine::Text>& label, bool shown) {
  if (label) label->gameObject()->SetActive(shown);
}

}  // namespace

void HamburgerRecord::Fields(engine::FieldVisitor& v) {
  v.Field("txt_ranking", txt_ranking);
  v.Field("txt_nickname", txt_nickname);
  v.Field("txt_score", txt_score);
  v.Field("txt_nicknameHighlighted", txt_nicknameHighlighted);
  v.Field("txt_scoreHighlighted", txt_scoreHighlighted);
  v.Field("txt_nicknameOverFlowed", txt_nicknameOverFlowed);
  v.Field("img_medal", img_medal);
}

// Until this has run, SetNicknameWidth has no layout element to change and resizes only the rect.
void HamburgerRecord::Awake() {
  if (txt_nickname) layoutElement_nickname = txt_nickname->GetComponent<engine::LayoutElement>();
}

void HamburgerRecord::SetRanking(int rank) { SetText(txt_ranking, rank < 0 ? "?" : std::to_string(rank)); }

void HamburgerRecord::SetNickname(const std::string& nickname) {
  SetText(txt_nickname, nickname);
  HideOverflowText();
}

// Both outcomes are written each time, so a row given a shorter nickname later gets its full width
// back and loses the mark. An unassigned text measures 0 and counts as fitting.
void HamburgerRecord::HideOverflowText() {
  const bool isOverflowed = GetNicknameWidth() >= MAX_TEXT_TITLE_WIDTH;
  SetNicknameWidth(isOverflowed ? MAX_TEXT_TITLE_WIDTH_WITH_OVERFLOW : MAX_TEXT_TITLE_WIDTH);
  SetNicknameOverFlowed(isOverflowed);
}

void HamburgerRecord::SetNicknameWidth(float width) {
  if (layoutElement_nickname) layoutElement_nickname->preferredWidth = width;
  if (!txt_nickname) return;
  if (auto* rect = dynamic_cast<engine::RectTransform*>(txt_nickname->transform()))
    rect->sizeDelta = engine::Vector2(width, 0);
}

void HamburgerRecord::SetNicknameOverFlowed(bool isOverflowed) {
  if (txt_nicknameOverFlowed) txt_nicknameOverFlowed->SetActive(isOverflowed);
}

void HamburgerRecord::SetScore(const std::string& score) { SetText(txt_score, score); }

void HamburgerRecord::Highlight() {
  SetShown(txt_nickname, false);
  SetShown(txt_score, false);
  SetText(txt_nicknameHighlighted, TextOf(txt_nickname));
  SetText(txt_scoreHighlighted, TextOf(txt_score));
  SetShown(txt_nicknameHighlighted, true);
  SetShown(txt_scoreHighlighted, true);
}

// The image is activated whatever the sprite is, null included, and nothing here hides it again.
void HamburgerRecord::SetMedalImage(std::shared_ptr<engine::Sprite> sprite) {
  if (!img_medal) return;
  img_medal->sprite = std::move(sprite);
  img_medal->gameObject()->SetActive(true);
}

float HamburgerRecord::GetNicknameWidth() const { return txt_nickname ? txt_nickname->preferredWidth() : 0; }

}  // namespace KIVO
