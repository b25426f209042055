// The maker project page PAGE_EXPLORING_CONTENT (43), opened with [project, project number]: the
// title and one sub-card per kind of material the project has, in the order video, circuit, coding,
// making, play, each leading to its screen; purchase opens the kit's shop page. The sub-card template
// and the circuit picture load behind the overlay; a failure closes the page again.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "makerspace/MakerSpaceEnum.h"
#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "course/data/ExploringContents.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Template.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

class ExploringSubContentCard : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<DesignSystem::CustomButton> btn_card;
  std::vector<engine::Ref<engine::Image>> img_contents;  // one icon per EXPLORING_CONTENT_TYPE, all hidden
  engine::Ref<Typography> txt_title;

  void Fields(engine::FieldVisitor& v) override;
  // Shows the type's icon and the localised title of the key.
  void SetCardContent(Enum::EXPLORING_CONTENT_TYPE type, const std::string& titleKey);
  void SetTextTitle(const std::string& key);
  // Adds a listener; earlier ones stay.
  void OnClickCardAddListener(std::function<void()> action);
};

class Page_ExploringContent : public Frame {
 public:
  engine::Ref<engine::Transform> tr_contents;
  engine::Ref<Typography> txt_title;
  engine::Ref<DesignSystem::CustomButton> btn_back, btn_purchase;
  std::function<void()> OnClickBack, OnClickPurchase;

  engine::Transform* Contents() const { return tr_contents.Get(); }
  void SetTextTitle(const std::string& title);
  void Fields(engine::FieldVisitor& v) override;
  void Initialize() override;
};

class Model_ExploringContent : public Model {
 public:
  static constexpr const char* SUB_CARD_TEMPLATE_ADDRESS =
      "Assets/AddressableAssets/Prefabs/ExploringContents/ExploringSubContentCard";

  std::shared_ptr<engine::Template> ExploringSubContentCardTemplate;
  std::shared_ptr<engine::Sprite> CircuitImage;  // keeps its last picture

  void Initialize() override {}
  static engine::Task<> LoadExploringSubContentCardTemplate(engine::Ref<Model_ExploringContent> self);
  static engine::Task<> LoadCircuitImage(engine::Ref<Model_ExploringContent> self, engine::AssetReference reference);
};

class Controller_ExploringContent : public Controller {
 public:
  static constexpr const char* VIEWED_EVENT = "viewed_exploringProjectContents";
  static constexpr const char* VIDEO_EVENT = "clicked_exploringVideo";
  static constexpr const char* PAGE_NAME = "exploringProjectContents";
  static constexpr const char* MAKING_SCENE = "Scenes/MakingContentAssembleScene";

  engine::Ref<Page_ExploringContent> page_ExploringContent;
  engine::Ref<Model_ExploringContent> model_ExploringContent;
  int projectId = 0;
  std::shared_ptr<ExploringContent::Common::ExploringContents> exploringContent;

  Frame* GetFrame() const override { return page_ExploringContent.Get(); }
  void SetFrame(Frame* frame) override {
    page_ExploringContent = engine::Ref<Page_ExploringContent>(dynamic_cast<Page_ExploringContent*>(frame));
  }
  Model* GetModel() const override { return model_ExploringContent.Get(); }
  void SetModel(Model* model) override {
    model_ExploringContent = engine::Ref<Model_ExploringContent>(dynamic_cast<Model_ExploringContent*>(model));
  }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnRefresh() override {}

  void OnClickVideo();
  void OnClickCircuit();
  void OnClickCoding();
  void OnClickMaking();
  void OnClickPlay();
  void OnClickPurchase();
  void OnClickBack();

 private:
  void LoadData();
  void CreateCards();
  void CreateCard(Enum::EXPLORING_CONTENT_TYPE type, const std::string& titleKey, void (Controller_ExploringContent::*tap)());
  void DestroyCards();

  std::vector<engine::Ref<engine::GameObject>> cards_;
};

}  // namespace KIVO
