// The start-up object of the title scene. At creation it initialises the managers in a fixed order
// (asset loading, cloud services, audio, user state, network); when the scene starts it opens the
// app-start page with the title scene's settings.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "app/startup/TitleSceneConfig.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"

namespace KIVO::Core {

class AppInitializer : public engine::Behaviour {
 public:
  engine::Ref<Title::TitleSceneConfig> titleSceneConfig;

  // The managers in the order they are initialised.
  static std::span<const std::string_view> ManagerOrder();

  void Awake() override;
  void Start() override;
};

}  // namespace KIVO::Core
