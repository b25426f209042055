// Shared by the screen tests: probe screens whose view, controller and model write every call into
// a journal, and a scripted template source that builds them by address, with a frame list the test
// controls (at once, late, or failing) and instantiations that may take frames.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/FrameTemplates.h"
#include "app/framework/Model.h"
#include "app/framework/UIManager.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/TaskCompletionSource.h"
#include "platform/core/tasks/Waits.h"
#include "platform/core/testing/Journal.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/events/EventSystem.h"

namespace KIVO::testing {

using engine::testing::Journal;

// The journal without the view's and the model's own entries: what the controllers heard.
inline std::vector<std::string> ControllerCalls() {
  std::vector<std::string> calls;
  // Controller entries have two parts and the others three: "A.view.Initialize" and
  // "A.model.Initialize" are dropped, "A.OnOpen" stays.
  for (const std::string& entry : Journal())
    if (entry.find(".view.") == std::string::npos && entry.find(".model.") == std::string::npos) calls.push_back(entry);
  return calls;
}

// How a probe screen is made: its name in the journal and the template's flags.
struct ProbeScreen {
  std::string name;
  bool reuse = false;
  bool animation = false;
  bool refresh = false;
  bool backAction = false;
  bool controller = true;
  bool model = false;
  bool throwOnOpen = false;
};

// A view that can play both animations, each 0.1 s long; the isAnimation flag is not consulted
// here, so openAnimations tells whether the manager asked for one.
class ProbeFrame : public Frame {
 public:
  std::string probeName;
  int openAnimations = 0;
  void Initialize() override { Journal().push_back(probeName + ".view.Initialize"); }
  std::optional<engine::Sequence> PlayOpenAnimation() override {
    ++openAnimations;
    engine::Sequence sequence = engine::Sequence::Create();
    sequence.AppendInterval(0.1f);
    return sequence;
  }
  std::optional<engine::Sequence> PlayCloseAnimation() override {
    engine::Sequence sequence = engine::Sequence::Create();
    sequence.AppendInterval(0.1f);
    return sequence;
  }
};

class ProbeModel : public Model {
 public:
  bool initialized = false;
  void Initialize() override {
    initialized = true;
    Journal().push_back(name() + ".model.Initialize");
  }
  // Reads the object's name, not probeName, so the journal shows "A.model.Initialize" only if
  // "(Clone)" was stripped before the model was initialised.
  std::string name() const { return gameObject()->name; }
};

class ProbeController : public Controller {
 public:
  bool backAction = false;
  bool throwOnOpen = false;
  int opens = 0;  // kept from one open to the next while the instance lives
  // Starts as true, so a false read later proves that Initialize ran and found no initialised
  // model; without a model it turns false too.
  bool modelReadyAtInitialize = true;
  engine::Args lastArgs;

  void Initialize() override {
    auto* model = dynamic_cast<ProbeModel*>(GetModel());
    modelReadyAtInitialize = model && model->initialized;
    Note("Initialize");
    // Only a flagged probe sets the handler, so a test can also press the back key on a page that
    // has none. Capturing this requires the controller to live as long as its frame; both sit on
    // one object.
    if (backAction) GetFrame()->OnClickAndroidBackButton = [this] { Note("Back"); };
  }
  void OnOpen(const engine::Args& objects) override {
    // The count and the arguments are stored before the throw, so they can be read after a failed
    // open as well.
    ++opens;
    lastArgs = objects;
    Note("OnOpen");
    if (throwOnOpen) throw std::runtime_error("probe failed to open");
  }
  void OnClose() override { Note("OnClose"); }
  void OnRefresh() override { Note("OnRefresh"); }

  // The argument readers, for tests.
  using Controller::ArgOf;
  using Controller::EnumArgOf;
  using Controller::ObjectArgOf;

 private:
  // The cast holds because Instantiate puts this controller beside a ProbeFrame; GetFrame must
  // already be set when the first call is noted.
  void Note(const char* call) { Journal().push_back(static_cast<ProbeFrame*>(GetFrame())->probeName + "." + call); }
};

class ScriptedTemplates final : public FrameTemplates {
 public:
  enum class FrameList { AT_ONCE, LATE, FAILING };

