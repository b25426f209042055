// The play page PAGE_MAKING_CONTENT_RESULT (28), opened behind the NILO overlay with [project, true]:
// loads the play scene, places the project's play target (PlayTargetPlacement) and leaves play to
// it. Back loads the lobby scene, sets the project's saved making position to 0 and closes with a
// refresh; a scene that does not load closes the page through the overlay and loads the lobby again.
#pragma once

#include <functional>
#include <memory>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "course/data/ExploringContents.h"
#include "makerspace/play/base/PlayTarget.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"

namespace KIVO {

class Page_MakingContentResult : public Frame {
 public:
  engine::Ref<DesignSystem::CustomButton> button_back;
  std::function<void()> OnClickBack;

  void Fields(engine::FieldVisitor& v) override;
  void Initialize() override;
};

class Controller_MakingContentResult : public Controller {
 public:
  static constexpr const char* LOBBY_SCENE = "Scenes/Lobby";

  std::shared_ptr<ExploringContent::Common::ExploringContents> exploringContents;
  engine::Ref<PlayTarget> playingTarget;
  engine::Ref<engine::GameObject> playingTargetModeling;
  engine::Ref<engine::GameObject> mainCameraObject;

  Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(Frame* frame) override {
    page_ = engine::Ref<Page_MakingContentResult>(dynamic_cast<Page_MakingContentResult*>(frame));
  }
  Model* GetModel() const override { return nullptr; }
  void SetModel(Model*) override {}

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override;
  void OnRefresh() override {}
  void OnClickBack();

 private:
  void LoadSceneAsync();
  void InitializePlayTarget();
  void DestroyPlayTarget();

  engine::Ref<Page_MakingContentResult> page_;
  int opening_ = 0;  // counts openings and closings, so a late set-up of an earlier one does nothing
};

}  // namespace KIVO
