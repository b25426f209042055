// Data assets: plain records loaded from JSON files by the asset store (frame lists, URL lists,
// course data). A data asset type is Serializable and registers with KIVO_DATA_ASSET(Type)
// in its library's registration unit, in its namespace; the store then loads entries of kind "Type" as a Type, reading
// the file's top-level object through Fields and then calling OnAfterDeserialize.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "platform/templates/Fields.h"

namespace engine {

class DataAssetRegistry {
 public:
  // A new object as the asset (typed as itself) and as its Serializable part.
  using Factory = std::function<std::pair<std::shared_ptr<void>, Serializable*>()>;

  static bool Register(std::string name, std::type_index type, Factory factory);
  static bool IsRegistered(std::string_view name);
  // A new data asset of kind name read from JSON text; throws std::runtime_error on bad text.
  static std::shared_ptr<void> Load(std::string_view name, std::string_view json);
};

}  // namespace engine

#define KIVO_DATA_ASSET(Type)                                                                   \
  inline const bool kivoDataAssetRegistered_##Type = ::engine::DataAssetRegistry::Register(    \
      #Type, typeid(Type), [] {                                                                  \
        auto asset = std::make_shared<Type>();                                                  \
        return std::pair<std::shared_ptr<void>, ::engine::Serializable*>(asset, asset.get());   \
      })
