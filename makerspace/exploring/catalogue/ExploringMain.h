// The exploring catalogue PAGE_EXPLORING_MAIN (26): one card per maker project in container order;
// a tap opens the project page behind TEK with [project, index]. The model loads the container, then
// each thumbnail one at a time, then the card template, whose presence tells the controller the
// catalogue is ready. A container or card template that does not load fails the opening at once.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "course/data/ExploringContents.h"
#include "makerspace/exploring/catalogue/ExploringContentCard.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Template.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

class Page_ExploringMain : public Frame {
 public:
  engine::Ref<DesignSystem::CustomButton> btn_back;
  engine::Ref<engine::Transform> tr_exploringContents;  // the cards' container
  std::function<void()> OnClickBack;

  engine::Transform* Tr_exploringContents() const { return tr_exploringContents.Get(); }
  void Fields(engine::FieldVisitor& v) override;
  void Initialize() override;
};

class Model_ExploringMain : public Model {
 public:
  static constexpr const char* CARD_TEMPLATE_ADDRESS =
      "Assets/AddressableAssets/Prefabs/ExploringContents/ExploringContentCard";

  // Equal length at every frame: a project and its thumbnail (none when it failed) are added together.
  std::vector<std::shared_ptr<ExploringContent::Common::ExploringContents>> exploringContents;
  std::vector<std::shared_ptr<engine::Sprite>> contentsCardSprites;
  std::shared_ptr<engine::Template> ExploringContentCardTemplate;
  // Set when the container or the card template did not load: the catalogue cannot open.
  bool loadFailed = false;

  void Initialize() override;
  bool IsReady() const {
    return ExploringContentCardTemplate && contentsCardSprites.size() == exploringContents.size();
  }

 private:
  static engine::Task<> Load(engine::Ref<Model_ExploringMain> self);
};

class Controller_ExploringMain : public Controller {
 public:
  static constexpr const char* VIEWED_EVENT = "viewed_exploringProject";
  static constexpr const char* LOBBY_SCENE = "Scenes/Lobby";

  engine::Ref<Page_ExploringMain> page_ExploringMain;
  engine::Ref<Model_ExploringMain> model_ExploringMain;
  std::vector<engine::Ref<ExploringContentCard>> cards;  // index = project index
  int currentContentIndex = 0;

  Frame* GetFrame() const override { return page_ExploringMain.Get(); }
  void SetFrame(Frame* frame) override {
    page_ExploringMain = engine::Ref<Page_ExploringMain>(dynamic_cast<Page_ExploringMain*>(frame));
  }
  Model* GetModel() const override { return model_ExploringMain.Get(); }
  void SetModel(Model* model) override {
    model_ExploringMain = engine::Ref<Model_ExploringMain>(dynamic_cast<Model_ExploringMain*>(model));
  }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnRefresh() override {}

  void OnClickContentCard();
  void OnClickBack();

 private:
  void LoadData();
  static engine::Task<> InitializeContentCard(engine::Ref<Controller_ExploringMain> self);
  void CreateCards();
  void InitializeCard(int index);
  void DestroyCards();
};

}  // namespace KIVO
