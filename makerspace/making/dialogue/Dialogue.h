// The mascot dialogue popup: Nilo and Tek talk to the learner one line at a time, the speaker on
// its side with its mood, a coloured name plate in the current language and the line typed out.
// Opened with [dialogue name, Action onClose?, map of token to replacement?]; the lines come from
// the built-in resource "Datas/" + name. No key of the frame list names it: a host registers it
// under one of its choice.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "makerspace/MakerSpaceEnum.h"
#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "makerspace/play/props/Props.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/DataAssets.h"
#include "platform/templates/Fields.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

// One line: the localisation key of its text, its speaker, the speaker's side and mood.
struct DialogueNode {
  std::string message;
  Enum::DIALOGUE_CHARACTER target = Enum::DIALOGUE_CHARACTER::NILO;
  Enum::DIALOGUE_CHARACTER_POSITION position = Enum::DIALOGUE_CHARACTER_POSITION::RIGHT;
  Enum::DIALOGUE_CHARACTER_EMOTION targetEmotion = Enum::DIALOGUE_CHARACTER_EMOTION::IDLE;

  void Fields(engine::FieldVisitor& v) {
    v.Field("message", message);
    v.Field("target", target);
    v.Field("position", position);
    v.Field("targetEmotion", targetEmotion);
  }
};

// A dialogue data asset (kind "Dialogue") under "Resources/Datas/".
class Dialogue : public engine::Serializable {
 public:
  std::vector<DialogueNode> nodes;
  const std::vector<DialogueNode>& Nodes() const { return nodes; }
  void Fields(engine::FieldVisitor& v) override { v.Field("nodes", nodes); }
};

class Model_Dialogue : public Model {
 public:
  static constexpr const char* DATA_FOLDER = "Datas/";
  std::shared_ptr<Dialogue> DialogueData;

  void Initialize() override {}
  // None when the resource is missing.
  void LoadDialogueDatas(const std::string& name);
};

class Popup_Dialogue : public Frame {
 public:
  engine::Ref<DesignSystem::CustomButton> button_nextDialogue;
  std::function<void()> OnClickNext;

  // Binds "button_nextDialogue" unless the template set it.
  void Initialize() override;
  void Fields(engine::FieldVisitor& v) override;
};

// One mascot's figure: six mood pictures, one shown, on a parent anchored left or right.
class DialogueCharacter : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr engine::Vector2 LEFT_MIDDLE{0, 0.5f};
  static constexpr engine::Vector2 RIGHT_MIDDLE{1, 0.5f};

  engine::Ref<engine::Image> characterIdle, characterSad, characterAngry, characterEmbarrassed, characterHappy,
      characterArrogant;
  engine::Ref<engine::Image> currentImage;
  engine::Ref<engine::RectTransform> characterParent;
  Enum::DIALOGUE_CHARACTER_POSITION currentPosition = Enum::DIALOGUE_CHARACTER_POSITION::RIGHT;
  Enum::DIALOGUE_CHARACTER_EMOTION currentEmotion = Enum::DIALOGUE_CHARACTER_EMOTION::IDLE;

  // Binds characterParent to the child "CharacterParent" and hides all six moods.
  void Awake() override;
  void SetCharacterPosition(Enum::DIALOGUE_CHARACTER_POSITION position);
  void SetCharacterEmotion(Enum::DIALOGUE_CHARACTER_EMOTION emotion);
  void SetCharacterColors(float r, float g, float b, float a);
  engine::Image* MoodImage(Enum::DIALOGUE_CHARACTER_EMOTION emotion) const;

  void Fields(engine::FieldVisitor& v) override;
};

// The name plates: the left or right one shows the speaker's name in its colours.
class DialogueName : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr engine::Color NILO_NAME_BORDER{228 / 255.0f, 138 / 255.0f, 139 / 255.0f, 1};
  static constexpr engine::Color NILO_NAME{253 / 255.0f, 234 / 255.0f, 234 / 255.0f, 1};
  static constexpr engine::Color TEK_NAME_BORDER{248 / 255.0f, 191 / 255.0f, 125 / 255.0f, 1};
  static constexpr engine::Color TEK_NAME{255 / 255.0f, 241 / 255.0f, 224 / 255.0f, 1};
  static constexpr const char* KOREAN = "Korean";

  engine::Ref<engine::Image> image_nameRight, image_nameRightBorder;
  engine::Ref<Typography> text_nameRight;
  engine::Ref<engine::Image> image_nameLeft, image_nameLeftBorder;
  engine::Ref<Typography> text_nameLeft;
  engine::Ref<engine::Image> targetImage, targetImageBorder;
  engine::Ref<Typography> targetText;

  void SetNamePosition(Enum::DIALOGUE_CHARACTER_POSITION position);
  void SetNameColor(Enum::DIALOGUE_CHARACTER character);
  void SetNameText(Enum::DIALOGUE_CHARACTER character);

  void Fields(engine::FieldVisitor& v) override;
};

class Controller_Dialogue : public Controller, public engine::Serializable {
 public:
  static constexpr const char* USER_NICKNAME = "{user_nickname}";
  static constexpr engine::Color NILO_BUBBLE{228 / 255.0f, 138 / 255.0f, 139 / 255.0f, 1};
  static constexpr engine::Color TEK_BUBBLE{248 / 255.0f, 191 / 255.0f, 125 / 255.0f, 1};
  static constexpr float STAND_BY_GREY = 0.5f;

  std::map<std::string, std::string> replaceText;
  engine::Ref<TextAnimation> textAnimation;
  engine::Ref<DialogueCharacter> nilo, tek;
  engine::Ref<DialogueName> dialogueName;
  engine::Ref<engine::Image> dialogueImage;
  std::function<void()> OnCompleteClose;
  int currentDialogueIndex = 0;
  std::string message;

  Popup_Dialogue* popup() const { return dynamic_cast<Popup_Dialogue*>(GetFrame()); }
  Model_Dialogue* model() const { return dynamic_cast<Model_Dialogue*>(GetModel()); }

  void Initialize() override;
  // Each opening starts at node 0 with the user's nickname and this opening's tokens only; a token
  // given again takes the later value. An empty or missing dialogue is logged and closes at once.
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override;
  void OnClickNext();
  DialogueCharacter* GetDialogueCharacter(Enum::DIALOGUE_CHARACTER character) const;

  void Fields(engine::FieldVisitor& v) override;

 private:
  const std::vector<DialogueNode>* Nodes() const;
  void ShowNode(const DialogueNode& node);
  void SetCharacter(const DialogueNode& node);
  void SetLine(const DialogueNode& node);
  void SetName(const DialogueNode& node);
  void Close();
};

}  // namespace KIVO
