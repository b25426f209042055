// The chapter mission popup: a chapter's mission title, goal and mission texts, shown as passed, and
// a close button that closes it without refreshing the screen beneath. The window grows from 0.75 to
// full size while it fades in, and the reverse as it closes, over 0.15 s each. No screen key is
// assigned to it and no screen opens it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/text/Text.h"

namespace LearningCourse {

class Popup_ChapterMission : public KIVO::Frame {
 public:
  static constexpr engine::Vector3 START_SCALE{0.75f, 0.75f, 0.75f};
  static constexpr engine::Vector3 END_SCALE{1, 1, 1};
  static constexpr float DURATION = 0.15f;

  std::function<void()> OnClickClose;
  engine::Ref<DesignSystem::CustomButton> button_close;  // "Window/Button_Close"
  engine::Ref<engine::Text> text_chapterMissionTitle;    // "Window/Text_ChapterMissionTitle"
  engine::Ref<engine::Text> text_goalMessage;            // "Window/Content/Goal/MessageContainer/Content/Text_Message"
  engine::Ref<engine::Text> text_missionMessage;         // "Window/Content/Mission/MessageContainer/Content/Text_Message"
  engine::Ref<engine::CanvasGroup> canvasGroup;          // "Window"

  // Binds the five widgets by their child paths and wires the close button.
  void Initialize() override;
  // The three texts as they are, without localisation.
  void SetChapterMission(const std::string& title, const std::string& goalMessage, const std::string& missionMessage);
  std::optional<engine::Sequence> PlayOpenAnimation() override;
  std::optional<engine::Sequence> PlayCloseAnimation() override;
};

class Controller_ChapterMission : public KIVO::Controller {
 public:
  engine::Ref<Popup_ChapterMission> popup_ChapterMission;

  KIVO::Frame* GetFrame() const override { return popup_ChapterMission.Get(); }
  void SetFrame(KIVO::Frame* frame) override {
    popup_ChapterMission = engine::Ref<Popup_ChapterMission>(dynamic_cast<Popup_ChapterMission*>(frame));
  }

  void Initialize() override;
  // [title, goal message, mission message].
  void OnOpen(const engine::Args& args) override;
  void OnClickClose();
  void OnClose() override {}
};

}  // namespace LearningCourse
