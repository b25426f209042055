// One segment of a jumper wire: a two-position line renderer from its start point to its end point at
// depth −0.5, with an edge collider on the same two points. It follows its points through their
// OnDragPointAction.
#pragma once

#include <functional>
#include <vector>

#include "circuits/editor2d/model/CircuitComponent.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/device/render/Renderer.h"
#include "platform/world/physics2d/Collider2D.h"

namespace Simulation_2D {

class JumperWire;
class JumperWirePoint;

class JumperWireLine : public engine::Behaviour, public engine::Serializable, public DraggableComponent {
 public:
  static constexpr float EDGE_RADIUS_SELECTED = 0.1f;
  static constexpr float EDGE_RADIUS_DESELECTED = 0.05f;
  static constexpr float LINE_RENDERER_WIDTH_SELECTED = 0.13f;
  static constexpr float LINE_RENDERER_WIDTH_DESELECTED = 0.1f;
  static constexpr float LINE_DEPTH = -0.5f;

  // Handed over while a new middle point made on this segment is being dragged.
  std::function<void()> OnDragAction;
  std::function<void()> OnDragUpAction;
  engine::LineRenderer* lineRenderer = nullptr;
  engine::EdgeCollider2D* edgeCollider = nullptr;
  JumperWirePoint* startPoint = nullptr;
  JumperWirePoint* endPoint = nullptr;
  JumperWire* jumperWire = nullptr;
  std::vector<engine::Vector2> edgeColliderPositions;
  float time = 0;
  bool _isSetTimer = false;
  bool _isCreatePointTime = false;
  int clickCount = 0;

  // Joins the two points (deselected sizes), listens to both and draws itself.
  void Initialize(JumperWire* wire, JumperWirePoint* start, JumperWirePoint* end);
  void ListenToStartPoint();
  void ListenToEndPoint();
  void StopListeningToStartPoint();
  void StopListeningToEndPoint();
  // Ends at another point: stops listening to the old end, listens to the new one, redraws.
  void SetEndPoint(JumperWirePoint* point);
  void OnStartPointDragged(engine::Vector3 p);
  void OnEndPointDragged(engine::Vector3 p);
  // Both line positions and both collider points from the two points.
  void SetLinePositions();
  void SetSelected(bool selected);
  void SetColor(engine::Color color);

  // A double tap on a segment of the selected wire adds a point there that the same finger drags on
  // (the editor's input, editor2d/input).
  void OnComponentPointerDown() override;
  void OnComponentDrag() override;
  void OnComponentPointerUp() override;
  void Update() override;

  void Awake() override;
  void Fields(engine::FieldVisitor&) override {}
};

}  // namespace Simulation_2D
