// The hamburger game's entry: the scene start HamburgerInitializer opens the lobby PAGE_HAMBURGER_LOBBY
// (key 7) behind the NILO overlay; the lobby opens the game (8) and the ranking board (24), and back
// loads the app's lobby scene and closes, so the games hub returns. WaterAnimation scrolls a water
// texture of the scene.
#pragma once

#include <functional>
#include <optional>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/device/render/Material.h"
#include "platform/templates/Fields.h"
#include "platform/tween/Tween.h"

namespace KIVO {

class HamburgerInitializer : public engine::Behaviour, public engine::Serializable {
 public:
  void Start() override;
  void Fields(engine::FieldVisitor&) override {}
};

class Page_HamburgerLobby : public Frame {
 public:
  engine::Ref<DesignSystem::CustomButton> btn_play, btn_back, btn_ranking;
  std::function<void()> OnClickPlay, OnClickBack, OnClickRanking;
  std::function<void()> OnClickTutorial;  // never raised

  void Initialize() override;
  void Fields(engine::FieldVisitor& v) override;
};

class Controller_HamburgerLobby : public Controller {
 public:
  static constexpr const char* LOBBY_SCENE = "Scenes/Lobby";

  Page_HamburgerLobby* page() const { return dynamic_cast<Page_HamburgerLobby*>(GetFrame()); }
  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnClickPlay();
  void OnClickRanking();
  void OnClickBack();
};

class WaterAnimation : public engine::Behaviour, public engine::Serializable {
 public:
  float _maxYOffset = 1;
  float time = 1;
  engine::Material* _meshRendererMaterial = nullptr;
  engine::Material* _rendererMaterial = nullptr;
  std::optional<engine::Tween> scroll;

  void Start() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace KIVO
