// Small widgets of the block screens: the on/off switch with its two labels, the fold button that
// shows or hides contents, the empty-loop hint, and the explanation overlay that shows a copy of a
// widget in a spotlight with a message.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/math/Color.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Methods.h"

namespace engine {
class Button;
class Image;
struct Sprite;
class Text;
class Toggle;
class ToggleAnimation;
}  // namespace engine

namespace KIVO {

class ToggleSwitch : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<engine::Text> label;
  engine::Ref<engine::Image> backgroundImage;
  engine::Color onColor = engine::Color::green;
  engine::Color offColor = engine::Color::gray;
  std::string onLabel;
  std::string offLabel;
  std::string toggleTrueKey;
  std::string toggleFalseKey;
  engine::Ref<engine::Toggle> cachedToggle;

  // The label (if any) shows onLabel or offLabel, the background (if any) onColor or offColor.
  void Toggle(bool isOn);

  // Follows its toggle; unless its parent's name ends with "Dots", takes the localised labels and
  // shows the one for the toggle's state.
  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;
};

class FoldButton : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<engine::Image> buttonImage;
  std::shared_ptr<engine::Sprite> folded;
  std::shared_ptr<engine::Sprite> unfolded;
  std::vector<engine::Ref<engine::GameObject>> contents;
  engine::Ref<engine::GameObject> foldedImage;
  engine::Ref<engine::GameObject> infoText;
  bool isFolded = false;

  // Flips isFolded and shows what belongs to the new state.
  void OnPressButton();
  void Fields(engine::FieldVisitor& v) override;
};

// Shows its hint exactly while its object has no children (an empty loop).
class LoopInfoText : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<engine::GameObject> infoText;

  void Update() override;
  void Fields(engine::FieldVisitor& v) override { v.Field("infoText", infoText); }
};

class BlockExplainViewController : public engine::Behaviour, public engine::Serializable {
 public:
  // The spotlight's open/close animation; its box is the spotlight.
  engine::Ref<engine::ToggleAnimation> focusViewAnimation;
  engine::Ref<engine::Transform> focusingObjectParent;
  engine::Ref<engine::Text> messageText;
  engine::Ref<engine::Button> overlayButton;
  engine::Ref<engine::Transform> defaultParent;
  engine::Ref<engine::GameObject> cashedFocusingObject;

  // Activates the overlay; on the next frame fills it and opens the spotlight.
  void Show(engine::GameObject* focusingObject, const std::string& message);
  void Hide();
  // The ends of the spotlight's opening and closing.
  void ShowAfterAnimation();
  void HideAfterAnimation();

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  void FillContent(engine::GameObject* focusingObject, const std::string& message);
};

}  // namespace KIVO
