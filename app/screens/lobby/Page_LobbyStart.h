// The view of the lobby, the app's home over the 3D lobby scene: one design-system button per
// feature, each invoking the action field of its own name when that field is set.
#pragma once

#include <functional>

#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace KIVO {

class Page_LobbyStart : public Frame {
 public:
  engine::Ref<DesignSystem::CustomButton> btn_integratedMenu;
  engine::Ref<DesignSystem::CustomButton> btn_making;
  engine::Ref<DesignSystem::CustomButton> btn_project;
  engine::Ref<DesignSystem::CustomButton> btn_codingGame;
  engine::Ref<DesignSystem::CustomButton> btn_learning;
  engine::Ref<DesignSystem::CustomButton> btn_rallo;
  engine::Ref<DesignSystem::CustomButton> btn_learningCourse;
  engine::Ref<DesignSystem::CustomButton> btn_voltiad;
  engine::Ref<DesignSystem::CustomButton> btn_freeCircuitAssemble;

  std::function<void()> OnClickIntegratedMenu;
  std::function<void()> OnClickExploring;
  std::function<void()> OnClickProject;
  std::function<void()> OnClickCodingGame;
  std::function<void()> OnClickLearning;
  std::function<void()> OnClickRallo;
  std::function<void()> OnClickLearningCourse;
  std::function<void()> OnClickVoltiad;
  std::function<void()> OnClickFreeCircuitAssemble;

  void Initialize() override;
};

}  // namespace KIVO
