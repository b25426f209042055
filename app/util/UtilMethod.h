// Small helpers of every screen: localised text by key, a toast with its look, and the id-emptying
// of block XML before it is sent to the editor.
#pragma once

#include <string>
#include <string_view>

namespace KIVO {

// The look of a toast; every code but NONE closes after 4 s.
enum class TOAST_CODE { SUCCESS = 0, WARNING = 1, ERROR = 2, INFO = 3, NETWORK_ERROR = 4, NONE = 5 };

class UtilMethod {
 public:
  // The key's text in the current language, "" (with a warning) when the key has none.
  static std::string GetLocalizedText(std::string_view key);
  // Opens the toast [message, code] on the screen manager's toast stack; returns before it shows.
  static void ShowToast(const std::string& message, TOAST_CODE code);
  // Every "+" becomes "%2B" and the quoted value of each id attribute becomes "" (quotes kept).
  static std::string RemoveXmlIdValue(std::string_view xml);
};

}  // namespace KIVO
