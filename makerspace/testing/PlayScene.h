// Shared by the play-target tests (test programs only: it reads the source tree's assets): the play
// scene as "Scenes/MakingContents" holds it, and the shipped play-target templates.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/camera/Camera.h"
#include "platform/core/objects/GameObject.h"
#include "platform/templates/Template.h"

namespace KIVO::testing {

// "TargetObject" where the play scene has it, and (unless not wanted) its main camera.
inline void MakePlayScene(bool withCamera = true) {
  engine::GameObject::Create("TargetObject")->transform()->SetPosition({20.00092f, -2.42f, -10.13f});
  if (!withCamera) return;
  engine::GameObject* eye = engine::GameObject::Create("Main Camera");
  eye->tag = "MainCamera";
  eye->AddComponent<engine::Camera>();
}

// The shipped template "makerspace/play/NAME" (NAME as "PlayTarget_SmartFarm").
inline std::shared_ptr<engine::Template> ShippedPlayTarget(const std::string& name) {
  std::ifstream file(std::string(KIVO_SOURCE_DIR) + "/assets/makerspace/play/" + name + ".json");
  std::stringstream text;
  text << file.rdbuf();
  return engine::Template::Parse(text.str(), "makerspace/play/" + name);
}

}  // namespace KIVO::testing
