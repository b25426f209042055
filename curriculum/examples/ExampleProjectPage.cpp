/*
 * Runs the example project page, its instructions and circuit tabs, and the project card. A toggle
 * change goes from the page through OnClickMenuEvent to the page's controller, which hides one tab
 * or shows another and hands it the project on its first showing. The two tab models start loading
 * their sprite atlas in Initialize; their controllers wait for that load in a coroutine before
 * they fill the view. Frames must be linked before the controllers use them, and a link that was
 * not found is skipped.
 */
#include "curriculum/examples/ExampleProjectPage.h"

#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/ui/effects/Animations.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "app/webview/WebViewManager.h"
#include "platform/core/device/Application.h"
#include "platform/core/log/Log.h"
#include "platform/core/tasks/Waits.h"
#include "platform/templates/Instantiate.h"
#include "platform/ui/canvas/Layout.h"

namespace Curriculum {

using KIVO::GameObjectExtension;
using MENU = EXAMPLE_PROJECT_MENU_TYPE;

namespace {

// Drives both the first-open flags and the initialization of the sub pages. A new tab has to be
// added here as well as in the two path tables of Page_ExampleProjectContent::Initialize.
constexpr MENU ALL_TABS[] = {MENU::INSTRUCTION, MENU::CIRCUIT, MENU::CODING};

// The atlas once its load is no longer pending; none when it failed.
std::shared_ptr<engine::SpriteAtlas> AtlasOf(const std::optional<AtlasLoad>& load) {
  // The state is tested before Result() is read, so a load that never started, is still pending,
  // failed or was canceled gives null.
  if (!load || !load->IsCompleted() || load->IsFaulted() || load->IsCanceled()) return nullptr;
  return load->Result();
}

// A null atlas passes through as a null sprite, so callers need no separate case for a failed
// load. The path "a/b/led" asks the atlas for "led".
std::shared_ptr<engine::Sprite> SpriteOf(const std::shared_ptr<engine::SpriteAtlas>& atlas, std::string_view path) {
  return atlas ? atlas->GetSprite(SpriteNameOf(path)) : nullptr;
}

// A height of zero is refused because it is the divisor below. A sprite 400 wide and 200 high
// gives the ratio 2; with a null sprite the fitter keeps its former ratio.
void SetAspect(engine::Image* image, const std::shared_ptr<engine::Sprite>& sprite) {
  if (!image || !sprite || sprite->rect.height <= 0) return;
  if (auto* fitter = image->GetComponent<engine::AspectRatioFitter>())
    fitter->aspectRatio = sprite->rect.width / sprite->rect.height;
}

}  // namespace

// ---- the page

void Page_ExampleProjectContent::Initialize() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "Area_TopMenuBar/Button_Close", button_close);
  GameObjectExtension::LinkComponent(root, "Area_TopMenuBar/Typograpy_Title", text_contentTitle);
  const std::pair<MENU, const char*> toggles[] = {{MENU::INSTRUCTION, "Area_TopMenuBar/MenuTab/Toggle_Instructions"},
                                                  {MENU::CIRCUIT, "Area_TopMenuBar/MenuTab/Toggle_Circuit"},
                                                  {MENU::CODING, "Area_TopMenuBar/MenuTab/Toggle_Coding"}};
  const std::pair<MENU, const char*> subPages[] = {{MENU::INSTRUCTION, "Area_TabContent/SubPage_Instructions"},
                                                   {MENU::CIRCUIT, "Area_TabContent/SubPage_Circuit"},
                                                   {MENU::CODING, "Area_TabContent/SubPage_Coding"}};
  // The toggle listeners hold this Ref and test it on each event, instead of relying on a bare
  // this.
  engine::Ref<Page_ExampleProjectContent> self(this);
  for (auto [type, path] : toggles) {
    GameObjectExtension::LinkComponent(root, path, menuToggles[type]);
    // OnClickMenuEvent is looked up when the toggle fires, not here, so the controller can assign
    // it after this method has run. Each listener keeps its own copy of the tab type.
    if (engine::Toggle* toggle = menuToggles[type].Get())
      toggle->onValueChanged.AddListener([self, type](bool isOn) {
        if (self && self->OnClickMenuEvent) self->OnClickMenuEvent(type, isOn);
      });
  }
  for (auto [type, path] : subPages) GameObjectExtension::LinkComponent(root, path, menuSubpages[type]);
  KIVO::BindClick(button_close.Get(), this, &Page_ExampleProjectContent::OnClickClose);
}

