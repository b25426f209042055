// A small stand-in for the board's library linker: knows a few header names, registers their
// class names with the run's Tokenizer, and fails a second link of a library whose names are
// already registered, as the real registration does.
#pragma once

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "interpreter/lexer/Tokenizer.h"
#include "interpreter/lexer/Utf16.h"
#include "interpreter/parser/LibraryLinker.h"

namespace CppInterpreter {

class TestLinker : public LibraryLinker {
 public:
  explicit TestLinker(Tokenizer& tokenizer) : tokenizer_(tokenizer) {}

  bool LinkLibrary(const std::u16string& headerName) override {
    requests.push_back(headerName);
    auto found = CLASS_NAMES.find(headerName);
    if (found == CLASS_NAMES.end()) return false;
    if (!linked_.insert(headerName).second) {
      throw std::runtime_error("library " + ToUtf8(headerName) + " registers names that are already registered");
    }
    tokenizer_.AddHeader(found->second);
    return true;
  }

  std::vector<std::u16string> requests;

 private:
  inline static const std::map<std::u16string, std::vector<std::u16string>> CLASS_NAMES = {
      {u"Arduino.h", {}},
      {u"AFMotor.h", {u"AF_DCMotor"}},
      {u"Servo.h", {u"Servo"}},
      {u"DHT.h", {u"DHT"}},
      {u"LiquidCrystal_I2C.h", {u"LiquidCrystal_I2C"}},
  };
  Tokenizer& tokenizer_;
  std::set<std::u16string> linked_;
};

}  // namespace CppInterpreter
