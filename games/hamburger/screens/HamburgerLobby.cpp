/*
 * Opens the lobby page when the scene starts and turns its three buttons into page or scene
 * changes. The view only holds callbacks; the controller fills them and does the navigation
 * through UIManager. The water scroll is separate and runs from its Start until its object is
 * destroyed.
 */
#include "games/hamburger/screens/HamburgerLobby.h"

#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/util/BindClick.h"
#include "platform/core/objects/GameObject.h"
#include "platform/device/render/Renderer.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTargets.h"

namespace KIVO {

// The open is started and not awaited. The component passes itself as the page argument, though
// the lobby controller's OnOpen ignores its arguments.
void HamburgerInitializer::Start() {
  UIManager::Instance()
      ->OpenPageWithLoadingAsync(Enum::LOADING_TYPE::NILO, FRAME_KEY::PAGE_HAMBURGER_LOBBY, {engine::Box(engine::Ref<HamburgerInitializer>(this))})
      .Forget();
}

void Page_HamburgerLobby::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("btn_play", btn_play);
  v.Field("btn_back", btn_back);
  v.Field("btn_ranking", btn_ranking);
}

// BindClick gets the address of each callback member rather than its present value, as the
// controller fills these members in its own Initialize.
void Page_HamburgerLobby::Initialize() {
  BindClick(btn_play.Get(), this, &Page_HamburgerLobby::OnClickPlay);
  BindClick(btn_back.Get(), this, &Page_HamburgerLobby::OnClickBack);
  BindClick(btn_ranking.Get(), this, &Page_HamburgerLobby::OnClickRanking);
}

void Controller_HamburgerLobby::Initialize() {
  Page_HamburgerLobby* view = page();
  if (!view) return;
  engine::Ref<Controller_HamburgerLobby> self(this);
  // Wraps a controller method as a callback. The ref is tested at click time, so a click that
  // arrives after the controller is gone does nothing.
  auto route = [self](void (Controller_HamburgerLobby::*operation)()) {
    return [self, operation] {
      if (self) (self.Get()->*operation)();
    };
  };
  view->OnClickPlay = route(&Controller_HamburgerLobby::OnClickPlay);
  view->OnClickBack = route(&Controller_HamburgerLobby::OnClickBack);
  view->OnClickRanking = route(&Controller_HamburgerLobby::OnClickRanking);
  // Copies the callback, so this must come after OnClickBack is set.
  view->OnClickAndroidBackButton = view->OnClickBack;
}

void Controller_HamburgerLobby::OnOpen(const engine::Args&) {
  UIManager::Instance()->OpenLoading(engine::CompletedTask(), nullptr, nullptr);
}

void Controller_HamburgerLobby::OnClickPlay() { UIManager::Instance()->OpenPageAsync(FRAME_KEY::PAGE_HAMBURGER_GAME, {}).Forget(); }

void Controller_HamburgerLobby::OnClickRanking() {
  UIManager::Instance()->OpenPageAsync(FRAME_KEY::PAGE_HAMBURGER_RANKING_BOARD, {}).Forget();
}

// The scene load is only started here; the page closes without waiting for it.
void Controller_HamburgerLobby::OnClickBack() {
  ResourceManager::Instance()->LoadSceneAsync(LOBBY_SCENE, nullptr).Forget();
  UIManager::Instance()->CloseFrame(false);
}

void WaterAnimation::Fields(engine::FieldVisitor& v) {
  v.Field("_maxYOffset", _maxYOffset);
  v.Field("time", time);
}

void WaterAnimation::Start() {
  if (auto* mesh = gameObject()->GetComponent<engine::MeshRenderer>()) _meshRendererMaterial = mesh->material();
  auto* renderer = gameObject()->GetComponent<engine::Renderer>();
  if (!renderer) return;
  _rendererMaterial = renderer->material();
  engine::Ref<engine::Renderer> target(renderer);
  scroll = engine::tween::To(
               gameObject(),
               std::function<engine::Vector2()>([target] { return target ? target->material()->mainTextureOffset() : engine::Vector2{}; }),
               std::function<void(engine::Vector2)>([target](engine::Vector2 offset) {
                 // Tests the ref on each step because the tween can outlive the renderer. With the
                 // default values the offset climbs to y = 1 in one second, then jumps back to its
                 // start and repeats.
                 if (target) target->material()->SetMainTextureOffset(offset);
               }),
               engine::Vector2{0, _maxYOffset}, time)
               .SetEase(engine::Ease::LINEAR)
               .SetLoops(-1, engine::LoopType::RESTART)
               .SetTarget(gameObject());
}

// The loop count of -1 means the tween has no end of its own, so it is killed here. The scroll is
// empty when Start found no renderer.
void WaterAnimation::OnDestroy() {
  if (scroll) scroll->Kill();
}

}  // namespace KIVO
