/*
 * Finds built-in assets in the catalogue under the "Resources/" prefix and loads them
 * synchronously through Assets. The asynchronous form runs the same lookup in a task posted to the
 * main thread, and the sprite listing walks the whole catalogue. An exception from a load is
 * logged and turns into null or a shorter list.
 */
#include "platform/assets/Resources.h"

#include "platform/assets/AssetLoaders.h"
#include "platform/assets/Assets.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"

namespace engine {

namespace {

std::string ResourceAddress(std::string_view path) { return "Resources/" + std::string(path); }

}  // namespace

std::shared_ptr<void> Resources::LoadUntyped(std::string_view path, std::type_index type) {
  const CatalogueEntry* entry = Assets::catalogue()->Find(ResourceAddress(path));
  if (!entry) return nullptr;
  const AssetLoaders::Kind* kind = AssetLoaders::Find(entry->type);
  // The kind must match exactly, because Load<T> casts the untyped pointer to T without a check of
  // its own.
  if (!kind || kind->type != type) return nullptr;
  try {
    return Assets::LoadSync(entry->address, "", type);
  } catch (const std::exception& e) {
    Log::Error(e.what());
    return nullptr;
  }
}

std::shared_ptr<ResourceRequest> Resources::LoadAsyncUntyped(std::string_view path, std::type_index type) {
  auto request = std::make_shared<ResourceRequest>();
  // The path is copied into a string, since the caller's view may be gone when the task runs.
  MainThread::Post([request, path = std::string(path), type] {
    request->asset = LoadUntyped(path, type);
    request->isDone = true;
  });
  return request;
}

std::vector<std::shared_ptr<Sprite>> Resources::LoadAllSprites(std::string_view path) {
  std::vector<std::shared_ptr<Sprite>> out;
  std::string address = ResourceAddress(path);
  std::string folder = address + "/";
  for (const CatalogueEntry& e : Assets::catalogue()->entries()) {
    // For path "Icons" this matches "Resources/Icons.spriteatlas", while the folder test below
    // matches "Resources/Icons/a" but not "Resources/IconsBig".
    bool here = StripAddressExtension(e.address) == StripAddressExtension(address);
    if (!here && !e.address.starts_with(folder)) continue;
    try {
      if (e.type == "Sprite") {
        out.push_back(std::static_pointer_cast<Sprite>(Assets::LoadSync(e.address, "", typeid(Sprite))));
      } else if (e.type == "SpriteAtlas") {
        auto atlas = std::static_pointer_cast<SpriteAtlas>(Assets::LoadSync(e.address, "", typeid(SpriteAtlas)));
        out.insert(out.end(), atlas->sprites.begin(), atlas->sprites.end());
      }
    } catch (const std::exception& ex) {
      Log::Error(ex.what());
    }
  }
  return out;
}

}  // namespace engine
