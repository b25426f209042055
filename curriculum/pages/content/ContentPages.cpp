/*
 * Shows the content pages: the views bind their widgets by child path, and the controllers move
 * texts and pictures from the page record into them. OnOpen stores the record in the model and the
 * completion callback in the controller. For the picture pages it then starts ShowContents without
 * waiting; that coroutine awaits the sprite and touches the view only if the page is still there.
 * The section page has no picture and sets its texts straight from OnOpen. The video page is
 * driven through its view instead, where PrepareVideo has to finish before Play does anything.
 */
#include "curriculum/pages/content/ContentPages.h"

#include <exception>
#include <utility>

#include "app/resources/ResourceManager.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"

namespace Curriculum {

using KIVO::GameObjectExtension;
using KIVO::UtilMethod;

namespace {

// An empty reference is skipped, so the setters can be called even when a text was not bound.
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

// A page whose destroy was called is gone for a late picture, even before the destroy takes effect.
template <class Self>
bool Gone(const engine::Ref<Self>& self) {
  // The order matters: each test guards the dereference in the next one. A missing view counts as
  // gone too, so callers may use self->view() without testing it again.
  return !self || self->isDestroyPending() || !self->view() || self->view()->isDestroyPending() ||
         self->gameObject()->isDestroyPending();
}

}  // namespace

void SetFittedImage(engine::Image* image, engine::AspectRatioFitter* fitter, std::shared_ptr<engine::Sprite> sprite) {
  if (!image) return;
  // Read before the move below, which leaves the pointer empty.
  const engine::Rect rect = sprite ? sprite->rect : engine::Rect{};
  image->sprite = std::move(sprite);
  // Width over height, so a 1600 × 900 sprite gives about 1.778. A height of zero would divide by
  // zero, so the fitter then keeps its earlier ratio.
  if (fitter && rect.height > 0) fitter->aspectRatio = rect.width / rect.height;
}

// ---- views ----

void SubPage_ImageAndTextTemplate::Initialize() {
  engine::Transform* root = transform();
  // Image and fitter sit on the same object, hence the same path twice.
  GameObjectExtension::LinkComponent(root, "ImageArea/Image", image);
  GameObjectExtension::LinkComponent(root, "ImageArea/Image", fitter);
  GameObjectExtension::LinkComponent(root, "DescriptionArea/Content/Text_Title", text_Title);
  GameObjectExtension::LinkComponent(root, "DescriptionArea/Content/Text_Description", text_Description);
}
void SubPage_ImageAndTextTemplate::SetTitle(const std::string& text) { SetText(text_Title, text); }
void SubPage_ImageAndTextTemplate::SetDescription(const std::string& text) { SetText(text_Description, text); }

void SubPage_ImageOnlyTemplate::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "ImageArea/Image", image);
  GameObjectExtension::LinkComponent(transform(), "ImageArea/Image", fitter);
}

void SubPage_UnitTitleTemplate::Initialize() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "ImageArea/Image", image);
  GameObjectExtension::LinkComponent(root, "ImageArea/Image", fitter);
  // The texts lie directly under DescriptionArea here, without the Content level of the
  // picture-and-text page.
  GameObjectExtension::LinkComponent(root, "DescriptionArea/Text_Title", text_Title);
  GameObjectExtension::LinkComponent(root, "DescriptionArea/Text_Source", text_Source);
}
void SubPage_UnitTitleTemplate::SetTitle(const std::string& text) { SetText(text_Title, text); }
void SubPage_UnitTitleTemplate::SetSource(const std::string& text) { SetText(text_Source, text); }

void SubPage_IndicatorTemplate::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "Content/Text_TemplateName", text_TemplateName);
  GameObjectExtension::LinkComponent(transform(), "Content/Window_Description/Text", text_Description);
}
void SubPage_IndicatorTemplate::SetTemplateName(const std::string& text) { SetText(text_TemplateName, text); }
void SubPage_IndicatorTemplate::SetDescription(const std::string& text) { SetText(text_Description, text); }

void SubPage_VideoOnlyTemplate::Initialize() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "VideoArea/Image_Background/Button_Play", button_Play);
  GameObjectExtension::LinkComponent(root, "VideoArea/RawImage_Video", rawImage_Video);
  GameObjectExtension::LinkComponent(root, "VideoPlayer", videoPlayer);
  GameObjectExtension::LinkGameObject(root, "VideoArea/Image_Background", image_Background);
  if (engine::Button* button = button_Play.Get()) {
    engine::Ref<SubPage_VideoOnlyTemplate> self(this);
    // The listener holds a reference and tests it, so a click after the page has gone does
    // nothing. OnClickPlay is read at the click, so it may be assigned after this binding.
    button->onClick.AddListener([self] {
      if (self && self->OnClickPlay) self->OnClickPlay();
    });
  }
}

// Returns at once; the rest runs in the page's coroutine, which owns its copy of the address.
void SubPage_VideoOnlyTemplate::PrepareVideo(std::string address) { StartCoroutine(Preparing(std::move(address))); }

engine::Routine SubPage_VideoOnlyTemplate::Preparing(std::string address) {
  if (!videoPlayer) co_return;
  videoPlayer->SetUrl(std::move(address));
  videoPlayer->Prepare();
  // The routine stops with this page, and the player is a child of it.
  co_yield engine::Routine::WaitUntil([this] { return videoPlayer->isPrepared(); });
  engine::Log::Info("Complete to prepare video");
  // The texture is taken only here, after the wait, because the player has to be prepared first.
  if (rawImage_Video) rawImage_Video->texture = videoPlayer->texture();
}

