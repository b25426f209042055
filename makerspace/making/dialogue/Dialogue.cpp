/*
 * Plays a dialogue as a popup, one node per step. OnOpen loads the nodes through the model, resets
 * the index and the token map and shows node 0; each click then either finishes the typing or
 * moves one node on, and a click past the last node closes the popup. Every node goes through
 * ShowNode to the speaker's figure, the text and the name plate. The setters depend on order: a
 * figure's mood must be set before its colour, and a plate's side before its colour and text.
 */
#include "makerspace/making/dialogue/Dialogue.h"

#include <optional>

#include "app/framework/UIManager.h"
#include "app/popups/PopupCommon.h"
#include "app/resources/ResourceManager.h"
#include "app/user/UserManager.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "platform/core/log/Log.h"
#include "platform/device/i18n/Localization.h"

namespace KIVO {

using Character = Enum::DIALOGUE_CHARACTER;
using Position = Enum::DIALOGUE_CHARACTER_POSITION;
using Emotion = Enum::DIALOGUE_CHARACTER_EMOTION;

// ---- Model_Dialogue ----

void Model_Dialogue::LoadDialogueDatas(const std::string& name) {
  // Assigned even when nothing is found, so the lines of an earlier dialogue do not stay behind.
  DialogueData = ResourceManager::Instance()->Load<Dialogue>(DATA_FOLDER + name);
}

// ---- Popup_Dialogue ----

void Popup_Dialogue::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("button_nextDialogue", button_nextDialogue);
}

void Popup_Dialogue::Initialize() {
  if (!button_nextDialogue) GameObjectExtension::LinkComponent(transform(), "button_nextDialogue", button_nextDialogue);
  // Passes the member itself; the controller fills it in its own Initialize.
  BindClick(button_nextDialogue.Get(), this, &Popup_Dialogue::OnClickNext);
}

// ---- DialogueCharacter ----

void DialogueCharacter::Fields(engine::FieldVisitor& v) {
  v.Field("characterIdle", characterIdle);
  v.Field("characterSad", characterSad);
  v.Field("characterAngry", characterAngry);
  v.Field("characterEmbarrassed", characterEmbarrassed);
  v.Field("characterHappy", characterHappy);
  v.Field("characterArrogant", characterArrogant);
}

void DialogueCharacter::Awake() {
  GameObjectExtension::LinkComponent(transform(), "CharacterParent", characterParent);
  // SetCharacterEmotion hides only the picture it last showed, so all must start hidden. Pictures
  // the template left unset are skipped.
  for (auto* image : {characterIdle.Get(), characterSad.Get(), characterAngry.Get(), characterEmbarrassed.Get(),
                      characterHappy.Get(), characterArrogant.Get()})
    if (image) image->gameObject()->SetActive(false);
}

engine::Image* DialogueCharacter::MoodImage(Emotion emotion) const {
  switch (emotion) {
    case Emotion::IDLE: return characterIdle.Get();
    case Emotion::SAD: return characterSad.Get();
    case Emotion::ANGRY: return characterAngry.Get();
    case Emotion::EMBARRASSED: return characterEmbarrassed.Get();
    case Emotion::HAPPY: return characterHappy.Get();
    case Emotion::ARROGANT: return characterArrogant.Get();
  }
  // Reached for a value outside the six moods; callers take null as no picture.
  return nullptr;
}

void DialogueCharacter::SetCharacterPosition(Position position) {
  if (engine::RectTransform* parent = characterParent.Get()) {
    // Pivot and both anchors get the same point, (0, 0.5) for the left, so the figure is pinned by
    // the middle of that edge. Any value but LEFT counts as right.
    const engine::Vector2 side = position == Position::LEFT ? LEFT_MIDDLE : RIGHT_MIDDLE;
    parent->pivot = side;
    parent->anchorMin = side;
    parent->anchorMax = side;
  }
  currentPosition = position;
}

void DialogueCharacter::SetCharacterEmotion(Emotion emotion) {
  // Hiding comes first: when the mood stays the same, the other order would switch off the picture
  // just shown.
  if (engine::Image* shown = currentImage.Get()) shown->gameObject()->SetActive(false);
  engine::Image* image = MoodImage(emotion);
  if (image) image->gameObject()->SetActive(true);
  currentImage = image;
  currentEmotion = emotion;
}

