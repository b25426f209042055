// The example project page: one ExampleProjectContent in three tabs (instructions, circuit, and the
// Coding tab's block editor). Each tab gets OnOpen with [content] the first time it is shown and
// OnRefresh afterwards; the tab switched off gets OnClose. Nothing in the app opens the page yet.
// Also the project card, a list entry that no screen shows yet.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "curriculum/examples/ExampleProjectRecords.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Toggle.h"

namespace Curriculum {

// Serves as the key of the page's toggle and sub page maps and of IsFirstOpen. The numbers say
// nothing about opening order: INSTRUCTION is shown first although CODING is 0.
enum class EXAMPLE_PROJECT_MENU_TYPE { CODING = 0, INSTRUCTION = 1, CIRCUIT = 2 };

using AtlasLoad = engine::Task<std::shared_ptr<engine::SpriteAtlas>>;

// The view of the whole page. It finds its parts and forwards clicks, while the decisions are left
// to Controller_ExampleProjectContent through the two callbacks.
class Page_ExampleProjectContent : public KIVO::Frame {
 public:
  engine::Ref<DesignSystem::CustomButton> button_close;  // "Area_TopMenuBar/Button_Close"
  engine::Ref<KIVO::Typography> text_contentTitle;       // "Area_TopMenuBar/Typograpy_Title"
  // After Initialize both maps have an entry for each tab, but the Ref inside may be empty when
  // its path was not found, so test it before use.
  std::map<EXAMPLE_PROJECT_MENU_TYPE, engine::Ref<engine::Toggle>> menuToggles;
  std::map<EXAMPLE_PROJECT_MENU_TYPE, engine::Ref<KIVO::Frame>> menuSubpages;
  // Both callbacks stay empty until the controller's Initialize assigns them.
  std::function<void()> OnClickClose;
  std::function<void(EXAMPLE_PROJECT_MENU_TYPE, bool)> OnClickMenuEvent;
  void Initialize() override;
};

// Keeps the opened project and which tabs have already received it.
class Model_ExampleProjectContent : public KIVO::Model {
 public:
  // The member has the same name as its type, so the type is written with its namespace.
  std::optional<Curriculum::ExampleProjectContent> ExampleProjectContent;
  // The tab last shown by OpenSubPage. Switching a tab off does not change it.
  EXAMPLE_PROJECT_MENU_TYPE CurrentMenuType = EXAMPLE_PROJECT_MENU_TYPE::INSTRUCTION;
  // True until the tab has been shown once, which decides between OnOpen and OnRefresh.
  std::map<EXAMPLE_PROJECT_MENU_TYPE, bool> IsFirstOpen;
  void Initialize() override;
};

// Connects page and model. SetFrame and SetModel must come before Initialize and OnOpen, which
// return early or skip steps when one is missing.
class Controller_ExampleProjectContent : public KIVO::Controller {
 public:
  engine::Ref<Page_ExampleProjectContent> page;
  engine::Ref<Model_ExampleProjectContent> model;

  KIVO::Frame* GetFrame() const override { return page.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  KIVO::Model* GetModel() const override { return model.Get(); }
  void SetModel(KIVO::Model* m) override;

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override;
  void OnRefresh() override;
  // Call it only with a project in the model.
  void OpenSubPage(EXAMPLE_PROJECT_MENU_TYPE type);
  void OnClickMenuEvent(EXAMPLE_PROJECT_MENU_TYPE type, bool isOn);
};

// The view of the instructions list. Its three base objects are patterns to copy and stay hidden
// themselves.
class SubPage_Instructions : public KIVO::Frame {
 public:
  engine::Ref<engine::GameObject> baseHeaderTextObject;  // "ScrollRect_Instructions/Content/Typograpy_Header"
  engine::Ref<engine::GameObject> baseBodyTextObject;    // "ScrollRect_Instructions/Content/Typograpy_Body"
  engine::Ref<engine::GameObject> baseImageObject;       // "ScrollRect_Instructions/Content/Base_Image"
  engine::Ref<engine::Image> image_projectMain;          // "MainImageSpace/Image_Main"
  engine::Ref<engine::Transform> transform_content;      // "ScrollRect_Instructions/Content"
  void Initialize() override;
};

class Model_Instructions : public KIVO::Model {
 public:
  static constexpr const char* ATLAS = "Images/ExampleProjectImage";
  std::optional<Curriculum::ExampleProjectContent> ExampleProjectContent;
  // Null until SetContents has passed its wait, and still null afterwards if the load failed.
  std::shared_ptr<engine::SpriteAtlas> exampleProjectImage;
  // An empty optional means no load was started; the wait then treats it as finished.
  std::optional<AtlasLoad> dataloadTask;
  void Initialize() override;
};

// Turns the instruction list into rows, once per opening of the tab.
class Controller_Instructions : public KIVO::Controller {
 public:
  // Components run from 0 to 1, so the 0 to 255 values are divided: 87 becomes about 0.34, 136
  // about 0.53 and 207 about 0.81.
  static constexpr engine::Color LINK_COLOR{87 / 255.0f, 136 / 255.0f, 207 / 255.0f, 1};
  engine::Ref<SubPage_Instructions> subPage;
  engine::Ref<Model_Instructions> model;

