// A wire segment: following its points, its two sizes and its colour.
#include "circuits/editor2d/model/JumperWireLine.h"

#include "circuits/editor2d/model/JumperWirePoint.h"
#include "platform/core/objects/GameObject.h"

namespace Simulation_2D {
namespace {

// Draws one wire segment and keeps its collider on the same two points. The segment listens to the
// drag action of each end point under a key of its own address and one of these two values, so
// either end can be released alone. Each drag leads to SetLinePositions, which reads both points
// afresh. An end must be released before its pointer is changed.
enum Handler { ON_START = 0, ON_END = 1 };

}  // namespace

void JumperWireLine::Awake() {
  lineRenderer = GetComponent<engine::LineRenderer>();
  edgeCollider = GetComponent<engine::EdgeCollider2D>();
  if (lineRenderer) lineRenderer->SetPositionCount(2);
}

// The points are stored first, because listening and drawing both work through these pointers.
void JumperWireLine::Initialize(JumperWire* wire, JumperWirePoint* start, JumperWirePoint* end) {
  jumperWire = wire;
  startPoint = start;
  endPoint = end;
  SetSelected(false);
  ListenToStartPoint();
  ListenToEndPoint();
  SetLinePositions();
}

void JumperWireLine::ListenToStartPoint() {
  if (startPoint) startPoint->OnDragPointAction.Add({this, ON_START}, [this](engine::Vector3 p) { OnStartPointDragged(p); });
}

void JumperWireLine::ListenToEndPoint() {
  if (endPoint) endPoint->OnDragPointAction.Add({this, ON_END}, [this](engine::Vector3 p) { OnEndPointDragged(p); });
}

void JumperWireLine::StopListeningToStartPoint() {
  if (startPoint) startPoint->OnDragPointAction.Remove({this, ON_START});
}

void JumperWireLine::StopListeningToEndPoint() {
  if (endPoint) endPoint->OnDragPointAction.Remove({this, ON_END});
}

void JumperWireLine::SetEndPoint(JumperWirePoint* point) {
  StopListeningToEndPoint();
  endPoint = point;
  ListenToEndPoint();
  SetLinePositions();
}

// With both points present, SetLinePositions replaces this value with the point's own position. If
// the other point is missing it returns early, and the value from p is what stays.
void JumperWireLine::OnStartPointDragged(engine::Vector3 p) {
  if (lineRenderer) lineRenderer->SetPosition(0, {p.x, p.y, LINE_DEPTH});
  SetLinePositions();
}

void JumperWireLine::OnEndPointDragged(engine::Vector3 p) {
  if (lineRenderer) lineRenderer->SetPosition(1, {p.x, p.y, LINE_DEPTH});
  SetLinePositions();
}

void JumperWireLine::SetLinePositions() {
  if (!startPoint || !endPoint) return;
  const engine::Vector3 a = startPoint->position(), b = endPoint->position();
  if (lineRenderer) {
    lineRenderer->SetPosition(0, {a.x, a.y, LINE_DEPTH});
    lineRenderer->SetPosition(1, {b.x, b.y, LINE_DEPTH});
  }
  // The collider's points are local to the segment's object.
  const engine::Vector3 localA = transform()->InverseTransformPoint(a), localB = transform()->InverseTransformPoint(b);
  // With the segment's object at (2, 1), unrotated and at scale 1, a world point (5, 3) is stored
  // as (3, 2).
  edgeColliderPositions = {{localA.x, localA.y}, {localB.x, localB.y}};
  if (edgeCollider) edgeCollider->points = edgeColliderPositions;
}

void JumperWireLine::SetSelected(bool selected) {
  // Set before the renderer test, so a segment without a renderer still gets its touch size.
  // Selected, the collider reaches 0.1 to each side of the line, while half the drawn width is
  // 0.065.
  if (edgeCollider) edgeCollider->edgeRadius = selected ? EDGE_RADIUS_SELECTED : EDGE_RADIUS_DESELECTED;
  if (!lineRenderer) return;
  const float width = selected ? LINE_RENDERER_WIDTH_SELECTED : LINE_RENDERER_WIDTH_DESELECTED;
  lineRenderer->startWidth = lineRenderer->endWidth = width;
}

void JumperWireLine::SetColor(engine::Color color) {
  if (!lineRenderer) return;
  lineRenderer->material()->SetColor(color);
  // Both ends take the same colour, so the segment shows no gradient.
  lineRenderer->startColor = lineRenderer->endColor = color;
}

}  // namespace Simulation_2D
