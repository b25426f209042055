// Methods callable by name: what a template's persistent listener ({ref, method, arg}) and an
// animation event call. KIVO_METHOD(Type, Method) registers Type::Method under "Method"; a call by name
// reaches every component that is a Type (derived types too). Methods take no argument or one bool,
// int, float or string.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/core/objects/Component.h"

namespace engine {

// A method's argument as stored in a template, or none.
using MethodArg = std::variant<std::monostate, bool, int, float, std::string>;

class MethodRegistry {
 public:
  // Calls the method on c when c is of the registered type; returns whether it applied.
  using Invoker = std::function<bool(Component* c, const MethodArg& arg)>;

  static bool Register(std::string method, Invoker invoker);
  // Calls every registration of method that applies to c; false when none did.
  static bool Invoke(Component* c, std::string_view method, const MethodArg& arg = {});
  static bool Has(std::string_view method);
};

namespace detail {

template <class A>
A ArgAs(const MethodArg& arg) {
  using V = std::decay_t<A>;
  if constexpr (std::is_same_v<V, std::string>) {
    if (auto* s = std::get_if<std::string>(&arg)) return *s;
    return {};
  } else {
    return std::visit(
        [](const auto& v) -> V {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_arithmetic_v<T>) return static_cast<V>(v);
          return V{};
        },
        arg);
  }
}

template <class T, class R>
MethodRegistry::Invoker MakeInvoker(R (T::*method)()) {
  return [method](Component* c, const MethodArg&) {
    T* target = dynamic_cast<T*>(c);
    if (target) (target->*method)();
    return target != nullptr;
  };
}

template <class T, class R, class A>
MethodRegistry::Invoker MakeInvoker(R (T::*method)(A)) {
  return [method](Component* c, const MethodArg& arg) {
    T* target = dynamic_cast<T*>(c);
    if (target) (target->*method)(ArgAs<A>(arg));
    return target != nullptr;
  };
}

}  // namespace detail
}  // namespace engine

#define KIVO_METHOD(Type, Method)                                                      \
  inline const bool kivoMethodRegistered_##Type##_##Method =                          \
      ::engine::MethodRegistry::Register(#Method, ::engine::detail::MakeInvoker(&Type::Method))
