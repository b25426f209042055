// One screen argument. A Box holds null, a scalar (bool, int32, int64, float, string), an enum
// (its type and value), one of the three common callbacks, or any other copyable value (a Ref, a
// task, a value record, another callable) by type. Screens read entries back through Args.
#pragma once

#include <any>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>

namespace engine {

// An enum member with the type it came from, so that a reader can tell two enums apart.
struct EnumValue {
  std::type_index type;
  int64_t value;
};

namespace box_detail {
// The parameter list of a lambda's call operator, so that a lambda taking one bool is stored as the
// bool callback and not mistaken for one taking an int.
template <typename F>
struct Call {
  using type = void;
};
template <typename C, typename R, typename... A>
struct Call<R (C::*)(A...) const> {
  using type = void(std::remove_cvref_t<A>...);
};
template <typename C, typename R, typename... A>
struct Call<R (C::*)(A...)> {
  using type = void(std::remove_cvref_t<A>...);
};
template <typename V, typename = void>
struct Signature {
  using type = void;
};
template <typename V>
struct Signature<V, std::void_t<decltype(&V::operator())>> {
  using type = typename Call<decltype(&V::operator())>::type;
};
}  // namespace box_detail

class Box {
 public:
  using Action = std::function<void()>;
  using StringAction = std::function<void(std::string)>;
  using BoolAction = std::function<void(bool)>;

  enum class Kind { NONE, BOOL, INT, LONG, FLOAT, STRING, ENUM, ACTION, STRING_ACTION, BOOL_ACTION, OTHER };

  Box() = default;
  Box(std::nullptr_t) {}  // NOLINT: a literal null is an absent argument
  template <typename T>
  Box(T&& value)  // NOLINT: arguments are written as plain values, Args{0, "title", action}
      : value_(Make(std::forward<T>(value))) {}

  Kind kind() const;
  bool isNull() const { return kind() == Kind::NONE; }

  // The value as T, or nullopt when the box holds another kind. An int64 reader also takes an
  // int32 (widening loses nothing); no other conversions are made.
  template <typename T>
  std::optional<T> Get() const;
  // An enum reader also accepts a plain int32 or int64 of the member's number.
  template <typename E>
    requires std::is_enum_v<E>
  std::optional<E> GetEnum() const;
  // Pointer to a held value of exactly type T (also a move-only one), or null.
  template <typename T>
  const T* Find() const;

 private:
  // Move-only values (a task, for instance) are shared so that the box stays copyable.
  template <typename T>
  struct Shared {
    std::shared_ptr<T> value;
  };

  using Value = std::variant<std::monostate, bool, int32_t, int64_t, float, std::string, EnumValue, Action,
                             StringAction, BoolAction, std::any>;
  template <typename T>
  static Value Make(T&& value);

  Value value_;

  template <typename T>
  static constexpr bool HELD_DIRECTLY =
      std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> ||
      std::is_same_v<T, float> || std::is_same_v<T, std::string> || std::is_same_v<T, EnumValue> ||
      std::is_same_v<T, Action> || std::is_same_v<T, StringAction> || std::is_same_v<T, BoolAction>;
};

template <typename T>
Box::Value Box::Make(T&& value) {
  using V = std::remove_cvref_t<T>;
  using Signature = typename box_detail::Signature<V>::type;
  if constexpr (std::is_same_v<V, Box>) {
    return std::forward<T>(value).value_;
  } else if constexpr (std::is_same_v<V, bool>) {
    return Value(std::in_place_type<bool>, value);
  } else if constexpr (std::is_enum_v<V>) {
    return EnumValue{typeid(V), static_cast<int64_t>(value)};
  } else if constexpr (std::is_integral_v<V>) {
    if constexpr (sizeof(V) < 4 || (sizeof(V) == 4 && std::is_signed_v<V>))
      return Value(std::in_place_type<int32_t>, static_cast<int32_t>(value));
    else
      return Value(std::in_place_type<int64_t>, static_cast<int64_t>(value));
  } else if constexpr (std::is_floating_point_v<V>) {
    return Value(std::in_place_type<float>, static_cast<float>(value));
  } else if constexpr (std::is_pointer_v<V> && std::is_convertible_v<T, std::string_view>) {
    if (!value) return Value{};  // a null text is an absent argument
    return std::string(value);
  } else if constexpr (std::is_convertible_v<T, std::string_view>) {
    return std::string(std::string_view(value));
  } else if constexpr (std::is_same_v<V, Action> || std::is_same_v<V, StringAction> ||
                       std::is_same_v<V, BoolAction>) {
    return Value(std::in_place_type<V>, std::forward<T>(value));
  } else if constexpr (std::is_same_v<Signature, void()>) {
    return Value(std::in_place_type<Action>, std::forward<T>(value));
  } else if constexpr (std::is_same_v<Signature, void(std::string)>) {
    return Value(std::in_place_type<StringAction>, std::forward<T>(value));
  } else if constexpr (std::is_same_v<Signature, void(bool)>) {
    return Value(std::in_place_type<BoolAction>, std::forward<T>(value));
  } else if constexpr (std::is_copy_constructible_v<V>) {
    return Value(std::in_place_type<std::any>, V(std::forward<T>(value)));
  } else {
    return Value(std::in_place_type<std::any>, Shared<V>{std::make_shared<V>(std::forward<T>(value))});
  }
}

template <typename T>
const T* Box::Find() const {
  if constexpr (HELD_DIRECTLY<T>) return std::get_if<T>(&value_);
  const auto* any = std::get_if<std::any>(&value_);
  if (!any) return nullptr;
  if (const T* held = std::any_cast<T>(any)) return held;
  if (const auto* shared = std::any_cast<Shared<T>>(any)) return shared->value.get();
  return nullptr;
}

template <typename T>
std::optional<T> Box::Get() const {
  if constexpr (std::is_enum_v<T>) {
    if (const auto* e = std::get_if<EnumValue>(&value_); e && e->type == typeid(T)) return static_cast<T>(e->value);
    return std::nullopt;
  } else {
    if constexpr (std::is_same_v<T, int64_t>) {
      if (const auto* i = std::get_if<int32_t>(&value_)) return *i;
    }
    if (const T* held = Find<T>()) return *held;
    return std::nullopt;
  }
}

template <typename E>
  requires std::is_enum_v<E>
std::optional<E> Box::GetEnum() const {
  if (auto e = Get<E>()) return e;
  if (const auto* i = std::get_if<int32_t>(&value_)) return static_cast<E>(*i);
  if (const auto* l = std::get_if<int64_t>(&value_)) return static_cast<E>(*l);
  return std::nullopt;
}

}  // namespace engine
