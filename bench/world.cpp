// Cost of the world step and queries: a fixed step over a board of pin-sized 2D triggers with a few
// moving wire ends, a 3D step over boxes with falling bodies, and a ray through a row of boxes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Transform.h"
#include "platform/world/physics/Collider.h"
#include "platform/world/physics/Physics.h"
#include "platform/world/physics/Rigidbody.h"
#include "platform/world/physics2d/Collider2D.h"

namespace {

using namespace engine;

// A square grid of N pins (circle triggers) and 8 wire ends moving across it; one fixed step per frame.
void BM_Physics2DStepPinBoard(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Loop::Reset();
  int side = 1;
  while (side * side < state.range(0)) ++side;
  for (int i = 0; i < side * side; ++i) {
    GameObject* pin = GameObject::Create("Pin");
    pin->transform()->SetPosition({static_cast<float>(i % side), static_cast<float>(i / side), 0});
    auto* c = pin->AddComponent<CircleCollider2D>();
    c->radius = 0.2f;
    c->isTrigger = true;
  }
  std::vector<Transform*> ends;
  for (int i = 0; i < 8; ++i) {
    GameObject* end = GameObject::Create("End");
    end->AddComponent<CircleCollider2D>()->radius = 0.1f;
    ends.push_back(end->transform());
  }
  float t = 0;
  for (auto _ : state) {
    t += 0.05f;
    for (size_t i = 0; i < ends.size(); ++i)
      ends[i]->SetPosition({std::fmod(t + static_cast<float>(i), static_cast<float>(side)), static_cast<float>(i), 0});
    Loop::Tick(0.02);
  }
  state.SetItemsProcessed(state.iterations() * (side * side + 8));
  Loop::Reset();
}
BENCHMARK(BM_Physics2DStepPinBoard)->Arg(100)->Arg(1000);

// N static boxes in a row and N/10 bodies falling onto them; one fixed step per frame.
void BM_PhysicsStepFallingBodies(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Loop::Reset();
  for (int i = 0; i < state.range(0); ++i) {
    GameObject* box = GameObject::Create("Box");
    box->transform()->SetPosition({static_cast<float>(i), 0, 0});
    box->AddComponent<BoxCollider>();
  }
  for (int i = 0; i < state.range(0) / 10; ++i) {
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({static_cast<float>(i * 10), 3, 0});
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
  }
  for (auto _ : state) Loop::Tick(0.02);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Loop::Reset();
}
BENCHMARK(BM_PhysicsStepFallingBodies)->Arg(100)->Arg(1000);

// RaycastAll along a row of N boxes, every one hit.
void BM_RaycastAllThroughRow(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Loop::Reset();
  for (int i = 0; i < state.range(0); ++i) {
    GameObject* box = GameObject::Create("Box");
    box->transform()->SetPosition({0, 0, static_cast<float>(2 * i + 2)});
    box->AddComponent<BoxCollider>();
  }
  Ray ray({0, 0, 0}, Vector3::forward);
  for (auto _ : state) benchmark::DoNotOptimize(Physics::RaycastAll(ray));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Loop::Reset();
}
BENCHMARK(BM_RaycastAllThroughRow)->Arg(100)->Arg(1000);

}  // namespace
