// Asset kinds by name: the catalogue names an entry's kind ("TextAsset", "Sprite", "Template", a data
// asset's class name), and each kind has a C++ type and a loader that makes an object from the file.
// The store's own kinds and the device kinds (Texture2D, AudioClip, Material) are built in; templates,
// scenes and data assets register themselves.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

// What a loader gets: the entry's address, the sub-asset asked for (an atlas sprite), the file's
// path (to reach files beside it) and its bytes.
struct AssetFile {
  std::string address;
  std::string sub;
  std::filesystem::path path;
  std::string bytes;
};

class AssetLoaders {
 public:
  // Makes the object, or throws with a message saying what is wrong with the file.
  using Loader = std::function<std::shared_ptr<void>(const AssetFile& file)>;

  struct Kind {
    std::string name;
    std::type_index type;
    Loader load;
  };

  // Returns true so that it can initialise a variable; a second registration of a name replaces the first.
  static bool Register(std::string name, std::type_index type, Loader load);
  static const Kind* Find(std::string_view name);
  // The kind name of a C++ type, or empty when the type is no asset kind.
  static std::string NameOf(std::type_index type);
};

}  // namespace engine
