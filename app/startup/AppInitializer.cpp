#include "app/startup/AppInitializer.h"

#include <string>

#include "app/audio/AudioManager.h"
#include "app/cloud/FirebaseManager.h"
#include "app/framework/UIManager.h"
#include "app/network/NetworkManager.h"
#include "app/resources/ResourceManager.h"
#include "app/user/UserManager.h"
#include "platform/core/log/Log.h"

namespace KIVO::Core {
namespace {

struct ManagerStep {
  std::string_view name;
  void (*initialize)();
};

// Each later manager may use the ones before it: assets first, the network (which loads the URL
// list asset) last.
constexpr ManagerStep MANAGER_STEPS[] = {
    {"ResourceManager", [] { ResourceManager::Instance()->Initialize(); }},
    {"FirebaseManager", [] { FirebaseManager::Instance().Initialize(); }},
    {"AudioManager", [] { AudioManager::Instance()->Initialize(); }},
    {"UserManager", [] { UserManager::Instance()->Initialize(); }},
    {"NetworkManager", [] { NetworkManager::Instance()->Initialize(); }},
};

constexpr auto MANAGER_NAMES = [] {
  std::array<std::string_view, std::size(MANAGER_STEPS)> names{};
  for (size_t i = 0; i < names.size(); ++i) names[i] = MANAGER_STEPS[i].name;
  return names;
}();

}  // namespace

std::span<const std::string_view> AppInitializer::ManagerOrder() { return MANAGER_NAMES; }

void AppInitializer::Awake() {
  for (const ManagerStep& step : MANAGER_STEPS) {
    step.initialize();
    engine::Log::Info("Initialized " + std::string(step.name));
  }
}

void AppInitializer::Start() {
  // Without the settings object the page gets none and cannot show or hide the title artwork.
  engine::Box config = titleSceneConfig ? engine::Box(titleSceneConfig) : engine::Box();
  UIManager::Instance()->OpenPageAsync(FRAME_KEY::PAGE_APP_START, engine::Args{config}).Forget();
}

}  // namespace KIVO::Core
