/*
 * Binds a card's child widgets by path, forwards its two buttons and its like toggle to optional
 * callbacks, and shows the texts, images and visibility flags that callers hand over. Initialize
 * has to run before a setter can have an effect, because the setters reach their widget through a
 * reference and silently skip it when that is empty. The title and subtitle setters also measure
 * the new text again, so that its width and overflow marker follow the last string given.
 */
#include "course/editor/project/ProjectCard.h"

#include <utility>

#include "app/util/GameObjectExtension.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/RectTransform.h"

namespace LearningCourse {

using KIVO::GameObjectExtension;

// The flag is set before any linking, so a second call, such as Awake after an explicit
// Initialize, returns at once. Without it the listeners would be added twice and one press would
// run its callback twice.
void ProjectCard::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  engine::Transform* root = transform();
  button_openProject = engine::Ref<DesignSystem::CustomButton>(GetComponent<DesignSystem::CustomButton>());
  GameObjectExtension::LinkComponent(root, "Button_ShowKebabMenu", button_showKebabMenu);
  GameObjectExtension::LinkComponent(root, "Area_Project_Info/Text_Title", text_title);
  GameObjectExtension::LinkComponent(root, "Area_Project_Info/Text_SubTitle", text_subTitle);
  GameObjectExtension::LinkGameObject(root, "Image_Lock", lockImage);
  GameObjectExtension::LinkComponent(root, "Toggle_Like", toggle_like);
  GameObjectExtension::LinkComponent(root, "Area_Project_Thumbnail/LikeDownloadCount/Text_LikeCount", text_likeCount);
  GameObjectExtension::LinkComponent(root, "Area_Project_Thumbnail/LikeDownloadCount/Text_DownloadCount",
                                     text_downloadCount);
  GameObjectExtension::LinkComponent(root, "Area_Project_Thumbnail/Image", image_thumbnail);
  GameObjectExtension::LinkGameObject(root, "Area_Project_Info/Text_OverflowedTitle", overFlowedTitle);
  GameObjectExtension::LinkGameObject(root, "Area_Project_Info/Text_OverflowedSubTitle", overFlowedSubTitle);
  GameObjectExtension::LinkComponent(root, "Button_ShowKebabMenu/Image_ShowKebabMenu", image_showKebabMenu);

  // The listeners capture a Ref instead of a bare this and test it first, so an event that arrives
  // after the card is gone does nothing. The callback is looked up when the event fires, so it can
  // be set or replaced after Initialize.
  engine::Ref<ProjectCard> self(this);
  if (DesignSystem::CustomButton* button = button_openProject.Get())
    button->onClick.AddListener([self] {
      if (self && self->OnClickProjectCard) self->OnClickProjectCard();
    });
  else
    engine::Log::Error("ProjectCard: no CustomButton on \"" + gameObject()->name + "\"");
  if (DesignSystem::CustomButton* button = button_showKebabMenu.Get())
    button->onClick.AddListener([self] {
      if (self && self->OnClickKebabMenu) self->OnClickKebabMenu();
    });
  // The toggle's new value is dropped here, so a callback that needs the state has to read it from
  // toggle_like.
  if (engine::Toggle* toggle = toggle_like.Get())
    toggle->onValueChanged.AddListener([self](bool) {
      if (self && self->OnClickLike) self->OnClickLike();
    });
}

void ProjectCard::AlignOverflow(engine::Text* text, engine::GameObject* marker, int limit, int narrowed) {
  if (!text) return;
  // The limit itself counts as overflow: for a title, a preferred width of 315 gives 280 and the
  // marker, while 314 gives 315 and no marker.
  const bool overflows = text->preferredWidth() >= static_cast<float>(limit);
  if (auto* rect = dynamic_cast<engine::RectTransform*>(text->transform()))
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::HORIZONTAL, static_cast<float>(overflows ? narrowed : limit));
  if (marker) marker->SetActive(overflows);
}

void ProjectCard::AlignOverflowTitle() {
  AlignOverflow(text_title.Get(), overFlowedTitle.Get(), MAX_TEXT_TITLE_WIDTH, MAX_TEXT_TITLE_WIDTH_WITH_OVERFLOW);
}

void ProjectCard::AlignOverflowSubTitle() {
  AlignOverflow(text_subTitle.Get(), overFlowedSubTitle.Get(), MAX_TEXT_SUB_TITLE_WIDTH,
                MAX_TEXT_SUB_TITLE_WIDTH_WITH_OVERFLOW);
}

void ProjectCard::SetProjectTitle(const std::string& title) {
  if (engine::Text* text = text_title.Get()) text->text = title;
  // This has to follow the assignment, because the measurement uses the text now in the widget.
  AlignOverflowTitle();
}

void ProjectCard::SetSubTitle(const std::string& subTitle) {
  if (engine::Text* text = text_subTitle.Get()) text->text = subTitle;
  AlignOverflowSubTitle();
}

void ProjectCard::SetLikeCount(const std::string& count) {
  if (engine::Text* text = text_likeCount.Get()) text->text = count;
}

void ProjectCard::SetDownloadCount(const std::string& count) {
  if (engine::Text* text = text_downloadCount.Get()) text->text = count;
}

void ProjectCard::SetThumbnailWithAspect(std::shared_ptr<engine::Sprite> sprite) {
  if (engine::Image* image = image_thumbnail.Get()) {
    // A null sprite or one of zero height keeps the previous ratio, which also avoids dividing by
    // zero. A 200 by 100 sprite gives 2.
    if (sprite && sprite->rect.height > 0)
      if (auto* fitter = image->GetComponent<engine::AspectRatioFitter>())
        fitter->aspectRatio = sprite->rect.width / sprite->rect.height;
    // Moved only now, since the ratio above still reads the sprite. A null sprite is assigned too
    // and clears the image.
    image->sprite = std::move(sprite);
  }
  if (engine::Image* icon = image_showKebabMenu.Get()) icon->color = engine::Color::white;
  if (engine::GameObject* lock = lockImage.Get())
    if (auto* image = lock->GetComponent<engine::Image>()) image->color = engine::Color::white;
}

// Leaves the AspectRatioFitter alone, so the ratio last set stays in force even for a sprite of
// another shape.
void ProjectCard::SetThumbnailTexture(std::shared_ptr<engine::Sprite> sprite) {
  if (engine::Image* image = image_thumbnail.Get()) image->sprite = std::move(sprite);
}

void ProjectCard::SetLikeGameObject(bool shown) {
  if (engine::Toggle* toggle = toggle_like.Get()) toggle->gameObject()->SetActive(shown);
}

void ProjectCard::SetLikeToggle(bool on) {
  if (engine::Toggle* toggle = toggle_like.Get()) toggle->SetIsOn(on);
}

void ProjectCard::SetLockImage(bool shown) {
  if (engine::GameObject* lock = lockImage.Get()) lock->SetActive(shown);
}

}  // namespace LearningCourse
