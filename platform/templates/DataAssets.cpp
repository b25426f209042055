/*
 * Keeps a table of factories by type name and uses it to turn JSON text into typed objects.
 * Registering a type also gives AssetLoaders a loader that passes the file's bytes back through
 * Load.
 */
#include "platform/templates/DataAssets.h"

#include <map>
#include <stdexcept>

#include "platform/assets/AssetLoaders.h"
#include "platform/core/text/JsonDepth.h"
#include "platform/templates/JsonFields.h"

namespace engine {

namespace {
// Built on first call, so registrations run from static initialisers in other units find a
// constructed map.
std::map<std::string, DataAssetRegistry::Factory, std::less<>>& Factories() {
  static std::map<std::string, DataAssetRegistry::Factory, std::less<>> factories;
  return factories;
}
}  // namespace

bool DataAssetRegistry::Register(std::string name, std::type_index type, Factory factory) {
  Factories().insert_or_assign(name, factory);
  // The loader outlives this call and name is moved away below, so it captures its own copy.
  std::string kind = name;
  return AssetLoaders::Register(std::move(name), type, [kind](const AssetFile& file) { return Load(kind, file.bytes); });
}

bool DataAssetRegistry::IsRegistered(std::string_view name) { return Factories().contains(name); }

std::shared_ptr<void> DataAssetRegistry::Load(std::string_view name, std::string_view json) {
  auto it = Factories().find(name);
  if (it == Factories().end()) throw std::runtime_error("Unknown data asset type " + std::string(name));
  detail::Json doc = engine::ParseJson<detail::Json>(json, false);
  if (doc.is_discarded() || !doc.is_object()) throw std::runtime_error("Data asset is not a JSON object");
  // Both point into one object: asset owns it, while fields is a raw pointer valid only as long as
  // asset lives.
  auto [asset, fields] = it->second();
  detail::ReadContext ctx;
  ctx.where = "data asset " + std::string(name);
  detail::JsonFieldReader reader(doc, ctx);
  fields->Fields(reader);
  fields->OnAfterDeserialize();
  return asset;
}

}  // namespace engine
