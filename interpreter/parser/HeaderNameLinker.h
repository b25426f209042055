// The library linker of the front end alone: links by header name only, registering each known
// library's class names with the run's Tokenizer so that declarations parse as they do on the board,
// without building the libraries. `kivo parse`, the parser tests, the fuzz target and the parse bench
// use it until the board's own linker takes over.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "interpreter/lexer/Tokenizer.h"
#include "interpreter/parser/LibraryLinker.h"

namespace CppInterpreter {

class HeaderNameLinker : public LibraryLinker {
 public:
  explicit HeaderNameLinker(Tokenizer& tokenizer) : tokenizer_(tokenizer) {}

  // False for an unknown header; a second link of one library throws, as the board's registration
  // does ("library NAME is already linked").
  bool LinkLibrary(const std::u16string& headerName) override;

  // Each known header name with the class names its library registers.
  static const std::map<std::u16string, std::vector<std::u16string>>& Libraries();

 private:
  Tokenizer& tokenizer_;
  std::set<std::u16string> linked_;
};

}  // namespace CppInterpreter
