// The front end's header-name linker, noting every header name it is asked for.
#pragma once

#include <string>
#include <vector>

#include "interpreter/parser/HeaderNameLinker.h"

namespace CppInterpreter {

class TestLinker : public HeaderNameLinker {
 public:
  using HeaderNameLinker::HeaderNameLinker;

  bool LinkLibrary(const std::u16string& headerName) override {
    requests.push_back(headerName);
    return HeaderNameLinker::LinkLibrary(headerName);
  }

  std::vector<std::u16string> requests;
};

}  // namespace CppInterpreter
