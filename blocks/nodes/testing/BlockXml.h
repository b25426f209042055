// Small writers of block-editor XML for the block-program tests (also the kivo command's tests).
#pragma once

#include <string>
#include <vector>

namespace KIVO::testing {

namespace xml {

inline std::string Block(const std::string& type, const std::string& inner = "") {
  return "<block type=\"" + type + "\" id=\"b\">" + inner + "</block>";
}
inline std::string Field(const std::string& text) { return "<field name=\"F\">" + text + "</field>"; }
inline std::string Value(const std::string& inner) { return "<value name=\"V\">" + inner + "</value>"; }
// A value input holding a number shadow, the editor's usual layout.
inline std::string Num(const std::string& text) {
  return Value("<shadow type=\"math_number\">" + Field(text) + "</shadow>");
}
inline std::string Statement(const std::string& inner) { return "<statement name=\"SUBSTACK\">" + inner + "</statement>"; }
// Blocks joined by `next`, each nested in the one before.
inline std::string Chain(std::vector<std::string> blocks) {
  if (blocks.empty()) return "";
  std::string joined = blocks.back();
  for (size_t i = blocks.size() - 1; i-- > 0;) {
    const size_t end = blocks[i].rfind("</block>");
    joined = blocks[i].substr(0, end) + "<next>" + joined + "</next></block>";
  }
  return joined;
}
inline std::string Document(const std::string& inner) {
  return "<xml xmlns=\"http://www.w3.org/1999/xhtml\">" + inner + "</xml>";
}
inline std::string Program(const std::string& setUp, const std::string& loop = "") {
  return Document(Block("event_whenarduinoturnedon", Statement(setUp)) + Block("event_arduinoloop", Statement(loop)));
}
inline std::string Declare(const std::string& type, const std::string& name) {
  return Block("variables_init", Field(type) + Field(name));
}
// English layout: the value first, then the name.
inline std::string Assign(const std::string& kind, const std::string& value, const std::string& name) {
  return Block(kind, Num(value) + Field(name));
}
inline std::string Arithmetic(const std::string& operation, const std::string& name, const std::string& operand) {
  return Block("variables_arithmetic", Field(operation) + Field(name) + Num(operand));
}
inline std::string Wait(const std::string& seconds) { return Block("control_wait", Num(seconds)); }

}  // namespace xml

}  // namespace KIVO::testing
