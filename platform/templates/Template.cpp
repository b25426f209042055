/*
 * Turns JSON text into templates and registers the loader that makes them from asset files.
 */
#include "platform/templates/Template.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/assets/AssetLoaders.h"
#include "platform/core/log/Log.h"
#include "platform/core/text/JsonDepth.h"

namespace engine {

std::shared_ptr<Template> Template::Parse(std::string_view text, std::string name) {
  auto root = std::make_shared<nlohmann::ordered_json>(engine::ParseJson<nlohmann::ordered_json>(text, false));
  if (root->is_discarded() || !root->is_object()) {
    Log::Error("Template is not a JSON object: " + (name.empty() ? std::string("(unnamed)") : name));
    return nullptr;
  }
  return std::make_shared<Template>(std::move(root), std::move(name));
}

Template::Template(std::shared_ptr<const nlohmann::ordered_json> root, std::string name) : root_(std::move(root)) {
  // root() dereferences root_ unchecked, so a null tree becomes an empty object.
  if (!root_) root_ = std::make_shared<nlohmann::ordered_json>(nlohmann::ordered_json::object());
  auto it = root_->find("name");
  // The argument counts when the tree has no string name. An empty string in the tree still beats
  // it and ends up as "GameObject".
  name_ = it != root_->end() && it->is_string() ? it->get<std::string>() : std::move(name);
  if (name_.empty()) name_ = "GameObject";
}

bool RegisterTemplateKinds() {
  return AssetLoaders::Register("Template", typeid(Template), [](const AssetFile& file) -> std::shared_ptr<void> {
    auto t = Template::Parse(file.bytes, file.path.stem().string());
    // Parse reports bad text as null; throwing makes the load fail instead of yielding an empty
    // asset.
    if (!t) throw std::runtime_error("not a template");
    return t;
  });
}

}  // namespace engine
