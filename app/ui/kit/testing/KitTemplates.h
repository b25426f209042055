// Shared by the kit's tests: the JSON pieces of a widget template (a box, a named node) and the
// instantiation of such a tree under a parent, so each family's tests build their widgets as screen
// templates do and drive them by path.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Transform.h"
#include "platform/templates/Instantiate.h"
#include "platform/templates/Template.h"

namespace KIVO::testing {

using Json = nlohmann::ordered_json;

inline Json Box(Json fields) { return {{"type", "RectTransform"}, {"fields", std::move(fields)}}; }

inline Json Node(const std::string& name, Json components, Json children = Json::array()) {
  return {{"name", name}, {"layer", 5}, {"components", std::move(components)}, {"children", std::move(children)}};
}

// An instance of the tree under parent, named as the tree (without "(Clone)") so paths read as in a screen.
inline engine::GameObject* Build(const Json& tree, engine::Transform* parent) {
  auto original = engine::Template::Parse(tree.dump());
  engine::GameObject* obj = engine::Instantiate(*original, parent);
  obj->name = tree["name"];
  return obj;
}

}  // namespace KIVO::testing
