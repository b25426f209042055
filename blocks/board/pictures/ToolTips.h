// The part tool tips of the circuit page. The container makes one tool tip per part from the tool-tip
// template, shows it as its second child and slides it out by 1000 to the left to hide it; callbacks
// come one frame after the tool tip was shown or hidden. A tool tip is dismissed by a tap on its close
// button or a swipe of more than 40 to the left.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/events/Event.h"
#include "platform/core/math/Color.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Routine.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Template.h"
#include "platform/ui/events/Handlers.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/widgets/ScrollRect.h"

namespace KIVO {

class InGameToolTip : public engine::Behaviour,
                      public engine::IBeginDrag,
                      public engine::IDrag,
                      public engine::IEndDrag {
 public:
  static constexpr float TOOLTIP_DIRECTION_FIXED_DISTANCE = 10;
  static constexpr float TOOLTIP_DELETE_DISTANCE = 40;
  static const engine::Color TOOLTIP_ORIGIN_COLOR;
  static const engine::Color TOOLTIP_SELECTED_COLOR;
  enum class Direction { NONE, HORIZONTAL, VERTICAL };

  engine::Event<> OnClickTooltip;
  engine::Event<> OnCloseTooltip;

  engine::Ref<DesignSystem::CustomButton> button;
  engine::Ref<engine::Image> image;
  engine::Ref<Typography> text_explain;  // "Text_Explain"
  engine::Ref<DesignSystem::CustomButton> button_close;  // "Button_Close"
  engine::Ref<engine::ScrollRect> scrollRect;  // two levels up

  void SetExplainText(const std::string& text);
  float GetPrefferedHeight();
  Direction FixedDirection() const { return direction_; }

  void Awake() override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

 private:
  void BindText();
  // The pointer in the tool tip's parent space.
  engine::Vector2 PointerInParent(const engine::PointerEventData& eventData) const;
  void SetScrollVertical(bool on);

  engine::Vector3 startPosition_;
  engine::Vector2 startTouch_;
  float offsetX_ = 0;
  Direction direction_ = Direction::NONE;
  bool scrollDragging_ = false;
};

class ToolTipContainer : public engine::Behaviour {
 public:
  static constexpr float TOOL_TIP_VERTICAL_INNER_PADDING = 24;
  static constexpr float TOOL_TIP_DEFAULT_POSITION_X = 60;
  static constexpr float CLOSE_POSITION_X = 1000;
  static constexpr float SLIDE_SECONDS = 0.3f;
  using Callback = std::function<void()>;

  engine::Event<std::string> OnClickToolTip;

  // Creates, registers and shows the part's tool tip; for a part that has one, shows that one.
  void CreateToolTip(const std::string& partName, Callback callback = nullptr);
  // Shows a hidden tool tip again; a shown one calls nothing back.
  void ShowToolTip(const std::string& partName, Callback callback = nullptr);
  bool IsToolTipCreated(const std::string& partName) const;
  void HideToolTip(const std::string& partName, Callback callback = nullptr);

  InGameToolTip* ToolTipOf(const std::string& partName) const;
  // Parts with a shown tool tip, the latest first.
  const std::vector<std::string>& OpenToolTips() const { return openToolTips_; }
  bool IsTemplateLoaded() const { return static_cast<bool>(template_); }

  void Awake() override;

 private:
  struct Pending {
    std::string partName;
    Callback callback;
  };
  engine::Task<> LoadTemplate();
  void Create(const std::string& partName, Callback callback);
  engine::Routine CallNextFrame(Callback callback);

  std::shared_ptr<engine::Template> template_;
  engine::Color templateColor_ = engine::Color::white;
  bool templateColorKnown_ = false;
  std::map<std::string, engine::Ref<InGameToolTip>> toolTips_;
  std::vector<Pending> pending_;
  std::vector<std::string> openToolTips_;
};

}  // namespace KIVO
