// The grid paint game's level window: thirteen level buttons (Unit) in level groups (Session) on a
// list (SessionLevelController) in a sliding window over an overlay (PaintGameSelectLevelContainer).
// Choosing a level that is not the current one sets CourseState's unit index, which empties the block
// list and clears the grid, and closes the window. How far the learner may play is read from the
// stored preference "CodingGame_PaintGame_Level", which nothing writes.
#pragma once

#include <vector>

#include "app/ui/kit/button/CustomButton.h"
#include "platform/core/events/Event.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"

namespace engine {
class Image;
class Text;
class ToggleAnimation;
}  // namespace engine

namespace KIVO {

class PaintGameSelectLevelContainer;
class Session;

struct PaintGameData {
  static constexpr const char* LEVEL_PREFERENCE = "CodingGame_PaintGame_Level";

  int allLevelCount = 13;
  // The highest level index that may be played, 0-based.
  int savedLevelIndex = 0;
};

// One level's button.
class Unit : public DesignSystem::CustomButton {
 public:
  engine::Ref<engine::Image> dotImage;
  engine::Ref<engine::Text> unitLabel;
  engine::Color selectedColor = engine::Color::white;
  engine::Color disabledColor = engine::Color::gray;
  engine::Ref<Session> cashedIncludedSession;

  // Enabled: label and dot in selectedColor when highlighted, black otherwise; disabled: disabledColor.
  void SetHighlight(bool highlighted);
  // The level group holding this button, found once.
  Session* IncludedSession();
  void Fields(engine::FieldVisitor& v) override;
};

// One level group's heading.
class Session : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<engine::Image> sessionImage;
  engine::Ref<engine::Text> sessionLabel;
  engine::Color interactiveColor = engine::Color::white;
  engine::Color disabledColor = engine::Color::gray;

  // The group's place among its siblings.
  int SessionIndex() const;
  // On: the heading in interactiveColor, the label black; off: both in disabledColor.
  void SetActive(bool on);
  void Fields(engine::FieldVisitor& v) override;
};

// The level list, on the list's content.
class SessionLevelController : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<PaintGameSelectLevelContainer> _selectLevelContainer;
  std::vector<engine::Ref<Unit>> cachedUnits;
  std::vector<engine::Ref<Session>> cachedSessions;

  const PaintGameData& SavedPaintGameData() const { return savedPaintGameData_; }
  // 13 levels; the playable index from the stored preference (default 0).
  void LoadPaintGameData();
  // Buttons up to the playable index enabled, the current one highlighted; groups up to the one that
  // holds the playable index's button active.
  void ChangeSessionUI(int current);
  // A level other than the current one becomes current and the window closes; the current one does nothing.
  void OnUnitSelect(int index);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Fields(engine::FieldVisitor& /*v*/) override {}

 private:
  void GatherOnce();
  void OnUnitChanged(int index);

  PaintGameData savedPaintGameData_;
  bool gathered_ = false;
  engine::ListenerId unitListener_ = 0;
  std::vector<engine::ListenerId> buttonListeners_;
};

// The level window: "Button_Overlay", the sliding "SelectLevelWindow" and the list at
// "SelectLevelWindow/ScrollRect_Levels/Content". A closed window is hidden once its animation ends.
class PaintGameSelectLevelContainer : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<DesignSystem::CustomButton> _Button_Overlay;
  engine::Ref<engine::ToggleAnimation> _EasyTween_Window;
  engine::Ref<SessionLevelController> _levelUIContorller;

  // The open animation unless open, and the overlay.
  void Open();
  // The close animation if open; the overlay hidden.
  void Close();
  void OpenAnimationWindow();
  void CloseAnimationWindow();

  void Awake() override;
  void Fields(engine::FieldVisitor& /*v*/) override {}
};

}  // namespace KIVO
