// Render state that feature code sets and reads back: materials (colour, float and texture-offset
// properties, keywords, tags, passes, queue) and property blocks. Nothing is drawn; the state is what
// tests check. Material assets are shared through shared_ptr; a copy made with Material(m) is independent.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/math/Color.h"
#include "platform/core/math/Vector.h"

namespace engine {

class Shader {
 public:
  // The same name always gives the same id, for the life of the process.
  static int PropertyToID(std::string_view name);
};

// Colour and float properties by name or id; unset colours read (0, 0, 0, 0) and unset floats 0.
class MaterialProperties {
 public:
  Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
  Color GetColor(int id) const;
  void SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToID(name), value); }
  void SetColor(int id, Color value) { colors_[id] = value; }
  float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
  float GetFloat(int id) const;
  void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
  void SetFloat(int id, float value) { floats_[id] = value; }
  // Ints are kept as floats, as shaders read them.
  int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
  void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
  void SetInt(int id, int value) { SetFloat(id, static_cast<float>(value)); }
  bool HasColor(std::string_view name) const { return colors_.contains(Shader::PropertyToID(name)); }
  bool HasFloat(std::string_view name) const { return floats_.contains(Shader::PropertyToID(name)); }

 protected:
  void ClearProperties() {
    colors_.clear();
    floats_.clear();
  }
  bool HasNoProperties() const { return colors_.empty() && floats_.empty(); }

 private:
  std::map<int, Color> colors_;
  std::map<int, float> floats_;
};

class Material : public MaterialProperties {
 public:
  // The queue of opaque geometry, which a material has unless set.
  static constexpr int DEFAULT_RENDER_QUEUE = 2000;

  explicit Material(std::string shaderName = "Standard") : shaderName(std::move(shaderName)) {}
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  std::string name;
  std::string shaderName;
  int renderQueue = DEFAULT_RENDER_QUEUE;

  // The main colour, "_Color".
  Color color() const { return GetColor("_Color"); }
  void SetColor(Color value) { MaterialProperties::SetColor("_Color", value); }
  using MaterialProperties::SetColor;

  void EnableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const { return keywords_.contains(std::string(keyword)); }

  // "" for a tag that was not set.
  void SetOverrideTag(std::string_view tag, std::string_view value) { tags_[std::string(tag)] = value; }
  std::string GetTag(std::string_view tag) const;

  // Every pass is enabled until disabled.
  void SetShaderPassEnabled(std::string_view pass, bool enabled);
  bool GetShaderPassEnabled(std::string_view pass) const { return !disabledPasses_.contains(std::string(pass)); }

  // The offset of "_MainTex".
  Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void SetMainTextureOffset(Vector2 offset) { SetTextureOffset("_MainTex", offset); }
  void SetTextureOffset(std::string_view texture, Vector2 offset) { offsets_[Shader::PropertyToID(texture)] = offset; }
  Vector2 GetTextureOffset(std::string_view texture) const;

 private:
  std::set<std::string, std::less<>> keywords_;
  std::map<std::string, std::string, std::less<>> tags_;
  std::set<std::string, std::less<>> disabledPasses_;
  std::map<int, Vector2> offsets_;
};

// Per-renderer overrides of material properties, which leave the materials alone.
class MaterialPropertyBlock : public MaterialProperties {
 public:
  void Clear() { ClearProperties(); }
  bool isEmpty() const { return HasNoProperties(); }
};

}  // namespace engine
