// Scenes as assets: a scene file names the scene and lists its root objects as template nodes,
//   {"name": "Lobby", "roots": [{"name": "Canvas", "components": [...], "children": [...]}, ...]}
// Loading one (Assets::LoadSceneAsync, Resources::LoadScene) replaces every open scene but the
// persistent one; the roots keep their names (no "(Clone)").
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/templates/Template.h"

namespace engine {

class Scene;

class SceneAsset {
 public:
  std::string name;
  std::vector<std::shared_ptr<Template>> roots;

  // Throws std::runtime_error on text that is no scene.
  static std::shared_ptr<SceneAsset> Parse(std::string_view text, std::string fallbackName);
  // Swaps this scene in: the open scenes are destroyed, then the roots are built in order.
  Scene* Open() const;
};

bool RegisterSceneKind();
inline const bool kivoSceneKindRegistered = RegisterSceneKind();

}  // namespace engine