  KIVO::Frame* GetFrame() const override { return subPage.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  KIVO::Model* GetModel() const override { return model.Get(); }
  void SetModel(KIVO::Model* m) override;

  void Initialize() override {}
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  // The rows made by OnOpen stay in place while the tab is hidden, so showing it again needs no
  // work; calling SetContents here would append them a second time.
  void OnRefresh() override {}
  // Completes only after the atlas load has ended, well or badly.
  engine::Task<> SetContents();
  // Whether a link row may open its address: only web addresses.
  static bool IsWebLink(std::string_view url);

 private:
  // Returns false when the list should stop: no view, no base, no copy or an unknown type.
  bool AddRow(const Instruction& instruction, const std::shared_ptr<engine::Sprite>& mainPicture);
};

// The view of the circuit picture, with a note that takes its place when the project has none.
class SubPage_Circuit : public KIVO::Frame {
 public:
  engine::Ref<engine::Transform> transform_circuit;  // "Area_Circuit"
  engine::Ref<engine::Image> image_circuit;          // "Area_Circuit/Image_Circuit"
  engine::Ref<engine::GameObject> text_noCircuit;    // "Text_noCircuit"
  engine::Ref<DesignSystem::CustomButton> button_guide, button_rotate;
  std::function<void()> OnClickGuide, OnClickRotate;
  void Initialize() override;
};

// Holds the tab's own copy of the project and its own atlas load, separate from those of the
// instructions tab.
class Model_Circuit : public KIVO::Model {
 public:
  static constexpr const char* ATLAS = "Images/ExampleProjectCircuitImage";
  std::optional<Curriculum::ExampleProjectContent> ExampleProjectContent;
  std::shared_ptr<engine::SpriteAtlas> circuitImage;
  std::optional<AtlasLoad> dataLoadTask;
  void Initialize() override;
};

// Fills the circuit view on opening and again on each refresh.
class Controller_Circuit : public KIVO::Controller {
 public:
  engine::Ref<SubPage_Circuit> subPage;
  engine::Ref<Model_Circuit> model;

  KIVO::Frame* GetFrame() const override { return subPage.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  KIVO::Model* GetModel() const override { return model.Get(); }
  void SetModel(KIVO::Model* m) override;

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnRefresh() override;
  engine::Task<> ShowCircuit();
};

// Shows values handed in through its setters and reports taps through its callbacks; it keeps no
// project record, so the owner must know which project a card stands for.
class ExampleProjectCard : public engine::Behaviour {
 public:
  // Both the limit at which a title counts as too long and the width of a title that fits. A
  // longer one gets the 280 below, 35 less.
  static constexpr int MAX_TEXT_TITLE_WIDTH = 315;
  static constexpr int MAX_TEXT_TITLE_WIDTH_WITH_OVERFLOW = 280;

  engine::Ref<engine::Button> button_openProject;         // the card's own
  engine::Ref<DesignSystem::CustomButton> button_kebabMenu;  // "Button_ShowKebabMenu"
  engine::Ref<KIVO::Typography> text_title;                // "Area_Project_Info/Text_Title"
  engine::Ref<engine::Toggle> toggle_like;                 // "Toggle_Like"
  engine::Ref<KIVO::Typography> text_likeCount;
  engine::Ref<engine::GameObject> image_download;
  engine::Ref<KIVO::Typography> text_downloadCount;
  engine::Ref<engine::Image> image_profile, image_profile_background, image_thumbnail;
  engine::Ref<engine::GameObject> kivoLogo, overFlowed;

  // Either callback may stay empty; the tap is then ignored.
  std::function<void()> OnClickCard;
  std::function<void(ExampleProjectCard*)> OnClickLike;

  void Awake() override;
  void SetProjectTitle(const std::string& title);
  void SetProjectThumbnail(std::shared_ptr<engine::Sprite> picture);
  void SetLikeState(bool isLiked);
  bool GetLikeState() const;
  void SetLikeCount(const std::string& count);
  void SetTitleWidth(float width);
  // Must run again after any change of the title text; SetProjectTitle does so itself.
  void AlignOverflowText();
};

}  // namespace Curriculum