void DialogueCharacter::SetCharacterColors(float r, float g, float b, float a) {
  // Tints only the picture now shown, so call it after SetCharacterEmotion. Without a picture it
  // does nothing.
  if (engine::Image* image = currentImage.Get()) image->color = engine::Color{r, g, b, a};
}

// ---- DialogueName ----

void DialogueName::Fields(engine::FieldVisitor& v) {
  v.Field("image_nameRight", image_nameRight);
  v.Field("image_nameRightBorder", image_nameRightBorder);
  v.Field("text_nameRight", text_nameRight);
  v.Field("image_nameLeft", image_nameLeft);
  v.Field("image_nameLeftBorder", image_nameLeftBorder);
  v.Field("text_nameLeft", text_nameLeft);
}

void DialogueName::SetNamePosition(Position position) {
  const bool left = position == Position::LEFT;
  if (image_nameLeft) image_nameLeft->gameObject()->SetActive(left);
  if (image_nameRight) image_nameRight->gameObject()->SetActive(!left);
  // SetNameColor and SetNameText write through these references, so the side must be chosen first;
  // until then they change nothing.
  targetImage = left ? image_nameLeft : image_nameRight;
  targetImageBorder = left ? image_nameLeftBorder : image_nameRightBorder;
  targetText = left ? text_nameLeft : text_nameRight;
}

void DialogueName::SetNameColor(Character character) {
  // Every speaker other than NILO gets Tek's colours.
  const bool nilo = character == Character::NILO;
  if (targetImage) targetImage->color = nilo ? NILO_NAME : TEK_NAME;
  if (targetImageBorder) targetImageBorder->color = nilo ? NILO_NAME_BORDER : TEK_NAME_BORDER;
}

void DialogueName::SetNameText(Character character) {
  if (!targetText) return;
  // Only Korean has its own spelling; all other languages get the English names.
  const bool korean = engine::Localization::currentLanguage() == KOREAN;
  if (character == Character::NILO)
    targetText->text = korean ? "누비" : "Nilo";
  else
    targetText->text = korean ? "테크" : "Tek";
}

// ---- Controller_Dialogue ----

void Controller_Dialogue::Fields(engine::FieldVisitor& v) {
  v.Field("textAnimation", textAnimation);
  v.Field("nilo", nilo);
  v.Field("tek", tek);
  v.Field("dialogueName", dialogueName);
  v.Field("dialogueImage", dialogueImage);
}

void Controller_Dialogue::Initialize() {
  if (Popup_Dialogue* view = popup()) {
    // The view holds this callback, so it checks a Ref instead of keeping a raw pointer to a
    // controller that may be gone.
    engine::Ref<Controller_Dialogue> self(this);
    view->OnClickNext = [self] {
      if (self) self->OnClickNext();
    };
  }
  replaceText[USER_NICKNAME] = UserManager::Instance()->CurrentUser().name;
}

DialogueCharacter* Controller_Dialogue::GetDialogueCharacter(Character character) const {
  switch (character) {
    case Character::NILO: return nilo.Get();
    case Character::TEK: return tek.Get();
  }
  return nullptr;
}

// The pointer leads into the loaded asset; fetch it again after LoadDialogueDatas, which may
// release the old one.
const std::vector<DialogueNode>* Controller_Dialogue::Nodes() const {
  Model_Dialogue* m = model();
  return m && m->DialogueData ? &m->DialogueData->Nodes() : nullptr;
}

