/*
 * Carries calls on native objects to the implementation installed for their class name, and
 * carries answers back to game objects. A call is recorded before its class is looked up, so one
 * without an implementation still shows in calls(). The implementation runs inside the call, while
 * answers are posted to the main thread. Classes and recorded calls share one state that is
 * dropped with the loop.
 */
#include "platform/usb/NativePlugin.h"

#include <map>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/ResetOnLoop.h"
#include "platform/core/objects/GameObject.h"

namespace engine::usb {
namespace {

struct PluginState {
  std::map<std::string, std::shared_ptr<NativeClass>> classes;
  std::vector<NativeCall> calls;
};

PluginState& State() {
  static ResetOnLoop<PluginState> state;
  return *state;
}

}  // namespace

void NativeObject::CallWith(const std::string& method, std::vector<NativeArg> args) {
  if (released_) {
    Log::Error("Native call " + method + " on a released " + className_);
    return;
  }
  NativePlugin::Dispatch({className_, method, std::move(args)});
}

std::unique_ptr<NativeObject> NativePlugin::Create(const std::string& className) {
  if (!State().classes.contains(className)) Log::Warning("No native class " + className + "; its calls only record");
  return std::make_unique<NativeObject>(className);
}

void NativePlugin::Install(const std::string& className, std::shared_ptr<NativeClass> implementation) {
  State().classes[className] = std::move(implementation);
}

std::vector<NativeCall> NativePlugin::calls() { return State().calls; }

void NativePlugin::Dispatch(const NativeCall& call) {
  State().calls.push_back(call);
  auto it = State().classes.find(call.className);
  if (it == State().classes.end()) return;
  // Own reference: OnCall may install another implementation for this class, which could otherwise
  // destroy the one running.
  std::shared_ptr<NativeClass> implementation = it->second;
  Guard([&] { implementation->OnCall(call); }, "native call");
}

void NativePlugin::Answer(const std::string& objectName, const std::string& method, const std::string& text) {
  // Copies the strings, since the post runs after Answer has returned.
  MainThread::Post([objectName, method, text] {
    if (!GameObject::SendMessage(objectName, method, text))
      Log::Warning("Native answer \"" + text + "\" to " + objectName + "." + method + " dropped");
  });
}

}  // namespace engine::usb
