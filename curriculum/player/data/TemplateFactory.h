// The sub-page template of each page kind, loaded cached through the asset store. Its address is
// "Assets/Prefabs/Frames/" + template name + ".prefab"; the template name is also the class of the
// sub-page's view.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/tasks/Task.h"
#include "platform/templates/Template.h"

namespace Curriculum {

class ITemplateFactory {
 public:
  virtual ~ITemplateFactory() = default;
  // The load of the key's template; none, and nothing loaded, for an unrecognised key.
  virtual std::optional<engine::Task<std::shared_ptr<engine::Template>>> LoadTemplate(std::string_view templateKey) = 0;
};

class TemplateFactory final : public ITemplateFactory {
 public:
  // The template address of an exact key; none for an unrecognised one.
  static std::optional<std::string> TemplateAddressOf(std::string_view templateKey);

  std::optional<engine::Task<std::shared_ptr<engine::Template>>> LoadTemplate(std::string_view templateKey) override;
};

}  // namespace Curriculum
