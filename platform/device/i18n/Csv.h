// A reader of comma-separated text as the language pack is written: quoted fields may hold the
// separator, doubled quotes and line breaks; rows end with LF or CRLF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

using CsvRow = std::vector<std::string>;

// Reads every row; blank lines are dropped. An unterminated quote runs to the end of the text.
std::vector<CsvRow> ReadCsv(std::string_view text, char separator = ',');

}  // namespace engine
