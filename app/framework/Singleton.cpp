#include "app/framework/Singleton.h"

namespace KIVO::detail {

engine::GameObject* ManagersObject() {
  if (engine::GameObject* managers = engine::GameObject::Find("Managers")) {
    // One placed in the scene is made to survive it too, with the managers under it.
    engine::Object::DontDestroyOnLoad(managers);
    return managers;
  }
  engine::GameObject* managers = engine::GameObject::Create("Managers");
  engine::Object::DontDestroyOnLoad(managers);
  managers->transform()->SetAsFirstSibling();
  return managers;
}

}  // namespace KIVO::detail
