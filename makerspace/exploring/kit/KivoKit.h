// The kit list PAGE_KIVO_KIT (53), the maker space's entrance: the mood-lamp kit (its course asset
// and the learner's chapters of course 2, handed to the kit course page), the smart car (announced
// only) and "more", which makes sure the "Exploring" assets are on the device before the catalogue.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "course/data/LearningCourseAssets.h"
#include "course/data/LearningCourseRecords.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"

namespace KIVO {

class Page_KivoKit : public Frame {
 public:
  engine::Ref<DesignSystem::CustomButton> btn_back, btn_more, btn_smartCar, btn_moodLamp;
  std::function<void()> OnClickBack, OnClickMore, OnClickSmartCar, OnClickMoodLamp;

  void Fields(engine::FieldVisitor& v) override;
  void Initialize() override;
};

class Model_KivoKit : public Model, public engine::Serializable {
 public:
  static constexpr const char* COURSE_ADDRESS =
      "Assets/AddressableAssets/Data/LearningCourse/LearningCourse/asset_learningCourse_moodLamp.asset";
  const int COURSE_ID = 2;

  std::shared_ptr<engine::SpriteAtlas> adImageAtlas;  // set in the template, never loaded

  const std::shared_ptr<LearningCourse::Common::LearningCourse>& learningCourse() const { return learningCourse_; }
  // None until a chapter request has succeeded.
  const std::optional<std::vector<LearningCourse::Common::ChapterDTO>>& chapterApiDataList() const {
    return chapterApiDataList_;
  }

  void Fields(engine::FieldVisitor& v) override;
  void Initialize() override {}
  static engine::Task<> LoadKivoKitCourse(engine::Ref<Model_KivoKit> self);
  // A failed chapter request is logged and shown as a toast; the list keeps its value.
  static engine::Task<> LoadChapterProgress(engine::Ref<Model_KivoKit> self);

 private:
  std::shared_ptr<LearningCourse::Common::LearningCourse> learningCourse_;
  std::optional<std::vector<LearningCourse::Common::ChapterDTO>> chapterApiDataList_;
};

class Controller_KivoKit : public Controller {
 public:
  static constexpr const char* VIEWED_EVENT = "viewed_selectProject";
  static constexpr const char* PREPARING_EVENT = "viewed_preparingService";
  static constexpr const char* EXPLORING_LABEL = "Exploring";

  engine::Ref<Page_KivoKit> page_KivoKit;
  engine::Ref<Model_KivoKit> model_KivoKit;

  Frame* GetFrame() const override { return page_KivoKit.Get(); }
  void SetFrame(Frame* frame) override { page_KivoKit = engine::Ref<Page_KivoKit>(dynamic_cast<Page_KivoKit*>(frame)); }
  Model* GetModel() const override { return model_KivoKit.Get(); }
  void SetModel(Model* model) override { model_KivoKit = engine::Ref<Model_KivoKit>(dynamic_cast<Model_KivoKit*>(model)); }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}

  void OnClickBack();
  void OnClickMore();
  void OnClickSmartCar();
  void OnClickMoodLamp();
  // Runs completion at once when the label has nothing to download, else opens the download popup
  // [label, bytes, completion]. A failing size query is logged and shown as "message_load_failed".
  static engine::Task<> CheckResourceDownload(std::string label, std::function<void()> completion);

 private:
  static engine::Task<> LoadData(engine::Ref<Model_KivoKit> model);
};

}  // namespace KIVO