  std::shared_ptr<Common::UI::FrameData> frameData = std::make_shared<Common::UI::FrameData>();
  std::map<std::string, ProbeScreen> templates;  // by address
  FrameList frameList = FrameList::AT_ONCE;
  engine::TaskCompletionSource<std::shared_ptr<const Common::UI::FrameData>> lateFrameList;
  int instantiateFrames = 0;  // frames each instantiation takes
  int instantiations = 0;

  // Lists the key with a template at "Screens/<name>".
  void Add(FRAME_KEY key, ProbeScreen probe) {
    std::string address = "Screens/" + probe.name;
    // The two lists pair by index, so each key and its address are appended together.
    frameData->keyList.emplace_back(ToString(key));
    frameData->frameList.push_back(address);
    templates[address] = std::move(probe);
  }

  engine::Task<std::shared_ptr<const Common::UI::FrameData>> LoadFrameData() override {
    // Thrown inside a coroutine, the error reaches whoever awaits the task, not the code that
    // merely starts it.
    if (frameList == FrameList::FAILING) throw std::runtime_error("the store has no such address");
    if (frameList == FrameList::LATE) {
      engine::Task<std::shared_ptr<const Common::UI::FrameData>> late = lateFrameList.Task();
      co_return co_await late;
    }
    co_return frameData;
  }

  engine::Task<engine::Ref<engine::GameObject>> Instantiate(std::string address,
                                                            engine::Ref<engine::Transform> parent) override {
    // At 0 the loop never suspends and the instance is ready without a frame passing; at 3 a
    // second request can arrive while the first is still preparing.
    for (int i = 0; i < instantiateFrames; ++i) {
      engine::Task<> next = engine::NextFrame();
      co_await next;
    }
    auto it = templates.find(address);
    if (it == templates.end()) throw std::runtime_error("no template at " + address);
    ++instantiations;
    const ProbeScreen& probe = it->second;
    engine::GameObject* root =
        engine::GameObject::Create(probe.name + "(Clone)", parent ? parent->gameObject() : nullptr);
    root->AddComponent<engine::Canvas>();
    auto* view = root->AddComponent<ProbeFrame>();
    view->probeName = probe.name;
    view->isReuse = probe.reuse;
    view->isAnimation = probe.animation;
    view->isRefresh = probe.refresh;
    // The flags are set on the controller before it is handed out, since backAction is read in its
    // Initialize, which the binding calls later.
    if (probe.controller) {
      auto* controller = root->AddComponent<ProbeController>();
      controller->backAction = probe.backAction;
      controller->throwOnOpen = probe.throwOnOpen;
    }
    if (probe.model) root->AddComponent<ProbeModel>();
    co_return engine::Ref<engine::GameObject>(root);
  }
};

// A fresh world with a main canvas, the scripted source and no manager yet.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resetting first clears what an earlier test left, so the canvas and event system made below
    // belong to the new world.
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
    Journal().clear();
    auto source = std::make_unique<ScriptedTemplates>();
    // The raw pointer is taken before the move hands ownership to FrameTemplates; it is valid
    // while that source stays set.
    templates = source.get();
    FrameTemplates::Set(std::move(source));
    engine::GameObject::Create("MainCanvas")->AddComponent<engine::Canvas>();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  }
  void TearDown() override {
    engine::Loop::Reset();
    Journal().clear();
  }

  // The first call creates the manager, so a test that changes frameList or the DPI does it before
  // calling this.
  UIManager& Manager() { return *UIManager::Instance(); }
  // Lets started opens and animations finish.
  static void Settle(int frames = 20) { engine::Loop::RunFrames(frames); }

  static std::string NameOf(const Frame* frame) {
    // The cast relies on the screens here coming from ScriptedTemplates, which builds only
    // ProbeFrame views.
    return frame ? static_cast<const ProbeFrame*>(frame)->probeName : "none";
  }
  static std::vector<std::string> Names(const std::vector<Frame*>& frames) {
    std::vector<std::string> names;
    for (const Frame* f : frames) names.push_back(NameOf(f));
    return names;
  }
  static ProbeController* ControllerOf(Frame* frame) { return frame ? frame->GetComponent<ProbeController>() : nullptr; }

  ScriptedTemplates* templates = nullptr;
  engine::LogCapture log;
};

}  // namespace KIVO::testing
