// Shared by the UI tests: a fixture that starts each case from an empty world with a 1920 × 1080
// screen, an overlay canvas and an event system, and helpers that build boxes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/device/Screen.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/graphics/Graphic.h"

namespace engine::testing {

// A box under parent: centred anchors unless given, size and anchored position in parent units.
inline RectTransform* MakeBox(const std::string& name, Transform* parent, Vector2 size, Vector2 position = {}) {
  GameObject* obj = GameObject::Create(name, parent ? parent->gameObject() : nullptr);
  auto* rt = obj->AddComponent<RectTransform>();
  rt->sizeDelta = size;
  rt->anchoredPosition = position;
  return rt;
}

// A box with an Image, so ray casts can hit it.
inline RectTransform* MakeImageBox(const std::string& name, Transform* parent, Vector2 size, Vector2 position = {}) {
  RectTransform* rt = MakeBox(name, parent, size, position);
  rt->gameObject()->AddComponent<Image>();
  return rt;
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    Loop::Reset();
    Screen::SetResolution(1920, 1080);
    canvasObject = GameObject::Create("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>();
    eventSystem = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  }
  void TearDown() override { Loop::Reset(); }

  static void Frame() { Loop::Tick(1.0 / 60); }
  Transform* root() const { return canvasObject->transform(); }

  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  EventSystem* eventSystem = nullptr;
};

}  // namespace engine::testing
