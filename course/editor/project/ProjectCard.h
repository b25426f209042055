// A card for one shared project: title and subtitle (each narrowed, with its overflow marker shown,
// once its text is as wide as its limit), like and download counts, a thumbnail whose aspect follows
// its sprite, a like toggle, a kebab-menu button and a lock marker. Its widgets are bound by child path
// when the card awakes; each action runs only when set. No screen creates one yet.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/ui/kit/button/CustomButton.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/ui/canvas/Layout.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Toggle.h"

namespace LearningCourse {

class ProjectCard : public engine::Behaviour {
 public:
  const int MAX_TEXT_TITLE_WIDTH = 315;
  const int MAX_TEXT_TITLE_WIDTH_WITH_OVERFLOW = 280;
  const int MAX_TEXT_SUB_TITLE_WIDTH = 300;
  const int MAX_TEXT_SUB_TITLE_WIDTH_WITH_OVERFLOW = 270;

  std::function<void()> OnClickProjectCard;
  std::function<void()> OnClickKebabMenu;
  std::function<void()> OnClickLike;

  engine::Ref<DesignSystem::CustomButton> button_openProject;    // on the card's own object
  engine::Ref<DesignSystem::CustomButton> button_showKebabMenu;  // "Button_ShowKebabMenu"
  engine::Ref<engine::Toggle> toggle_like;                       // "Toggle_Like"
  engine::Ref<engine::Text> text_title;                          // "Area_Project_Info/Text_Title"
  engine::Ref<engine::Text> text_subTitle;                       // "Area_Project_Info/Text_SubTitle"
  engine::Ref<engine::Text> text_likeCount;      // "Area_Project_Thumbnail/LikeDownloadCount/Text_LikeCount"
  engine::Ref<engine::Text> text_downloadCount;  // "Area_Project_Thumbnail/LikeDownloadCount/Text_DownloadCount"
  engine::Ref<engine::Image> image_thumbnail;    // "Area_Project_Thumbnail/Image"
  engine::Ref<engine::Image> image_showKebabMenu;  // "Button_ShowKebabMenu/Image_ShowKebabMenu"
  engine::Ref<engine::GameObject> lockImage;           // "Image_Lock"
  engine::Ref<engine::GameObject> overFlowedTitle;     // "Area_Project_Info/Text_OverflowedTitle"
  engine::Ref<engine::GameObject> overFlowedSubTitle;  // "Area_Project_Info/Text_OverflowedSubTitle"

  void Awake() override { Initialize(); }
  // Binds the widgets and wires the three events (once).
  void Initialize();

  void SetProjectTitle(const std::string& title);
  void SetSubTitle(const std::string& subTitle);
  void SetLikeCount(const std::string& count);
  void SetDownloadCount(const std::string& count);
  // The sprite, the thumbnail's aspect ratio (width over height) and the kebab icon and lock in white.
  void SetThumbnailWithAspect(std::shared_ptr<engine::Sprite> sprite);
  void SetThumbnailTexture(std::shared_ptr<engine::Sprite> sprite);
  void SetLikeGameObject(bool shown);
  // A change fires OnClickLike as a tap does.
  void SetLikeToggle(bool on);
  void SetLockImage(bool shown);

 private:
  // At or past the limit the text gets the narrower width and its marker; below it, the limit and none.
  static void AlignOverflow(engine::Text* text, engine::GameObject* marker, int limit, int narrowed);
  void AlignOverflowTitle();
  void AlignOverflowSubTitle();

  bool initialized_ = false;
};

}  // namespace LearningCourse
