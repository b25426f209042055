// Shared by the object tests: a fixture that starts every case from an empty world, and a probe
// component that writes its hooks into a journal.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Transform.h"
#include "platform/core/testing/JournalTest.h"

namespace engine::testing {

class Probe : public Behaviour {
 public:
  std::function<void(Probe&)> onUpdate;  // runs on every Update while set

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnTransformChildrenChanged() override { Note("OnTransformChildrenChanged"); }

 private:
  void Note(const char* hook) { Journal().push_back(gameObject()->name + "." + hook); }
};

class ObjectsTest : public JournalTest {
 protected:
  static void Frame() { Loop::Tick(1.0 / 60); }
};

}  // namespace engine::testing
