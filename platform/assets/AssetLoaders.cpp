/*
 * Turns the bytes of an asset file into an engine object and keeps the table of loaders by kind
 * name. Find and NameOf first enter the built-in kinds, then search the table; each loader returns
 * its object as shared_ptr<void>, or throws when the file cannot be used. Sprites, atlases and
 * materials are described in JSON, and a picture they name is read from beside the asset file.
 */
#include "platform/assets/AssetLoaders.h"

#include <map>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/assets/AssetTypes.h"
#include "platform/core/files/PathInside.h"
#include "platform/core/math/Color.h"
#include "platform/core/text/JsonDepth.h"
#include "platform/device/audio/Audio.h"
#include "platform/device/image/Texture2D.h"
#include "platform/device/render/Material.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Built on first use, so a Register call made during static initialisation finds a constructed
// map. The transparent comparison lets Find search with a string_view.
std::map<std::string, AssetLoaders::Kind, std::less<>>& Kinds() {
  static std::map<std::string, AssetLoaders::Kind, std::less<>> kinds;
  return kinds;
}

Json ParseJson(const AssetFile& file) {
  // With false the parser returns a discarded document instead of throwing, so the error raised
  // here can name the file.
  Json doc = engine::ParseJson<Json>(file.bytes, false);
  if (doc.is_discarded()) throw std::runtime_error("Asset file is not valid JSON: " + file.path.string());
  return doc;
}

bool IsPicture(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// Throws when decoding fails, so callers never get null and can read the width and height at once.
std::shared_ptr<Texture2D> DecodeTexture(std::span<const uint8_t> bytes, const std::string& name) {
  auto texture = std::make_shared<Texture2D>(2, 2);
  if (!texture->LoadImage(bytes)) throw std::runtime_error("Asset file is not a readable picture: " + name);
  texture->name = name;
  return texture;
}

std::string ReadBeside(const std::filesystem::path& beside, const std::string& relative);

std::shared_ptr<Texture2D> TextureBeside(const AssetFile& file, const std::string& relative) {
  std::string bytes = ReadBeside(file.path, relative);
  // The span only views bytes, which must therefore live until the decoding is done.
  auto span = std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return DecodeTexture(span, std::filesystem::path(relative).stem().string());
}

// A file next to the asset file; paths leaving its folder are refused.
std::string ReadBeside(const std::filesystem::path& beside, const std::string& relative) {
  std::optional<std::filesystem::path> full = JoinInside(beside.parent_path(), relative);
  if (!full) throw std::runtime_error("Asset file path leaves its folder: " + relative);
  std::FILE* f = std::fopen(full->c_str(), "rb");
  if (!f) throw std::runtime_error("Asset file missing: " + full->string());
  std::string out;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  std::fclose(f);
  return out;
}

// Anything but an array of four gives the default Rect; an element that is not a number throws.
Rect ReadRect(const Json& j) {
  if (!j.is_array() || j.size() != 4) return {};
  return Rect(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>());
}

// Takes an HTML colour string or an array of three or four numbers, so [1, 0.5, 0] gets alpha 1. A
// string that does not parse falls through to the exception.
Color ReadColor(const Json& j) {
  Color c;
  if (j.is_string() && Color::TryParseHtml(j.get<std::string>(), c)) return c;
  if (j.is_array() && j.size() >= 3)
    return Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f);
  throw std::runtime_error("Bad colour in asset file");
}

std::shared_ptr<void> LoadText(const AssetFile& file) {
  auto text = std::make_shared<TextAsset>();
  text->name = file.path.stem().string();
  text->text = file.bytes;
  return text;
}

// A sprite's own "texture" wins over the sheet. Without a "rect" it covers the whole texture, so a
// 256 x 128 picture gives (0, 0, 256, 128); with no texture either, the rect is the default one.
std::shared_ptr<Sprite> SpriteFrom(const AssetFile& file, const Json& j, std::shared_ptr<Texture2D> sheet) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = j.value("name", file.path.stem().string());
  sprite->texture = j.contains("texture") ? TextureBeside(file, j["texture"].get<std::string>()) : std::move(sheet);
  sprite->rect = j.contains("rect") ? ReadRect(j["rect"])
                 : sprite->texture
                     ? Rect(0, 0, static_cast<float>(sprite->texture->width()), static_cast<float>(sprite->texture->height()))
                     : Rect();
  return sprite;
}

