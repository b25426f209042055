// The door transition of the making screens: two doors close over the screen in 1.5 s, the named
// scene loads behind them, the callback runs, the doors open in 1.5 s and the transition destroys
// itself. It survives the scene load it covers and is used once.
#pragma once

#include <functional>
#include <string>

#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Fields.h"

namespace KIVO {

class MakingLoading : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr float DOOR_SECONDS = 1.5f;

  engine::Ref<engine::Transform> rightDoor, leftDoor;
  std::string sceneName;
  std::function<void()> OnDoorClosed;
  int screenWidth = 0;  // not used

  // Stores both and closes the doors; loading, the callback and the opening follow by themselves.
  void SetSceneSetting(const std::string& name, std::function<void()> onDoorClosed);

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Task<> Run();
};

}  // namespace KIVO
