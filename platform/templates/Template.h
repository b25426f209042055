// An object template: a JSON tree of objects (name, active, layer, tag, components with their
// fields, children) that Instantiate copies into the scene. Templates are assets of kind "Template";
// a template keeps the assets its fields name, so its instances share them.
//
//   {"name": "Popup_Toast", "active": true, "layer": 5, "tag": "Untagged",
//    "components": [{"type": "RectTransform", "fields": {"sizeDelta": [400, 80]}},
//                   {"type": "Popup_Toast", "fields": {"label": {"ref": "Body/Label"},
//                                                      "icon": {"asset": "Atlas/Icons", "sub": "info"},
//                                                      "onClose": [{"ref": "Body", "method": "Hide", "arg": 1}]}}],
//    "children": [{"name": "Body", "children": [{"name": "Label"}]}]}
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class Template {
 public:
  // A template from JSON text; none (with the error logged) when the text is no object tree.
  static std::shared_ptr<Template> Parse(std::string_view text, std::string name = {});
  explicit Template(std::shared_ptr<const nlohmann::ordered_json> root, std::string name = {});

  // The root object's name.
  const std::string& name() const { return name_; }
  const nlohmann::ordered_json& root() const { return *root_; }

  // Assets named by fields, loaded at the first instantiation that needs them.
  std::map<std::pair<std::string, std::string>, std::shared_ptr<void>>& assetCache() const { return assets_; }

 private:
  std::shared_ptr<const nlohmann::ordered_json> root_;
  std::string name_;
  mutable std::map<std::pair<std::string, std::string>, std::shared_ptr<void>> assets_;
};

// Registers the "Template" asset kind; the inline variable below makes every program that sees
// templates able to load them.
bool RegisterTemplateKinds();
inline const bool kivoTemplateKindsRegistered = RegisterTemplateKinds();

}  // namespace engine
