// The seven libraries whose members are not emulated yet. Each registers its class names, so that a
// sketch's declarations parse as on the board, with a constructor that fails the pass; it has no
// global names and no default objects.
#pragma once

#include <string>

#include "board/libraries/LibraryBase.h"

namespace CppInterpreter {

class StandInLibrary : public LibraryBase {
 public:
  explicit StandInLibrary(std::u16string headerName) : headerName_(std::move(headerName)) {}
  void Initialize() override;

 private:
  std::u16string headerName_;
};

struct LedControlLibrary : StandInLibrary {
  LedControlLibrary() : StandInLibrary(u"LedControl.h") {}
};
struct SoftwareSerialLibrary : StandInLibrary {
  SoftwareSerialLibrary() : StandInLibrary(u"SoftwareSerial.h") {}
};

}  // namespace CppInterpreter