std::shared_ptr<void> LoadSprite(const AssetFile& file) {
  if (IsPicture(file.path)) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = file.path.stem().string();
    sprite->texture =
        DecodeTexture(std::span(reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size()), sprite->name);
    sprite->rect = Rect(0, 0, static_cast<float>(sprite->texture->width()), static_cast<float>(sprite->texture->height()));
    return sprite;
  }
  // There is no sheet here, so a JSON sprite that names no texture is left without one.
  return SpriteFrom(file, ParseJson(file), nullptr);
}

std::shared_ptr<SpriteAtlas> AtlasFrom(const AssetFile& file) {
  Json doc = ParseJson(file);
  auto atlas = std::make_shared<SpriteAtlas>();
  atlas->name = doc.value("name", file.path.stem().string());
  std::shared_ptr<Texture2D> sheet;
  // The sheet is decoded once, before the loop, and shared by the entries that name no texture of
  // their own. An entry without a name takes the atlas file's stem.
  if (doc.contains("texture")) sheet = TextureBeside(file, doc["texture"].get<std::string>());
  for (const auto& entry : doc.value("sprites", Json::array())) atlas->sprites.push_back(SpriteFrom(file, entry, sheet));
  return atlas;
}

std::shared_ptr<void> LoadAtlas(const AssetFile& file) { return AtlasFrom(file); }

std::shared_ptr<void> LoadTexture(const AssetFile& file) {
  return DecodeTexture(std::span(reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size()),
                       file.path.stem().string());
}

// The clip is made from a name and a length alone; a missing length counts as 0.
std::shared_ptr<void> LoadAudio(const AssetFile& file) {
  Json doc = ParseJson(file);
  return std::make_shared<AudioClip>(doc.value("name", file.path.stem().string()), doc.value("length", 0.0f));
}

// Every load makes a new Material, so a change to one loaded material touches no other.
std::shared_ptr<void> LoadMaterial(const AssetFile& file) {
  Json doc = ParseJson(file);
  auto material = std::make_shared<Material>(doc.value("shader", std::string("Standard")));
  material->name = doc.value("name", file.path.stem().string());
  // These must be named locals: items() only refers to its object, so looping over a temporary
  // would leave it dangling.
  const Json colors = doc.value("colors", Json::object()), floats = doc.value("floats", Json::object());
  for (const auto& [key, value] : colors.items()) material->SetColor(key, ReadColor(value));
  for (const auto& [key, value] : floats.items()) material->SetFloat(key, value.get<float>());
  return material;
}

// A font: its name and its own material (metrics are the text layer's fixed ones). A font file that
// names no shader gets the engine's default text shader.
std::shared_ptr<void> LoadFont(const AssetFile& file) {
  Json doc = ParseJson(file);
  auto font = std::make_shared<FontAsset>();
  font->name = doc.value("name", file.path.stem().string());
  font->material = std::make_shared<Material>(doc.value("shader", std::string(FontAsset::DEFAULT_SHADER)));
  font->material->name = font->name + " Material";
  return font;
}

// The static runs the registration once, on the first lookup. Register must not call this
// function, as that would re-enter the static while it is being initialised.
void RegisterBuiltIns() {
  static bool done = [] {
    AssetLoaders::Register("TextAsset", typeid(TextAsset), LoadText);
    AssetLoaders::Register("Sprite", typeid(Sprite), LoadSprite);
    AssetLoaders::Register("SpriteAtlas", typeid(SpriteAtlas), LoadAtlas);
    AssetLoaders::Register("Texture2D", typeid(Texture2D), LoadTexture);
    AssetLoaders::Register("AudioClip", typeid(AudioClip), LoadAudio);
    AssetLoaders::Register("Material", typeid(Material), LoadMaterial);
    AssetLoaders::Register("FontAsset", typeid(FontAsset), LoadFont);
    return true;
  }();
  (void)done;
}

}  // namespace

bool AssetLoaders::Register(std::string name, std::type_index type, Loader load) {
  // The name is copied into the kind first, because the next line moves it into the key.
  // Registering a name again replaces its kind.
  Kind kind{name, type, std::move(load)};
  Kinds().insert_or_assign(std::move(name), std::move(kind));
  return true;
}

// Map nodes do not move, so the pointer stays valid when other kinds are added; registering the
// same name again changes the kind it points to.
const AssetLoaders::Kind* AssetLoaders::Find(std::string_view name) {
  RegisterBuiltIns();
  auto it = Kinds().find(name);
  return it == Kinds().end() ? nullptr : &it->second;
}

// A type registered under several names gives the first in alphabetical order, and an unknown type
// gives an empty string.
std::string AssetLoaders::NameOf(std::type_index type) {
  RegisterBuiltIns();
  for (const auto& [name, kind] : Kinds())
    if (kind.type == type) return name;
  return {};
}

}  // namespace engine
