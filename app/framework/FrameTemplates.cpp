/*
 * Supplies the frame list and screen instances through one replaceable source held in a static
 * slot. Current fills an empty slot with a StoreTemplates, whose coroutines load assets and keep
 * templates by address. The cache belongs to the source, so a new source loads its templates
 * again.
 */
#include "app/framework/FrameTemplates.h"

#include <map>
#include <stdexcept>

#include "platform/assets/Assets.h"
#include "platform/core/loop/ResetOnLoop.h"
#include "platform/templates/Instantiate.h"
#include "platform/templates/Template.h"

namespace KIVO {
namespace {

constexpr const char* FRAME_LIST_ADDRESS = "Common/asset_frameList";

// The asset store: the frame list as a data asset, screens as templates. A template is kept once
// loaded, so later opens of the same screen only instantiate it.
class StoreTemplates final : public FrameTemplates {
 public:
  engine::Task<std::shared_ptr<const Common::UI::FrameData>> LoadFrameData() override {
    engine::Task<std::shared_ptr<Common::UI::FrameData>> loading =
        engine::Assets::LoadAssetAsync<Common::UI::FrameData>(FRAME_LIST_ADDRESS).Task();
    std::shared_ptr<Common::UI::FrameData> data = co_await loading;
    co_return data;
  }

  engine::Task<engine::Ref<engine::GameObject>> Instantiate(std::string address,
                                                            engine::Ref<engine::Transform> parent) override {
    // An unknown address gets a null entry here; a failed load leaves it null, so the next open
    // tries again.
    std::shared_ptr<engine::Template> original = templates_[address];
    if (!original) {
      engine::Task<std::shared_ptr<engine::Template>> loading =
          engine::Assets::LoadAssetAsync<engine::Template>(address).Task();
      original = co_await loading;
      // A load that yields null becomes an exception, which UIManager::CreateInstance catches and
      // logs.
      if (!original) throw std::runtime_error("\"" + address + "\" is no template");
      templates_[address] = original;
    }
    co_return engine::Ref<engine::GameObject>(engine::Instantiate(*original, parent.Get(), false));
  }

 private:
  std::map<std::string, std::shared_ptr<engine::Template>> templates_;
};

std::unique_ptr<FrameTemplates>& Held() {
  static engine::ResetOnLoop<std::unique_ptr<FrameTemplates>> held;
  return *held;
}

}  // namespace

FrameTemplates& FrameTemplates::Current() {
  std::unique_ptr<FrameTemplates>& held = Held();
  if (!held) held = std::make_unique<StoreTemplates>();
  return *held;
}

std::unique_ptr<FrameTemplates> FrameTemplates::FromStore() { return std::make_unique<StoreTemplates>(); }

// The old source is destroyed here, ending references that Current returned earlier. Null just
// empties the slot, and the next Current call refills it.
void FrameTemplates::Set(std::unique_ptr<FrameTemplates> source) { Held() = std::move(source); }

}  // namespace KIVO
