// Comma-separated text reader.
#include "platform/device/i18n/Csv.h"

namespace engine {

namespace {

class CsvReader {
 public:
  CsvReader(std::string_view text, char separator) : text_(text), separator_(separator) {}

  std::vector<CsvRow> ReadAll() {
    std::vector<CsvRow> rows;
    while (pos_ < text_.size()) {
      CsvRow row = ReadRow();
      if (!(row.size() == 1 && row[0].empty())) rows.push_back(std::move(row));
    }
    return rows;
  }

 private:
  // row = field *(separator field) (CRLF | LF | end)
  CsvRow ReadRow() {
    CsvRow row;
    for (;;) {
      row.push_back(ReadField());
      if (pos_ >= text_.size()) return row;
      char c = text_[pos_++];
      if (c == separator_) continue;
      if (c == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
      return row;
    }
  }

  // field = quoted | plain; stops before a separator or a line end
  std::string ReadField() {
    if (pos_ < text_.size() && text_[pos_] == '"') return ReadQuoted();
    std::string field;
    while (pos_ < text_.size()) {
      char c = text_[pos_];
      if (c == separator_ || c == '\n' || (c == '\r' && NextIs('\n'))) break;
      field += c;
      ++pos_;
    }
    return field;
  }

  // quoted = '"' *(char | '""') '"'; text after the closing quote up to the separator is kept too
  std::string ReadQuoted() {
    std::string field;
    ++pos_;
    while (pos_ < text_.size()) {
      char c = text_[pos_++];
      if (c != '"') {
        field += c;
      } else if (pos_ < text_.size() && text_[pos_] == '"') {
        field += '"';
        ++pos_;
      } else {
        return field + ReadField();
      }
    }
    return field;
  }

  bool NextIs(char c) const { return pos_ + 1 < text_.size() && text_[pos_ + 1] == c; }

  std::string_view text_;
  char separator_;
  size_t pos_ = 0;
};

}  // namespace

std::vector<CsvRow> ReadCsv(std::string_view text, char separator) {
  return CsvReader(text, separator).ReadAll();
}

}  // namespace engine
