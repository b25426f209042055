// The system clipboard: the app only ever writes to it. Headless, it keeps the last text.
#pragma once

#include <string>

namespace engine {

class Clipboard {
 public:
  static void SetText(std::string text);
  static const std::string& text();
};

}  // namespace engine