// Gives each tab an entry set to true; OpenSubPage clears it when the tab is first shown.
void Model_ExampleProjectContent::Initialize() {
  for (MENU type : ALL_TABS) IsFirstOpen[type] = true;
}

// A frame of another type casts to null, which leaves page empty and makes the other methods
// return early.
void Controller_ExampleProjectContent::SetFrame(KIVO::Frame* frame) {
  page = engine::Ref<Page_ExampleProjectContent>(dynamic_cast<Page_ExampleProjectContent*>(frame));
}

void Controller_ExampleProjectContent::SetModel(KIVO::Model* m) {
  model = engine::Ref<Model_ExampleProjectContent>(dynamic_cast<Model_ExampleProjectContent*>(m));
}

// Needs SetFrame to have run and the page to have linked its sub pages. Without a page nothing is
// wired.
void Controller_ExampleProjectContent::Initialize() {
  Page_ExampleProjectContent* view = page.Get();
  if (!view) return;
  engine::Ref<Controller_ExampleProjectContent> self(this);
  view->OnClickMenuEvent = [self](MENU type, bool isOn) {
    if (self) self->OnClickMenuEvent(type, isOn);
  };
  view->OnClickClose = [] { KIVO::UIManager::Instance()->CloseFrame(false); };
  // Sub pages are initialized here, before OnOpen can show the first of them. A tab whose path was
  // not found is left out.
  for (MENU type : ALL_TABS)
    if (KIVO::Frame* sub = view->menuSubpages[type].Get()) KIVO::UIManager::Instance()->InitializeFrame(sub);
}

void Controller_ExampleProjectContent::OnOpen(const engine::Args& objects) {
  if (!model) return;
  model->ExampleProjectContent = ArgOf<struct ExampleProjectContent>(objects, 0);
  // Without a project no tab is opened. The model's project is empty from here on, so later toggle
  // events cannot open one either.
  if (!model->ExampleProjectContent) {
    engine::Log::Error("The example project page was opened without an example project");
    return;
  }
  if (Page_ExampleProjectContent* view = page.Get(); view && view->text_contentTitle)
    view->text_contentTitle->text = model->ExampleProjectContent->title;
  OpenSubPage(MENU::INSTRUCTION);
}

// The project must be present, since the first showing dereferences it; OnOpen and
// OnClickMenuEvent both check that before calling.
void Controller_ExampleProjectContent::OpenSubPage(MENU type) {
  Page_ExampleProjectContent* view = page.Get();
  if (!view || !model) return;
  KIVO::Frame* sub = view->menuSubpages[type].Get();
  // Returning before CurrentMenuType is written keeps it on the last tab that was really shown.
  if (!sub) return;
  sub->gameObject()->SetActive(true);
  model->CurrentMenuType = type;
  // Going from instructions to circuit and back gives OnOpen, OnOpen, then OnRefresh on the
  // instructions tab. The flag is cleared before the call, so a nested opening of the same tab
  // would already count as a later one.
  if (model->IsFirstOpen[type]) {
    model->IsFirstOpen[type] = false;
    if (sub->OnOpen) sub->OnOpen({*model->ExampleProjectContent});
  } else if (sub->OnRefresh) {
    sub->OnRefresh();
  }
}

