/*
 * Binds the page's fields to the objects of its template by path and switches between the coding
 * view and the simulation view. Initialize has to run first: until then the references are unset,
 * and the Show methods leave an unset reference alone.
 */
#include "course/editor/simulation/Page_CodingSimulation.h"

#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"

namespace LearningCourse {

void Page_CodingSimulation::Initialize() {
  KIVO::GameObjectExtension::LinkComponent(transform(), "SimulationUi/btn_back", btn_back);
  KIVO::GameObjectExtension::LinkComponent(transform(), "SimulationUi/btn_serialMonitor", btn_serialMonitor);
  KIVO::GameObjectExtension::LinkGameObject(transform(), "CodingUi", codingUi);
  KIVO::GameObjectExtension::LinkGameObject(transform(), "SimulationUi", simulationUi);
  KIVO::GameObjectExtension::LinkComponent(transform(), "CodingUi/WebView", webViewContainer);
  // What is handed over is the page and a pointer to its std::function member, not the handler
  // that the member holds at this moment.
  KIVO::BindClick(btn_back.Get(), this, &Page_CodingSimulation::OnClickBack);
  KIVO::BindClick(btn_serialMonitor.Get(), this, &Page_CodingSimulation::OnClickSerialMonitor);
}

void Page_CodingSimulation::ShowCodingUi() {
  if (codingUi) codingUi->SetActive(true);
  if (simulationUi) simulationUi->SetActive(false);
}

void Page_CodingSimulation::ShowSimulationUi() {
  if (codingUi) codingUi->SetActive(false);
  if (simulationUi) simulationUi->SetActive(true);
}

void Page_CodingSimulation::ShowSerialMonitorButton(bool show) {
  if (btn_serialMonitor) btn_serialMonitor->gameObject()->SetActive(show);
}

}  // namespace LearningCourse
