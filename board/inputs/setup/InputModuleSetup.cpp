/*
 * Gives each input module of a board its panel, then hands the board itself on. One pass over the
 * module list finds or copies a panel, passes it to the module and collects it; the board's own
 * start has to wait until that pass is over. The collected list is also what the serial terminal
 * is looked up in.
 */
#include "board/inputs/setup/InputModuleSetup.h"

#include <fmt/format.h>

#include "board/inputs/modules/InputModule.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/templates/Instantiate.h"

namespace Simulation {

namespace {

// The panel on the module's own object, or a new hidden one from the module's panel template.
InputSourceContainer* PanelFor(InputModule* module, engine::Transform* panelParent) {
  const auto& prefab = module->GetInputSourceContainerPrefab();
  if (!prefab) return module->gameObject()->GetComponent<InputSourceContainer>();
  engine::GameObject* panel = engine::Instantiate(*prefab, panelParent);
  // Only the copy is hidden; a panel on the module's own object stays active, since deactivating
  // it would switch off the module too.
  panel->SetActive(false);
  return panel->GetComponent<InputSourceContainer>();
}

}  // namespace

InputPanels InitializeInputModules(Arduino* board, engine::Transform* panelParent) {
  InputPanels panels;
  if (!board) return panels;
  for (const auto& object : board->InputModuleObjects) {
    engine::GameObject* go = object.Get();
    auto* module = go ? go->GetComponent<InputModule>() : nullptr;
    if (!module) {
      engine::Log::Error(fmt::format("InputModuleObjects of \"{}\": \"{}\" carries no input module",
                                     board->gameObject()->name, go ? go->name : "none"));
      // A skipped object adds no entry, nor does a module without a panel, so positions in the
      // result can differ from those in InputModuleObjects.
      continue;
    }
    InputSourceContainer* panel = PanelFor(module, panelParent);
    if (!panel) engine::Log::Error(fmt::format("Input module \"{}\" has no input panel", go->name));
    module->Initialize(panel);
    if (panel) panels.emplace_back(panel);
  }
  return panels;
}

InputPanels SetUpBoard(Arduino* board, engine::Transform* panelParent, const InitArduino& initArduino) {
  InputPanels panels = InitializeInputModules(board, panelParent);
  if (!board) return panels;
  if (initArduino) {
    initArduino(board);
  } else {
    board->Initialize();
  }
  return panels;
}

InputSourceContainer* FindSerialMonitor(const InputPanels& panels) {
  for (const auto& panel : panels) {
    // An empty reference is passed over; the first match in list order wins.
    if (!panel) continue;
    for (const auto& source : panel->sources)
      if (source && source->CurrentInputDevice == InputSource::INPUT_DEVICE::SERIAL_MONITOR) return panel.Get();
  }
  return nullptr;
}

}  // namespace Simulation