void Controller_ExampleProjectContent::OnClickMenuEvent(MENU type, bool isOn) {
  Page_ExampleProjectContent* view = page.Get();
  if (!view || !model) return;
  // One tab change arrives as an off event for the old tab and an on event for the new one. Either
  // order works, because the off branch touches just its own tab and leaves CurrentMenuType alone.
  if (!isOn) {
    if (KIVO::Frame* sub = view->menuSubpages[type].Get()) {
      sub->gameObject()->SetActive(false);
      if (sub->OnClose) sub->OnClose();
    }
    return;
  }
  // Turning on the tab that is already current does nothing, so it gets no extra OnRefresh.
  if (type == model->CurrentMenuType || !model->ExampleProjectContent) return;
  OpenSubPage(type);
}

// Passes the refresh to the current tab alone; the others get theirs when they are next shown.
void Controller_ExampleProjectContent::OnRefresh() {
  Page_ExampleProjectContent* view = page.Get();
  if (!view || !model) return;
  if (KIVO::Frame* sub = view->menuSubpages[model->CurrentMenuType].Get(); sub && sub->OnRefresh) sub->OnRefresh();
}

// Runs on each close of the page, whether or not the Coding tab was ever shown.
void Controller_ExampleProjectContent::OnClose() { KIVO::WebViewManager::Instance()->DestroyWebView(); }

// ---- the instructions tab

void SubPage_Instructions::Initialize() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkGameObject(root, "ScrollRect_Instructions/Content/Typograpy_Header", baseHeaderTextObject);
  GameObjectExtension::LinkGameObject(root, "ScrollRect_Instructions/Content/Typograpy_Body", baseBodyTextObject);
  GameObjectExtension::LinkGameObject(root, "ScrollRect_Instructions/Content/Base_Image", baseImageObject);
  GameObjectExtension::LinkComponent(root, "MainImageSpace/Image_Main", image_projectMain);
  engine::Transform* content = root->Find("ScrollRect_Instructions/Content");
  transform_content = engine::Ref<engine::Transform>(content);
  // The bases lie in the same content as the rows copied from them, so they are hidden here and
  // only the copies that AddRow activates appear.
  for (auto* base : {&baseHeaderTextObject, &baseBodyTextObject, &baseImageObject})
    if (engine::GameObject* object = base->Get()) object->SetActive(false);
}

// Loading begins before the tab is opened; SetContents waits on this same task.
void Model_Instructions::Initialize() {
  dataloadTask = KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::SpriteAtlas>(ATLAS, true);
}

void Controller_Instructions::SetFrame(KIVO::Frame* frame) {
  subPage = engine::Ref<SubPage_Instructions>(dynamic_cast<SubPage_Instructions*>(frame));
}

void Controller_Instructions::SetModel(KIVO::Model* m) {
  model = engine::Ref<Model_Instructions>(dynamic_cast<Model_Instructions*>(m));
}

// The project is stored before SetContents starts, because the coroutine reads it from the model.
// Forget means this method can return while the atlas is still loading and no row exists yet.
void Controller_Instructions::OnOpen(const engine::Args& objects) {
  if (model) model->ExampleProjectContent = ArgOf<struct ExampleProjectContent>(objects, 0);
  if (SubPage_Instructions* view = subPage.Get()) view->gameObject()->SetActive(true);
  SetContents().Forget();
}

