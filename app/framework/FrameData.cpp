#include "app/framework/FrameData.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace KIVO::Common::UI {
namespace {

std::vector<std::string> ReadTexts(const nlohmann::json& root, const char* field) {
  auto it = root.find(field);
  if (it == root.end() || !it->is_array()) throw std::runtime_error(std::string("frame list: \"") + field + "\" is not a list");
  std::vector<std::string> texts;
  for (const auto& entry : *it) {
    if (!entry.is_string()) throw std::runtime_error(std::string("frame list: \"") + field + "\" holds a non-text entry");
    texts.push_back(entry.get<std::string>());
  }
  return texts;
}

}  // namespace

const std::string* FrameData::GetFrameObject(FRAME_KEY key) const {
  std::string_view name = ToString(key);
  if (name.empty()) return nullptr;
  for (size_t i = 0; i < keyList.size(); ++i) {
    if (keyList[i] != name) continue;
    return i < frameList.size() ? &frameList[i] : nullptr;
  }
  return nullptr;
}

FrameData FrameData::FromJson(const std::string& text) {
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) throw std::runtime_error("frame list: not a JSON object");
  FrameData data;
  data.keyList = ReadTexts(root, "keyList");
  data.frameList = ReadTexts(root, "frameList");
  return data;
}

}  // namespace KIVO::Common::UI
