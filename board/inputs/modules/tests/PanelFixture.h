// Panels of the input tests: the shipped panel templates (assets/Prefabs/Simulation/InputPanels), a probe
// source that journals its set-up calls, and a fresh loop for each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/inputs/sources/InputSource.h"
#include "platform/assets/Assets.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/templates/Instantiate.h"
#include "platform/templates/Template.h"

namespace Simulation::testing {

inline std::vector<std::string>& SourceJournal() {
  static std::vector<std::string> journal;
  return journal;
}

// Journals "<object>.StartWithDefaultValue" and "<object>.Reset"; reads value.
class ProbeSource : public InputSource {
 public:
  float value = 0;
  float GetValue() override { return value; }
  void Reset() override { SourceJournal().push_back(gameObject()->name + ".Reset"); }
  void StartWithDefaultValue() override { SourceJournal().push_back(gameObject()->name + ".StartWithDefaultValue"); }
};
KIVO_COMPONENT(ProbeSource);

inline std::shared_ptr<engine::Template> PanelTemplate(const std::string& kind) {
  engine::Assets::SetRoot(std::string(KIVO_SOURCE_DIR) + "/assets");
  auto loaded = engine::Assets::LoadSync("Prefabs/Simulation/InputPanels/Panel_" + kind, "", typeid(engine::Template));
  return std::static_pointer_cast<engine::Template>(loaded);
}

// A shipped panel, instantiated at the scene's root.
inline InputSourceContainer* Panel(const std::string& kind) {
  auto panel = PanelTemplate(kind);
  if (!panel) return nullptr;
  return engine::Instantiate(*panel)->GetComponent<InputSourceContainer>();
}

// A panel of probe sources named Probe0, Probe1, …
inline InputSourceContainer* ProbePanel(int count, const std::string& name = "ProbePanel") {
  engine::GameObject* root = engine::GameObject::Create(name);
  auto* container = root->AddComponent<InputSourceContainer>();
  for (int i = 0; i < count; ++i)
    container->sources.emplace_back(
        engine::GameObject::Create(name + ".Probe" + std::to_string(i), root)->AddComponent<ProbeSource>());
  return container;
}

template <class S>
S* SourceOf(InputSourceContainer* panel, size_t k = 0) {
  return dynamic_cast<S*>(panel->Source(k));
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
    SourceJournal().clear();
  }
  void TearDown() override {
    engine::Loop::Reset();
    SourceJournal().clear();
  }
};

}  // namespace Simulation::testing