bool Controller_Instructions::IsWebLink(std::string_view url) {
  auto startsWith = [&](std::string_view prefix) {
    // The length test keeps the loop from reading past the end of a short address. The cast below
    // matters because tolower is undefined for negative char values.
    if (url.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

engine::Task<> Controller_Instructions::SetContents() {
  // The coroutine can resume after the controller is gone, so it works through this Ref and tests
  // it again after the wait.
  engine::Ref<Controller_Instructions> self(this);
  // Named, not a temporary: the awaited task must outlive the suspension.
  engine::Task<> loaded = engine::WaitUntil([self] {
    // A missing controller, model or task also ends the wait; otherwise the coroutine would never
    // finish in those cases.
    return !self || !self->model || !self->model->dataloadTask || self->model->dataloadTask->IsCompleted();
  });
  co_await loaded;
  // All three are tested again because they may have changed during the suspension. No further
  // co_await follows, so the plain pointer and reference taken below are not held across one.
  if (!self || !self->model || !self->model->ExampleProjectContent) co_return;
  Model_Instructions* m = self->model.Get();
  // A failed load gives a null atlas: the pictures stay empty, but the text rows are still built.
  m->exampleProjectImage = AtlasOf(m->dataloadTask);
  const Curriculum::ExampleProjectContent& content = *m->ExampleProjectContent;
  std::shared_ptr<engine::Sprite> main = SpriteOf(m->exampleProjectImage, content.ImageUrl);
  if (SubPage_Instructions* view = self->subPage.Get(); view && view->image_projectMain) {
    view->image_projectMain->sprite = main;
    SetAspect(view->image_projectMain.Get(), main);
  }
  // Rows are appended and earlier ones are not removed, so a second run on the same view would
  // repeat them. The first row that cannot be made ends the list, and those before it stay.
  for (const Instruction& instruction : content.instructions)
    if (!self->AddRow(instruction, main)) break;
}

// Copies the base object that fits the instruction type, fills the copy and shows it. False tells
// SetContents to stop; "b", "l" and "m" share the body base and differ in the text set below.
bool Controller_Instructions::AddRow(const Instruction& instruction, const std::shared_ptr<engine::Sprite>& mainPicture) {
  SubPage_Instructions* view = subPage.Get();
  if (!view) return false;
  engine::GameObject* base = nullptr;
  const std::string& type = instruction.type;
  if (type == "h") base = view->baseHeaderTextObject.Get();
  else if (type == "b" || type == "l" || type == "m") base = view->baseBodyTextObject.Get();
  else if (type == "i") base = view->baseImageObject.Get();
  else {
    engine::Log::Error("Unknown instruction type \"" + type + "\": the instructions stop there");
    return false;
  }
  if (!base) return false;
  engine::GameObject* row = engine::Instantiate(base, view->transform_content.Get());
  if (!row) return false;
  // Keeps the rows in the order of the instruction list, below the bases and the rows already
  // there.
  row->transform()->SetAsLastSibling();
  // An image row shows the project's main picture, whatever its own content says, since that text
  // is not read here.
  if (type == "i") {
    if (auto* image = row->GetComponent<engine::Image>()) image->sprite = mainPicture;
    if (auto* ratio = row->GetComponent<KIVO::ImageAspectRatio>()) ratio->SetInsideLayoutGroupImageHeightByWidth();
  } else if (auto* text = row->GetComponent<KIVO::Typography>()) {
    if (type == "h" || type == "b") {
      text->text = instruction.content;
    } else if (type == "m") {
      // The localized word is joined directly: content "30" gives "30" followed by the text, with
      // no space added here.
      text->text = instruction.content + KIVO::UtilMethod::GetLocalizedText("text_minutes");
    } else {
      text->text = "• " + instruction.content;
      text->fontStyle = engine::FontStyles::ITALIC;
      text->color = LINK_COLOR;
      // A link of another kind keeps its bullet, italics and colour but gets no button. It is
      // logged and the method still returns true, so the following rows are built.
      if (IsWebLink(instruction.content)) {
        auto* button = row->AddComponent<engine::Button>();
        // The click handler keeps its own copy of the address, as the instruction is only borrowed
        // for this call.
        const std::string url = instruction.content;
        button->onClick.AddListener([url] { engine::Application::OpenURL(url); });
      } else {
        engine::Log::Error("A link that is not a web address gets no click: " + instruction.content);
      }
    }
  }
  // The row is switched on last, once its text, picture and click are in place; its base was
  // switched off in Initialize.
  row->SetActive(true);
  return true;
}

// ---- the circuit tab

void SubPage_Circuit::Initialize() {
  engine::Transform* root = transform();
  transform_circuit = engine::Ref<engine::Transform>(root->Find("Area_Circuit"));
  GameObjectExtension::LinkComponent(root, "Area_Circuit/Image_Circuit", image_circuit);
  GameObjectExtension::LinkGameObject(root, "Text_noCircuit", text_noCircuit);
  GameObjectExtension::LinkComponent(root, "Button_Guide", button_guide);
  GameObjectExtension::LinkComponent(root, "Button_Rotate", button_rotate);
  // The clicks are bound to the members OnClickGuide and OnClickRotate, which get their functions
  // in Controller_Circuit::Initialize.
  KIVO::BindClick(button_guide.Get(), this, &SubPage_Circuit::OnClickGuide);
  KIVO::BindClick(button_rotate.Get(), this, &SubPage_Circuit::OnClickRotate);
}

void Model_Circuit::Initialize() {
  dataLoadTask = KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::SpriteAtlas>(ATLAS, true);
}

void Controller_Circuit::SetFrame(KIVO::Frame* frame) {
  subPage = engine::Ref<SubPage_Circuit>(dynamic_cast<SubPage_Circuit*>(frame));
}

void Controller_Circuit::SetModel(KIVO::Model* m) { model = engine::Ref<Model_Circuit>(dynamic_cast<Model_Circuit*>(m)); }

void Controller_Circuit::Initialize() {
  SubPage_Circuit* view = subPage.Get();
  if (!view) return;
  engine::Ref<SubPage_Circuit> page(view);
  view->OnClickRotate = [page] {
    // Each click adds a quarter turn to the whole area, so four clicks bring it round again.
    // ShowCircuit does not reset the angle, so it survives a tab change.
    if (page && page->transform_circuit) page->transform_circuit->Rotate(engine::Vector3{0, 0, -90});
  };
  view->OnClickGuide = [] {
    KIVO::UIManager::Instance()->OpenPopupAsync(KIVO::FRAME_KEY::POPUP_QNA, {}).Forget();
  };
}

void Controller_Circuit::OnOpen(const engine::Args& objects) {
  if (model) model->ExampleProjectContent = ArgOf<struct ExampleProjectContent>(objects, 0);
  if (SubPage_Circuit* view = subPage.Get()) view->gameObject()->SetActive(true);
  ShowCircuit().Forget();
}

// Uses the project stored by OnOpen. Repeating it is harmless to the view, since ShowCircuit sets
// values and adds no objects.
void Controller_Circuit::OnRefresh() { ShowCircuit().Forget(); }

// Waits like SetContents and ends early if the controller or model has gone. A refresh during the
// load starts a second run; both then write the same picture.
engine::Task<> Controller_Circuit::ShowCircuit() {
  engine::Ref<Controller_Circuit> self(this);
  engine::Task<> loaded = engine::WaitUntil([self] {
    return !self || !self->model || !self->model->dataLoadTask || self->model->dataLoadTask->IsCompleted();
  });
  co_await loaded;
  if (!self || !self->model || !self->model->ExampleProjectContent) co_return;
  Model_Circuit* m = self->model.Get();
  m->circuitImage = AtlasOf(m->dataLoadTask);
  SubPage_Circuit* view = self->subPage.Get();
  if (!view) co_return;
  const std::string& circuitUrl = m->ExampleProjectContent->circuitUrl;
  // An empty circuitUrl means the project has no circuit: the note replaces the picture, and the
  // rotate button goes as there is nothing to turn.
  if (circuitUrl.empty()) {
    if (view->image_circuit) view->image_circuit->gameObject()->SetActive(false);
    if (view->text_noCircuit) view->text_noCircuit->SetActive(true);
    if (view->button_rotate) view->button_rotate->gameObject()->SetActive(false);
    co_return;
  }
  if (view->text_noCircuit) view->text_noCircuit->SetActive(false);
  // A picture that failed to load or is not in the atlas does not bring up the note, which depends
  // on circuitUrl alone.
  if (view->image_circuit) view->image_circuit->sprite = SpriteOf(m->circuitImage, circuitUrl);
}

// ---- the project card

void ExampleProjectCard::Awake() {
  engine::Transform* root = transform();
  button_openProject = engine::Ref<engine::Button>(GetComponent<engine::Button>());
  GameObjectExtension::LinkComponent(root, "Button_ShowKebabMenu", button_kebabMenu);
  GameObjectExtension::LinkComponent(root, "Area_Project_Info/Text_Title", text_title);
  GameObjectExtension::LinkComponent(root, "Toggle_Like", toggle_like);
  GameObjectExtension::LinkComponent(root, "Area_Project_Thumbnail/LikeDownloadCount/Text_LikeCount", text_likeCount);
  GameObjectExtension::LinkGameObject(root, "Area_Project_Thumbnail/LikeDownloadCount/Image_Download", image_download);
  GameObjectExtension::LinkComponent(root, "Area_Project_Thumbnail/LikeDownloadCount/Text_DownloadCount",
                                     text_downloadCount);
  GameObjectExtension::LinkComponent(root, "Area_Project_Info/Player_Thumbnail/Image", image_profile);
  GameObjectExtension::LinkComponent(root, "Area_Project_Info/Player_Thumbnail", image_profile_background);
  GameObjectExtension::LinkComponent(root, "Area_Project_Thumbnail/Image", image_thumbnail);
  GameObjectExtension::LinkGameObject(root, "Area_Project_Info/Player_Thumbnail/Image_kivo", kivoLogo);
  GameObjectExtension::LinkGameObject(root, "Area_Project_Info/Text_OverflowedTitle", overFlowed);

  // Sets the fixed look of the card: the logo in place of a profile picture, and no kebab menu or
  // download count.
  if (image_profile) image_profile->gameObject()->SetActive(false);
  if (kivoLogo) kivoLogo->SetActive(true);
  if (image_profile_background) image_profile_background->color = engine::Color::white;
  if (button_kebabMenu) button_kebabMenu->gameObject()->SetActive(false);
  if (image_download) image_download->SetActive(false);
  if (text_downloadCount) text_downloadCount->gameObject()->SetActive(false);

  engine::Ref<ExampleProjectCard> self(this);
  if (engine::Button* button = button_openProject.Get())
    button->onClick.AddListener([self] {
      if (self && self->OnClickCard) self->OnClickCard();
    });
  // The new toggle value is dropped; the handler receives the card and can ask GetLikeState for
  // it.
  if (engine::Toggle* toggle = toggle_like.Get())
    toggle->onValueChanged.AddListener([self](bool) {
      if (self && self->OnClickLike) self->OnClickLike(self.Get());
    });
}

// The text is set first because AlignOverflowText measures it.
void ExampleProjectCard::SetProjectTitle(const std::string& title) {
  if (text_title) text_title->text = title;
  AlignOverflowText();
}

// A null picture clears the thumbnail while the aspect ratio stays as it was.
void ExampleProjectCard::SetProjectThumbnail(std::shared_ptr<engine::Sprite> picture) {
  if (!image_thumbnail) return;
  image_thumbnail->sprite = picture;
  SetAspect(image_thumbnail.Get(), picture);
}

// Setting the toggle without notifying keeps a state that comes from data from raising OnClickLike
// like a tap.
void ExampleProjectCard::SetLikeState(bool isLiked) {
  if (toggle_like) toggle_like->SetIsOnWithoutNotify(isLiked);
}

// A card without a like toggle counts as not liked.
bool ExampleProjectCard::GetLikeState() const { return toggle_like && toggle_like->isOn(); }

void ExampleProjectCard::SetLikeCount(const std::string& count) {
  if (text_likeCount) text_likeCount->text = count;
}

void ExampleProjectCard::SetTitleWidth(float width) {
  if (!text_title) return;
  if (auto* rect = text_title->GetComponent<engine::RectTransform>())
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::HORIZONTAL, width);
}

void ExampleProjectCard::AlignOverflowText() {
  if (!text_title) return;
  // Measures the width the text would like, not the width it has. At 314 the title gets 315 and no
  // overflow mark; at exactly 315 it already counts as too long, gets 280 and the mark is shown.
  const bool overflows = text_title->preferredWidth() >= MAX_TEXT_TITLE_WIDTH;
  SetTitleWidth(overflows ? MAX_TEXT_TITLE_WIDTH_WITH_OVERFLOW : MAX_TEXT_TITLE_WIDTH);
  if (overFlowed) overFlowed->SetActive(overflows);
}

}  // namespace Curriculum
