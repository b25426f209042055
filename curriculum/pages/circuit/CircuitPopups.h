// The two popups of the circuit page: the tool-tip detail popup (83), which explains a part with a
// built-in picture, and the module information popup (71), which the part-information buttons of a
// circuit picture open and which grows in and shrinks out.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/graphics/Graphic.h"

namespace Curriculum {

class Popup_ToolTipDetail : public KIVO::Frame {
 public:
  engine::Ref<KIVO::Typography> text_explain;           // "Window/Text_Explain"
  engine::Ref<engine::Image> image_explain;             // "Window/Image_Explain"
  engine::Ref<DesignSystem::CustomButton> button_close;  // "Window/Button_Close"
  std::function<void()> OnClickClose;

  void Initialize() override;
};

class Model_ToolTipDetail : public KIVO::Model {
 public:
  // Built-in pictures, loaded by path without "Resources/".
  static constexpr const char* IMAGE_FOLDER = "Images/SimulationToolTip/";
  std::string partName;

  void Initialize() override {}
};

// Opened with [part name, close action (optional)]; the close action runs when the popup closes.
class Controller_ToolTipDetail : public KIVO::Controller {
 public:
  engine::Ref<Popup_ToolTipDetail> popup;
  engine::Ref<Model_ToolTipDetail> model;
  std::function<void()> OnCloseCallback;

  KIVO::Frame* GetFrame() const override { return popup.Get(); }
  void SetFrame(KIVO::Frame* frame) override { popup = engine::Ref<Popup_ToolTipDetail>(dynamic_cast<Popup_ToolTipDetail*>(frame)); }
  KIVO::Model* GetModel() const override { return model.Get(); }
  void SetModel(KIVO::Model* m) override { model = engine::Ref<Model_ToolTipDetail>(dynamic_cast<Model_ToolTipDetail*>(m)); }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override;
};

class Popup_ModuleInformation : public KIVO::Frame {
 public:
  static constexpr engine::Vector3 START_SCALE{0.75f, 0.75f, 0.75f};
  static constexpr engine::Vector3 END_SCALE{0.95f, 0.95f, 0.95f};
  static constexpr float DURATION = 0.15f;

  engine::Ref<KIVO::Typography> text_moduleName;         // "Window/Header/Text_Title"
  engine::Ref<KIVO::Typography> text_moduleInformation;  // "Window/Body/Text_Information"
  engine::Ref<engine::Image> image_moduleImage;          // "Window/Body/Image_Module"
  engine::Ref<DesignSystem::CustomButton> button_close;       // "Window/Button_Close"
  engine::Ref<DesignSystem::CustomButton> button_background;  // "Button_Background"
  engine::Ref<engine::GameObject> backgroundGameObject;       // "Button_Background"
  engine::Ref<engine::CanvasGroup> canvasGroup;               // "Window"
  std::function<void()> OnClickClose;

  void Initialize() override;
  std::optional<engine::Sequence> PlayOpenAnimation() override;
  std::optional<engine::Sequence> PlayCloseAnimation() override;

 private:
  std::optional<engine::Sequence> Animate(bool open);
};

// Opened with [title, message, picture (an image whose picture is copied)].
class Controller_ModuleInformation : public KIVO::Controller {
 public:
  engine::Ref<Popup_ModuleInformation> popup;

  KIVO::Frame* GetFrame() const override { return popup.Get(); }
  void SetFrame(KIVO::Frame* frame) override {
    popup = engine::Ref<Popup_ModuleInformation>(dynamic_cast<Popup_ModuleInformation*>(frame));
  }
  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
};

}  // namespace Curriculum
