#include "app/startup/TitleScene.h"

#include "app/screens/Screens.h"
#include "app/startup/AppInitializer.h"
#include "app/startup/TitleSceneConfig.h"
#include "platform/camera/Camera.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/events/EventSystem.h"

namespace KIVO::Core {

void BuildTitleScene(engine::Scene&) {
  RegisterAppComponents();
  engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->tag = "MainCamera";
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographic = true;

  engine::GameObject* title = engine::GameObject::Create("Title");

  engine::GameObject* canvas = engine::GameObject::Create("MainCanvas");
  canvas->AddComponent<engine::Canvas>();
  // The app is landscape: a screen wider than 16:9 (a phone) keeps the full height and gains width,
  // so the top and bottom bars stay on it.
  canvas->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = MAIN_CANVAS_MATCH_WIDTH_OR_HEIGHT;

  // The event system goes on serving the screens after the title scene is replaced.
  engine::GameObject* events = engine::GameObject::Create("EventSystem");
  events->AddComponent<engine::EventSystem>();
  engine::Object::DontDestroyOnLoad(events);

  // Created inactive so that its components' fields are set before they awake, as a scene would.
  engine::GameObject* startup = engine::GameObject::Create("AppInitializer");
  startup->SetActive(false);
  auto* config = startup->AddComponent<Title::TitleSceneConfig>();
  config->titleObject = engine::Ref<engine::GameObject>(title);
  config->sceneCamera = engine::Ref<engine::Camera>(camera);
  startup->AddComponent<AppInitializer>()->titleSceneConfig = engine::Ref<Title::TitleSceneConfig>(config);
  startup->SetActive(true);
}

void StartApp() { engine::SceneManager::ReplaceScenes("Title", BuildTitleScene); }

}  // namespace KIVO::Core
