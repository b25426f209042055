#include "app/util/UtilMethod.h"

#include <cctype>
#include <vector>

#include "app/framework/UIManager.h"
#include "platform/core/log/Log.h"
#include "platform/device/i18n/Localization.h"

namespace KIVO {
namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Whether markup (text outside quotes) ends with an attribute named exactly "id" and its "=":
// "guid=" and "valid=" name other attributes.
bool EndsWithIdAttribute(std::string_view markup) {
  size_t end = markup.size();
  while (end > 0 && IsSpace(markup[end - 1])) --end;
  if (end == 0 || markup[end - 1] != '=') return false;
  --end;
  while (end > 0 && IsSpace(markup[end - 1])) --end;
  if (end < 2 || markup.substr(end - 2, 2) != "id") return false;
  return end == 2 || IsSpace(markup[end - 3]);
}

}  // namespace

std::string UtilMethod::GetLocalizedText(std::string_view key) {
  std::string text = engine::Localization::GetTranslation(key, true, false);
  if (text.empty()) engine::Log::Warning("Localize key(" + std::string(key) + ") is may not exist.");
  return text;
}

void UtilMethod::ShowToast(const std::string& message, TOAST_CODE code) {
  UIManager::Instance()->OpenToast(engine::Args{message, code}).Forget();
}

std::string UtilMethod::RemoveXmlIdValue(std::string_view xml) {
  std::string escaped;
  escaped.reserve(xml.size());
  for (char c : xml) {
    if (c == '+')
      escaped += "%2B";
    else
      escaped += c;
  }
  // Pieces between double quotes: even ones are markup, odd ones quoted values. Only markup is
  // tested, so a value that itself holds "id=" empties nothing after it.
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    size_t quote = escaped.find('"', start);
    pieces.push_back(escaped.substr(start, quote == std::string::npos ? std::string::npos : quote - start));
    if (quote == std::string::npos) break;
    start = quote + 1;
  }
  for (size_t i = 1; i < pieces.size(); i += 2)
    if (EndsWithIdAttribute(pieces[i - 1])) pieces[i].clear();
  std::string out;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) out += '"';
    out += pieces[i];
  }
  return out;
}

}  // namespace KIVO
