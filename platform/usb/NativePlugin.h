// Native plugins: objects of a device-side class, created by class name and called by method name
// with int32 and string arguments. Every call is recorded at once. A class is served by a fake
// installed for its name (UsbPluginFake); a plugin answers through GameObject::SendMessage on the next
// frame, and an answer for an object that is not alive is dropped and logged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine::usb {

using NativeArg = std::variant<int32_t, std::string>;

struct NativeCall {
  std::string className;
  std::string method;
  std::vector<NativeArg> args;
};

// What serves a class: the fakes, or a device backend.
class NativeClass {
 public:
  virtual ~NativeClass() = default;
  virtual void OnCall(const NativeCall& call) = 0;
};

class NativeObject {
 public:
  explicit NativeObject(std::string className) : className_(std::move(className)) {}
  ~NativeObject() { Release(); }
  NativeObject(const NativeObject&) = delete;
  NativeObject& operator=(const NativeObject&) = delete;

  template <class... A>
  void Call(const std::string& method, A&&... args) {
    CallWith(method, {ToArg(std::forward<A>(args))...});
  }
  void CallWith(const std::string& method, std::vector<NativeArg> args);
  // After Release, calls are refused with an error logged.
  void Release() { released_ = true; }
  bool isReleased() const { return released_; }
  const std::string& className() const { return className_; }

 private:
  static NativeArg ToArg(int32_t v) { return v; }
  static NativeArg ToArg(const std::string& v) { return v; }
  static NativeArg ToArg(const char* v) { return std::string(v); }

  std::string className_;
  bool released_ = false;
};

class NativePlugin {
 public:
  static std::unique_ptr<NativeObject> Create(const std::string& className);
  // Serves className from now on (until Loop::Reset).
  static void Install(const std::string& className, std::shared_ptr<NativeClass> implementation);
  // Every call so far, in call order.
  static std::vector<NativeCall> calls();
  // A plugin's answer: SendMessage(objectName, method, text) on the next frame.
  static void Answer(const std::string& objectName, const std::string& method, const std::string& text);

  // Used by NativeObject.
  static void Dispatch(const NativeCall& call);
};

}  // namespace engine::usb
