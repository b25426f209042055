// The small widgets of the coding mission screens: the joystick / tact-switch tabs of an input panel,
// the mood lamp's acrylic exterior, a coding mission card and the scroll view of such cards.
#pragma once

#include <functional>
#include <string>

#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/events/Event.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/widgets/ScrollRect.h"
#include "platform/ui/widgets/Scrollbar.h"
#include "platform/ui/widgets/Toggle.h"

namespace LearningCourse {

// Two mirrored tabs: turning one on turns the other off; the tab that is on shows its contents.
class ToggleTabJoystickController : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<KIVO::Typography> txt_joystick;
  engine::Ref<KIVO::Typography> txt_tactSwitch;
  engine::Ref<engine::Toggle> toggle_joystick;
  engine::Ref<engine::Toggle> toggle_tactSwitch;
  engine::Ref<engine::Image> img_joystickBackground;
  engine::Ref<engine::Image> img_tactSwitchBackground;
  engine::Ref<engine::GameObject> gmo_joystick;
  engine::Ref<engine::GameObject> gmo_tactswitch;

  void SetToggleJoystick(bool isOn);
  void SetToggleTactSwitch(bool isOn);
  static void SetOnState(KIVO::Typography* text, engine::Image* image, engine::GameObject* object);
  static void SetOffState(KIVO::Typography* text, engine::Image* image, engine::GameObject* object);

  // The handlers are added again on every enabling; a repeated handler gives the same result.
  void OnEnable() override;
  void Fields(engine::FieldVisitor& v) override;
};

class MoodLamp : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<engine::GameObject> gmo_acrylStand;
  engine::Ref<engine::GameObject> gmo_acrylPanel;

  // The exterior shows exactly when state is true.
  void OnClickToggleExterior(bool state);
  void Reset() { OnClickToggleExterior(false); }

  void Fields(engine::FieldVisitor& v) override;
};

// One coding mission: its detail follows the language, its order text is shown as given.
class CodingMissionCard : public engine::Behaviour, public engine::Serializable {
 public:
  std::function<void()> OnClickPlay;
  std::function<void()> OnClickStop;
  std::function<void()> OnClickCoding;
  engine::Ref<KIVO::Typography> txt_missionDetail;
  engine::Ref<KIVO::Typography> txt_order;
  engine::Ref<DesignSystem::CustomButton> btn_play;
  engine::Ref<DesignSystem::CustomButton> btn_stop;
  engine::Ref<DesignSystem::CustomButton> btn_coding;
  engine::Ref<engine::GameObject> gmo_complete;
  engine::Ref<engine::GameObject> gmo_incomplete;
  std::string missionLocalizationKey;

  void SetCardComplete();
  void SetCardIncomplete();
  void ShowPlayButton();
  void ShowStopButton();
  void SetMissionOrder(const std::string& text);
  void SetMissionDetail(const std::string& key);

  void Awake() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::ListenerId languageListener_ = 0;
};

class CodingMissionScrollRect : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<engine::Scrollbar> missionScrollbar;
  engine::Ref<engine::ScrollRect> scrollrect;  // the scroll view on the same object

  // Without status the scroll view's vertical bar is detached; the bar shows exactly with status.
  void Initialize(bool status);

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace LearningCourse