void Controller_Dialogue::OnOpen(const engine::Args& objects) {
  // A missing argument and an empty function both end as no callback. It is stored before anything
  // can fail, so the early close below leaves it ready for OnClose.
  std::optional<Popups::Action> onClose = ArgOf<Popups::Action>(objects, 1);
  OnCompleteClose = onClose && *onClose ? *onClose : Popups::Action{};
  // One opening, one dialogue: the tokens and the place of an earlier opening do not carry over.
  replaceText.clear();
  replaceText[USER_NICKNAME] = UserManager::Instance()->CurrentUser().name;
  if (objects.Size() > 2) {
    // These come after the nickname, so the caller may replace that token too.
    if (auto tokens = ArgOf<std::map<std::string, std::string>>(objects, 2))
      for (const auto& [token, replacement] : *tokens) replaceText[token] = replacement;
  }
  currentDialogueIndex = 0;
  const std::string name = ArgOf<std::string>(objects, 0).value_or("");
  if (Model_Dialogue* m = model()) m->LoadDialogueDatas(name);
  const std::vector<DialogueNode>* nodes = Nodes();
  if (!nodes || nodes->empty()) {
    engine::Log::Error("The dialogue \"" + name + "\" is missing or empty; the popup closes");
    Close();
    return;
  }
  ShowNode((*nodes)[0]);
}

void Controller_Dialogue::OnClose() {
  // The callback is taken out and the member emptied before the call, so a second OnClose does not
  // repeat it, and a callback that opens the dialogue again does not have its new one wiped.
  std::function<void()> done = std::move(OnCompleteClose);
  OnCompleteClose = {};
  if (done) done();
}

void Controller_Dialogue::Close() { UIManager::Instance()->CloseFrame(false); }

void Controller_Dialogue::OnClickNext() {
  // A click during typing only asks for the full text; the line stays and the next click moves on.
  if (textAnimation && textAnimation->IsAnimating) {
    textAnimation->IsSkipAnimation = true;
    return;
  }
  const std::vector<DialogueNode>* nodes = Nodes();
  // With three nodes, index 2 gives 2 + 1 >= 3 and closes. A dialogue without nodes closes as
  // well.
  if (!nodes || currentDialogueIndex + 1 >= static_cast<int>(nodes->size())) {
    Close();
    return;
  }
  const DialogueNode& previous = (*nodes)[static_cast<size_t>(currentDialogueIndex)];
  ++currentDialogueIndex;
  const DialogueNode& next = (*nodes)[static_cast<size_t>(currentDialogueIndex)];
  ShowNode(next);
  // The former speaker keeps its side and mood but turns grey. This is skipped when the same
  // mascot speaks again, or it would grey the figure ShowNode has just lit.
  if (next.target != previous.target) {
    if (DialogueCharacter* standBy = GetDialogueCharacter(previous.target)) {
      standBy->SetCharacterPosition(previous.position);
      standBy->SetCharacterEmotion(previous.targetEmotion);
      standBy->SetCharacterColors(STAND_BY_GREY, STAND_BY_GREY, STAND_BY_GREY, 1);
    }
  }
}

void Controller_Dialogue::ShowNode(const DialogueNode& node) {
  SetCharacter(node);
  SetLine(node);
  SetName(node);
}

void Controller_Dialogue::SetCharacter(const DialogueNode& node) {
  if (DialogueCharacter* figure = GetDialogueCharacter(node.target)) {
    figure->SetCharacterPosition(node.position);
    figure->SetCharacterEmotion(node.targetEmotion);
    // White undoes the grey this figure may have from standing by.
    figure->SetCharacterColors(1, 1, 1, 1);
  }
}

void Controller_Dialogue::SetLine(const DialogueNode& node) {
  std::string text = UtilMethod::GetLocalizedText(node.message);
  for (const auto& [token, replacement] : replaceText) {
    // An empty token would be found at every position and the loop below would not end.
    if (token.empty()) continue;
    // The search goes on behind the inserted text, so a replacement that contains its own token,
    // such as "{a}" to "{a}!", is not replaced again. A token that comes later in the map is still
    // replaced inside it.
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + replacement.size()))
      text.replace(at, token.size(), replacement);
  }
  if (textAnimation) textAnimation->ShowTextAnimation(text);
  if (dialogueImage) dialogueImage->color = node.target == Character::NILO ? NILO_BUBBLE : TEK_BUBBLE;
}

void Controller_Dialogue::SetName(const DialogueNode& node) {
  if (!dialogueName) return;
  // Must come first, as it picks the plate the next two calls write to.
  dialogueName->SetNamePosition(node.position);
  dialogueName->SetNameColor(node.target);
  dialogueName->SetNameText(node.target);
}

}  // namespace KIVO
