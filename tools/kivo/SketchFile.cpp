#include "tools/kivo/SketchFile.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

#include "interpreter/lexer/Utf16.h"

namespace kivo {

// The UTF-8 bytes are let go at once, as they are not needed during the parse.
bool ReadSketch(const std::string& path, std::u16string& code, std::string& problem) {
  std::error_code error;
  auto size = std::filesystem::file_size(path, error);
  if (error) {
    problem = error.message();
    return false;
  }
  if (size > MAX_SKETCH_BYTES) {
    problem = "file is larger than " + std::to_string(MAX_SKETCH_BYTES) + " bytes";
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  // Read into a buffer of the file's size; a string would be filled with zeros first.
  auto bytes = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(size));
  file.read(bytes.get(), static_cast<std::streamsize>(size));
  if (!file && !file.eof()) {
    problem = "cannot read the file";
    return false;
  }
  // Some editors save UTF-8 with a byte-order mark; it is no part of the sketch.
  constexpr std::string_view BOM = "\xEF\xBB\xBF";
  std::string_view text(bytes.get(), static_cast<size_t>(file.gcount()));
  if (text.substr(0, BOM.size()) == BOM) text.remove_prefix(BOM.size());
  code = CppInterpreter::ToUtf16(text);
  return true;
}

}  // namespace kivo
