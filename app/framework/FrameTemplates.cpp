#include "app/framework/FrameTemplates.h"

#include <stdexcept>

#include "platform/core/loop/Loop.h"

namespace KIVO {
namespace {

// Stands in until the asset store serves templates: every request fails with a clear error.
class UnavailableTemplates final : public FrameTemplates {
 public:
  engine::Task<std::shared_ptr<const Common::UI::FrameData>> LoadFrameData() override {
    throw std::runtime_error("no asset store is available for \"Common/asset_frameList\"");
    co_return nullptr;
  }
  engine::Task<engine::Ref<engine::GameObject>> Instantiate(std::string address, engine::Ref<engine::Transform>) override {
    throw std::runtime_error("no asset store is available for \"" + address + "\"");
    co_return {};
  }
};

std::unique_ptr<FrameTemplates>& Held() {
  static std::unique_ptr<FrameTemplates> held;
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    engine::Loop::AddResetHook([] { held.reset(); });
  }
  return held;
}

}  // namespace

FrameTemplates& FrameTemplates::Current() {
  std::unique_ptr<FrameTemplates>& held = Held();
  if (!held) held = std::make_unique<UnavailableTemplates>();
  return *held;
}

void FrameTemplates::Set(std::unique_ptr<FrameTemplates> source) { Held() = std::move(source); }

}  // namespace KIVO
