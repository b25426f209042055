// The coding simulation page PAGE_CODING_SIMULATION: the coding view (the web block editor in the
// shared web view over webViewContainer) and the simulation view (the mission's 3D board), with the
// back and serial-monitor buttons. The template starts in the coding view.
#pragma once

#include <functional>

#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Ref.h"

namespace LearningCourse {

class Page_CodingSimulation : public KIVO::Frame {
 public:
  engine::Ref<DesignSystem::CustomButton> btn_back;          // "SimulationUi/btn_back"
  engine::Ref<DesignSystem::CustomButton> btn_serialMonitor;  // "SimulationUi/btn_serialMonitor"
  engine::Ref<engine::GameObject> codingUi;                   // "CodingUi"
  engine::Ref<engine::GameObject> simulationUi;               // "SimulationUi"
  engine::Ref<engine::RectTransform> webViewContainer;        // "CodingUi/WebView"
  std::function<void()> OnClickBack;
  std::function<void()> OnClickSerialMonitor;

  void Initialize() override;
  engine::RectTransform* GetWebViewRect() const { return webViewContainer.Get(); }
  void ShowCodingUi();
  void ShowSimulationUi();
  void ShowSerialMonitorButton(bool show);
};

}  // namespace LearningCourse
