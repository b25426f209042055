/*
 * Wires the hub page's buttons to this controller and runs the sound loading that starts when the
 * hub opens. SetFrame has to come before Initialize, which connects nothing without a page. Clicks
 * then arrive through the page's callbacks and end in closing the hub or loading a scene.
 */
#include "games/hub/Controller_CodingGameWorld.h"

#include "app/audio/AudioManager.h"
#include "app/cloud/AnalyticsManager.h"
#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"

namespace KIVO {

void Controller_CodingGameWorld::SetFrame(Frame* frame) {
  // A null frame or one of another class leaves the reference empty.
  page_ = engine::Ref<Page_CodingGameWorld>(dynamic_cast<Page_CodingGameWorld*>(frame));
}

void Controller_CodingGameWorld::Initialize() {
  Page_CodingGameWorld* page = page_.Get();
  if (!page) return;
  engine::Ref<Controller_CodingGameWorld> self(this);
  // Wraps a method in a callback that checks the controller at the moment of the click, so a page
  // that outlives it can still call safely into nothing.
  auto route = [self](void (Controller_CodingGameWorld::*operation)()) {
    return [self, operation] {
      if (self) (self.Get()->*operation)();
    };
  };
  page->OnClickBack = route(&Controller_CodingGameWorld::OnClickBack);
  page->OnClickPaintGame = route(&Controller_CodingGameWorld::OnClickPaintGame);
  page->OnClickAlgorithmTravel = route(&Controller_CodingGameWorld::OnClickAlgorithmTravel);
  page->OnclickHamburger = route(&Controller_CodingGameWorld::OnclickHamburger);
}

void Controller_CodingGameWorld::OnOpen(const engine::Args&) { LoadData(); }

void Controller_CodingGameWorld::LoadData() {
  engine::Task<> loading = AudioManager::Instance()->LoadClips(AudioManager::Contents::GAME);
  // The sounds may finish after the hub is gone (closed, or destroyed with its scene): then nothing
  // of the hub is touched.
  engine::Ref<Controller_CodingGameWorld> self(this);
  UIManager::Instance()->OpenLoading(
      loading,
      [self] {
        if (!self) return;
        AudioManager::Instance()->ChangeBgm(BGM_TYPE::GAME);
        // The page is checked apart from the controller; without it the fade is skipped, but the
        // music and the event still go ahead.
        if (Page_CodingGameWorld* page = self->page_.Get()) page->PlayForegroundImageAnimation();
        AnalyticsManager::Instance()->SendEventLog(VIEWED_EVENT);
      },
      nullptr);
}

void Controller_CodingGameWorld::OnClickBack() { UIManager::Instance()->CloseFrame(true); }

void Controller_CodingGameWorld::OnClickGame(const std::string& chapterName) {
  // Takes the scene's full address, such as "Scenes/CodingGame_Hamburger", and does not wait for
  // the load.
  ResourceManager::Instance()->LoadSceneAsync(chapterName, nullptr).Forget();
}

}  // namespace KIVO