void SubPage_VideoOnlyTemplate::Play() {
  engine::VideoPlayer* player = videoPlayer;
  // Tested before anything is hidden, so a click that comes too early leaves the button in place
  // for another try.
  if (!player || !player->isPrepared()) return;
  // The button is a child of the background, but its own active flag is cleared as well.
  if (button_Play) button_Play->gameObject()->SetActive(false);
  if (image_Background) image_Background->SetActive(false);
  player->Play();
}

// ---- models ----

template <class Record>
engine::Task<std::shared_ptr<engine::Sprite>> ContentPageModel<Record>::LoadSprite() {
  std::string path = TemplateData ? TemplateData->path : std::string();
  return KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::Sprite>(std::move(path), true);
}
// LoadSprite is defined in this source file, so a record type whose model is used from another
// file needs its instantiation here.
template class ContentPageModel<ImageAndTextTemplateData>;
template class ContentPageModel<ImageOnlyTemplateData>;
template class ContentPageModel<UnitTitleTemplateData>;

// ---- controllers ----

namespace {

// The awaited picture, or none when its load failed (the failure stays inside the page).
engine::Task<std::shared_ptr<engine::Sprite>> AwaitSprite(engine::Task<std::shared_ptr<engine::Sprite>> load) {
  // Turns a failed load into a null sprite, so the awaiting ShowContents carries on and can still
  // set its texts. Exceptions not derived from std::exception pass through.
  try {
    co_return co_await load;
  } catch (const std::exception& error) {
    engine::Log::Warning(std::string("A content page's picture failed to load: ") + error.what());
    co_return nullptr;
  }
}

}  // namespace

void Controller_ImageAndTextTemplate::OnOpen(const engine::Args& objects) {
  if (!model()) return;
  model()->TemplateData = RecordArgOf<ImageAndTextTemplateData>(*this, objects, 0);
  // Stored before the record is tested, so a page without a record still reports completion at its
  // refresh.
  OnCompleted = CallbackArgOf(*this, objects, 1);
  if (!model()->TemplateData) return;
  // The texts are looked up now and handed over by value, so the coroutine does not go back to the
  // record for them after the wait.
  ShowContents(UtilMethod::GetLocalizedText(model()->TemplateData->title),
               UtilMethod::GetLocalizedText(model()->TemplateData->content))
      .Forget();
}

engine::Task<> Controller_ImageAndTextTemplate::ShowContents(std::string title, std::string description) {
  // Taken before the wait: the controller may be destroyed meanwhile, so after the co_await only
  // self is used, and only once Gone has said no.
  engine::Ref<Controller_ImageAndTextTemplate> self(this);
  std::shared_ptr<engine::Sprite> sprite = co_await AwaitSprite(model()->LoadSprite());
  if (Gone(self)) co_return;
  // After a failed load the image keeps what it had, and the texts below are set all the same.
  if (sprite) self->view()->SetImage(std::move(sprite));
  self->view()->SetTitle(title);
  self->view()->SetDescription(description);
}

void Controller_ImageOnlyTemplate::OnOpen(const engine::Args& objects) {
  if (!model()) return;
  model()->TemplateData = RecordArgOf<ImageOnlyTemplateData>(*this, objects, 0);
  OnCompleted = CallbackArgOf(*this, objects, 1);
  if (model()->TemplateData) ShowContents().Forget();
}

engine::Task<> Controller_ImageOnlyTemplate::ShowContents() {
  engine::Ref<Controller_ImageOnlyTemplate> self(this);
  std::shared_ptr<engine::Sprite> sprite = co_await AwaitSprite(model()->LoadSprite());
  // There are no texts on this page, so a failed load leaves nothing to do.
  if (Gone(self) || !sprite) co_return;
  self->view()->SetImage(std::move(sprite));
}

void Controller_UnitTitleTemplate::OnOpen(const engine::Args& objects) {
  if (!model()) return;
  model()->TemplateData = RecordArgOf<UnitTitleTemplateData>(*this, objects, 0);
  OnCompleted = CallbackArgOf(*this, objects, 1);
  // The title is set without a wait, so the view is tested here rather than through Gone.
  if (!model()->TemplateData || !view()) return;
  view()->SetTitle(UtilMethod::GetLocalizedText(model()->TemplateData->title));
  // Only the source line waits for the picture; the title is already on the page.
  ShowContents(UtilMethod::GetLocalizedText(model()->TemplateData->source)).Forget();
}

engine::Task<> Controller_UnitTitleTemplate::ShowContents(std::string source) {
  engine::Ref<Controller_UnitTitleTemplate> self(this);
  std::shared_ptr<engine::Sprite> sprite = co_await AwaitSprite(model()->LoadSprite());
  if (Gone(self)) co_return;
  if (sprite) self->view()->SetImage(std::move(sprite));
  self->view()->SetSource(source);
}

void Controller_IndicatorTemplate::OnOpen(const engine::Args& objects) {
  if (!model()) return;
  model()->TemplateData = RecordArgOf<IndicatorTemplateData>(*this, objects, 0);
  OnCompleted = CallbackArgOf(*this, objects, 1);
  // Both texts are set within this call, so no coroutine and no later check for a destroyed page
  // are needed.
  if (!model()->TemplateData || !view()) return;
  view()->SetTemplateName(UtilMethod::GetLocalizedText(model()->TemplateData->title));
  view()->SetDescription(UtilMethod::GetLocalizedText(model()->TemplateData->content));
}

// Needs the frame to be set first. Without a view nothing is assigned, and the play button's
// listener ignores clicks while OnClickPlay is empty.
void Controller_VideoOnlyTemplate::Initialize() {
  SubPage_VideoOnlyTemplate* page = view();
  if (!page) return;
  engine::Ref<SubPage_VideoOnlyTemplate> target(page);
  page->OnClickPlay = [target] {
    if (target) target->Play();
  };
}

}  // namespace Curriculum
