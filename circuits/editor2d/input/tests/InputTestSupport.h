// The 2D editor with its input: the circuit-editor fixture plus an orthographic main camera at depth
// −15 (half-height 10, so 54 pixels a unit), the magnifier's "ZoomedCamera" under the view and the
// editor's camera controller registered with it. Fingers come from finger scripts on the virtual clock.
#pragma once

#include <fmt/format.h>

#include <memory>
#include <string>

#include "circuits/editor2d/input/CircuitCameraController.h"
#include "circuits/editor2d/testing/CircuitEditorFixture.h"
#include "platform/camera/Camera.h"
#include "platform/core/device/Screen.h"
#include "platform/core/device/Vibration.h"
#include "platform/world/driver/WorldDriver.h"

namespace Simulation_2D::testing {

class InputTest : public CircuitEditorTest {
 protected:
  void SetUp() override {
    engine::Screen::SetResolution(1920, 1080);
    CircuitEditorTest::SetUp();
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->transform()->SetPosition({0, 0, CircuitCameraController::CAMERA_DEPTH});
    mainCamera = eye->AddComponent<engine::Camera>();
    mainCamera->orthographic = true;
    mainCamera->orthographicSize = 10;
    engine::GameObject* zoomed = engine::GameObject::Create("ZoomedCamera", view->gameObject());
    zoomedCamera = zoomed->AddComponent<engine::Camera>();
    camera = std::make_unique<CircuitCameraController>(nullptr, view);
    camera->Initialize();
    camera->SetZoom(10);  // the controller owns the zoom: keep the half-height of 10
    for (CircuitComponent* board : {arduino, breadboard})
      board->SetServices(camera.get(), controller.get(), graph.get());
    vibrationsBefore = engine::Vibration::requests().size();
  }
  void TearDown() override {
    CircuitEditorTest::TearDown();
    camera.reset();
  }

  // The screen point of a world point, as a finger script writes it.
  std::string At(engine::Vector3 world) const {
    const engine::Vector3 s = mainCamera->WorldToScreenPoint(world);
    return fmt::format("{:.4f} {:.4f}", s.x, s.y);
  }
  static engine::Vector3 PositionOf(const engine::Component* c) { return c->transform()->position(); }
  static void Run(const std::string& script) { ASSERT_TRUE(engine::ui::Fingers(script)) << script; }
  static void Frames(int n) { Run(fmt::format("frame {}", n)); }
  // A tap: down for one frame, up the next.
  void Tap(engine::Vector3 world) const { Run("down 0 " + At(world) + "; frame; up 0; frame"); }
  size_t Vibrations() const { return engine::Vibration::requests().size() - vibrationsBefore; }
  size_t Commands() const { return controller->previousCommands().size(); }
  int WireCount() const { return view->createdLinesGroup()->childCount(); }

  engine::Camera* mainCamera = nullptr;
  engine::Camera* zoomedCamera = nullptr;
  std::unique_ptr<CircuitCameraController> camera;
  size_t vibrationsBefore = 0;
};

}  // namespace Simulation_2D::testing
