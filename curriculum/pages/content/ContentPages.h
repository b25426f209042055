// The content pages: the unit title, picture, picture-and-text and section pages, which show a picture
// and localised texts and report completion at every refresh, and the video page, which no template
// key selects. Each is a sub-page triple (view, controller, model) named after its kind; the views
// bind their widgets by the child paths below.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "curriculum/player/data/CurriculumTemplateData.h"
#include "curriculum/player/data/PageContract.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Routine.h"
#include "platform/core/tasks/Task.h"
#include "platform/device/video/VideoPlayer.h"
#include "platform/ui/canvas/Layout.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Button.h"

namespace Curriculum {

// A picture whose box keeps the sprite's proportions through the fitter on the same object.
void SetFittedImage(engine::Image* image, engine::AspectRatioFitter* fitter, std::shared_ptr<engine::Sprite> sprite);

// ---- views ----

class SubPage_ImageAndTextTemplate : public KIVO::Frame {
 public:
  engine::Ref<engine::Image> image;  // "ImageArea/Image"
  engine::Ref<engine::AspectRatioFitter> fitter;
  engine::Ref<engine::Text> text_Title;        // "DescriptionArea/Content/Text_Title"
  engine::Ref<engine::Text> text_Description;  // "DescriptionArea/Content/Text_Description"
  void Initialize() override;
  void SetImage(std::shared_ptr<engine::Sprite> sprite) { SetFittedImage(image.Get(), fitter.Get(), std::move(sprite)); }
  void SetTitle(const std::string& text);
  void SetDescription(const std::string& text);
};

class SubPage_ImageOnlyTemplate : public KIVO::Frame {
 public:
  engine::Ref<engine::Image> image;  // "ImageArea/Image"
  engine::Ref<engine::AspectRatioFitter> fitter;
  void Initialize() override;
  void SetImage(std::shared_ptr<engine::Sprite> sprite) { SetFittedImage(image.Get(), fitter.Get(), std::move(sprite)); }
};

class SubPage_UnitTitleTemplate : public KIVO::Frame {
 public:
  engine::Ref<engine::Image> image;  // "ImageArea/Image"
  engine::Ref<engine::AspectRatioFitter> fitter;
  engine::Ref<engine::Text> text_Title;   // "DescriptionArea/Text_Title"
  engine::Ref<engine::Text> text_Source;  // "DescriptionArea/Text_Source"
  void Initialize() override;
  void SetImage(std::shared_ptr<engine::Sprite> sprite) { SetFittedImage(image.Get(), fitter.Get(), std::move(sprite)); }
  void SetTitle(const std::string& text);
  void SetSource(const std::string& text);
};

class SubPage_IndicatorTemplate : public KIVO::Frame {
 public:
  engine::Ref<engine::Text> text_TemplateName;  // "Content/Text_TemplateName"
  engine::Ref<engine::Text> text_Description;   // "Content/Window_Description/Text"
  void Initialize() override;
  void SetTemplateName(const std::string& text);
  void SetDescription(const std::string& text);
};

class SubPage_VideoOnlyTemplate : public KIVO::Frame {
 public:
  std::function<void()> OnClickPlay;
  engine::Ref<engine::Button> button_Play;           // "VideoArea/Image_Background/Button_Play"
  engine::Ref<engine::RawImage> rawImage_Video;      // "VideoArea/RawImage_Video"
  engine::VideoPlayer* videoPlayer = nullptr;        // "VideoPlayer", a child of the page
  engine::Ref<engine::GameObject> image_Background;  // "VideoArea/Image_Background"
  void Initialize() override;
  // Gives the player the address, waits until it is prepared, then shows its picture.
  void PrepareVideo(std::string address);
  // Plays once prepared, hiding the play button and the background; nothing before.
  void Play();

 private:
  engine::Routine Preparing(std::string address);
};

// ---- models ----

// The page record and, for the picture pages, the picture load (cached).
template <class Record>
class ContentPageModel : public KIVO::Model {
 public:
  std::shared_ptr<const Record> TemplateData;
  void Initialize() override {}
  engine::Task<std::shared_ptr<engine::Sprite>> LoadSprite();
};

class Model_ImageAndTextTemplate final : public ContentPageModel<ImageAndTextTemplateData> {};
class Model_ImageOnlyTemplate final : public ContentPageModel<ImageOnlyTemplateData> {};
class Model_UnitTitleTemplate final : public ContentPageModel<UnitTitleTemplateData> {};
class Model_IndicatorTemplate final : public KIVO::Model {
 public:
  std::shared_ptr<const IndicatorTemplateData> TemplateData;
  void Initialize() override {}
};
class Model_VideoOnlyTemplate final : public KIVO::Model {
 public:
  std::string videoFileName;  // kept for the page; nothing reads it
  void Initialize() override {}
};

// ---- controllers ----

// What every content controller shares: its typed view and model, and the callback that every
// refresh calls with true.
template <class View, class PageModel>
class ContentPageController : public KIVO::Controller {
 public:
  engine::Box::BoolAction OnCompleted;

  KIVO::Frame* GetFrame() const override { return view_.Get(); }
  void SetFrame(KIVO::Frame* frame) override { view_ = engine::Ref<View>(dynamic_cast<View*>(frame)); }
  KIVO::Model* GetModel() const override { return model_.Get(); }
  void SetModel(KIVO::Model* model) override { model_ = engine::Ref<PageModel>(dynamic_cast<PageModel*>(model)); }
  View* view() const { return view_.Get(); }
  PageModel* model() const { return model_.Get(); }

  void Initialize() override {}
  void OnClose() override {}
  void OnRefresh() override {
    if (OnCompleted) OnCompleted(true);
  }

 protected:
  engine::Ref<View> view_;
  engine::Ref<PageModel> model_;
};

class Controller_ImageAndTextTemplate final
    : public ContentPageController<SubPage_ImageAndTextTemplate, Model_ImageAndTextTemplate> {
 public:
  void OnOpen(const engine::Args& objects) override;

 private:
  engine::Task<> ShowContents(std::string title, std::string description);
};

class Controller_ImageOnlyTemplate final
    : public ContentPageController<SubPage_ImageOnlyTemplate, Model_ImageOnlyTemplate> {
 public:
  void OnOpen(const engine::Args& objects) override;

 private:
  engine::Task<> ShowContents();
};

class Controller_UnitTitleTemplate final
    : public ContentPageController<SubPage_UnitTitleTemplate, Model_UnitTitleTemplate> {
 public:
  void OnOpen(const engine::Args& objects) override;

 private:
  engine::Task<> ShowContents(std::string source);
};

class Controller_IndicatorTemplate final
    : public ContentPageController<SubPage_IndicatorTemplate, Model_IndicatorTemplate> {
 public:
  void OnOpen(const engine::Args& objects) override;
};

// The video page reports nothing and its opening ignores the record.
class Controller_VideoOnlyTemplate final
    : public ContentPageController<SubPage_VideoOnlyTemplate, Model_VideoOnlyTemplate> {
 public:
  void Initialize() override;
  void OnOpen(const engine::Args&) override {}
  void OnRefresh() override {}
  void SetTemplateDatas(const engine::Args&) {}
  void ShowContents() {}
};

}  // namespace Curriculum
