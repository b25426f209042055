// The maker space's parts catalogue: its data file "JsonFiles/MakerSpacePartDatas" and atlas
// "Images/3DPartsImage" (Model_3DPartsView), the part card (PartBase) and the part detail page
// PAGE_PARTS_DETAIL_VIEW (39), [model template, step number], which shows one part's model at the world
// origin in a fixed pose. No registered screen carries the model or opens the page yet.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Fields.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/text/Text.h"

namespace KIVO {

struct MakerSpacePartData {
  std::string name;
  std::string explain;
  std::string thumbnail_path;
  std::string model_path;
  bool operator==(const MakerSpacePartData&) const = default;
};

class Model_3DPartsView : public Model {
 public:
  static constexpr const char* DATA_ADDRESS = "JsonFiles/MakerSpacePartDatas";
  static constexpr const char* ATLAS_ADDRESS = "Images/3DPartsImage";

  // The reader's target: {"makerSpacePartsData": [part, …]}.
  template <typename T>
  struct Wrapper {
    std::vector<T> makerSpacePartsData;
  };

  std::vector<MakerSpacePartData> MakerSpacePartDatas;
  std::optional<engine::Task<>> loadDataTask;
  std::shared_ptr<engine::SpriteAtlas> partImage;

  void Initialize() override;
  // True when no load was started or the load has ended, failed or not: callers check the data.
  bool IsLoadingDatasCompleted() const { return !loadDataTask || loadDataTask->IsCompleted(); }
  std::shared_ptr<engine::Sprite> GetPartImage(const std::string& name) const;

  // The file's parts in order; none for a text that is not JSON or not of the file's shape.
  static std::optional<std::vector<MakerSpacePartData>> ParsePartData(const std::string& text, std::string& error);

 private:
  engine::Task<> LoadPartData();
  engine::Task<> LoadPartImages();
};

class PartBase : public engine::Behaviour {
 public:
  static constexpr float MAXIMUM_PREFERRED_TEXT_WIDTH = 258;
  static constexpr float MAXIMUM_TEXT_BOX_WIDTH = 296;
  static constexpr float MAXIMUM_TEXT_BOX_HEIGHT = 107;
  static constexpr float BESTFIT_THRESHOLD = 410;

  engine::Ref<engine::Text> text_name;        // "Image_text/Typography"
  engine::Ref<engine::Image> image_thumbnail;  // "Image_thumbnail"
  engine::Ref<engine::RectTransform> textBox;  // the name's parent

  void Awake() override;
  void SetImage(std::shared_ptr<engine::Sprite> sprite);
  // A name wider than 258 fixes the box at 296 × 107; wider than 410 it also sizes itself to fit.
  void SetName(const std::string& name);
  void SetFont(std::shared_ptr<engine::FontAsset> font);
};

class Page_PartsDetailView : public Frame {
 public:
  engine::Ref<DesignSystem::CustomButton> button_close;
  std::function<void()> OnClickClose;

  void Fields(engine::FieldVisitor& v) override;
  void Initialize() override;
};

class Model_PartsDetailView : public Model {
 public:
  void Initialize() override {}
};

class Controller_PartsDetailView : public Controller {
 public:
  static constexpr int FIRSTROTATION_X = 47;
  static constexpr int FIRSTROTATION_Y = 131;
  static constexpr int FIRSTROTATION_Z = -40;
  static constexpr const char* VIEWED_EVENT = "viewed_learningPreview";

  engine::Ref<Page_PartsDetailView> page_partsDetailView;
  engine::Ref<Model_PartsDetailView> model_partsDetailView;

  Frame* GetFrame() const override { return page_partsDetailView.Get(); }
  void SetFrame(Frame* frame) override {
    page_partsDetailView = engine::Ref<Page_PartsDetailView>(dynamic_cast<Page_PartsDetailView*>(frame));
  }
  Model* GetModel() const override { return model_partsDetailView.Get(); }
  void SetModel(Model* model) override {
    model_partsDetailView = engine::Ref<Model_PartsDetailView>(dynamic_cast<Model_PartsDetailView*>(model));
  }

  void Initialize() override;
  void OnOpen(const engine::Args& args) override;
  void OnClose() override {}
  void OnClickClose();
};

}  // namespace KIVO
