// The argument array a screen is opened with: an ordered list of Boxes. Readers get nullopt for a
// null, missing or wrong-kind entry and decide themselves whether that means "absent" or an error.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/core/values/Box.h"

namespace engine {

class Args : public std::vector<Box> {
 public:
  using std::vector<Box>::vector;

  int Size() const { return static_cast<int>(size()); }

  template <typename T>
  std::optional<T> Get(int index) const {
    const Box* box = At(index);
    return box ? box->Get<T>() : std::nullopt;
  }

  template <typename E>
    requires std::is_enum_v<E>
  std::optional<E> GetEnum(int index) const {
    const Box* box = At(index);
    return box ? box->GetEnum<E>() : std::nullopt;
  }

  template <typename T>
  const T* Find(int index) const {
    const Box* box = At(index);
    return box ? box->Find<T>() : nullptr;
  }

  bool IsNull(int index) const {
    const Box* box = At(index);
    return !box || box->isNull();
  }

 private:
  const Box* At(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= size()) return nullptr;
    return &(*this)[static_cast<size_t>(index)];
  }
};

}  // namespace engine
