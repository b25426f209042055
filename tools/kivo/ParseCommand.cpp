// kivo parse FILE: the sketch parser as a developer tool. Prints the program's printed form to
// standard output and each parse error, one a line, to standard error. Exit status 0 without
// errors, 1 with parse errors (or an abandoned parse), 2 when the file cannot be read.
#include <iostream>

#include "interpreter/lexer/Utf16.h"
#include "interpreter/parser/HeaderNameLinker.h"
#include "interpreter/parser/Parser.h"
#include "platform/core/log/Log.h"
#include "tools/kivo/Commands.h"
#include "tools/kivo/SketchFile.h"

namespace kivo {

namespace {

using namespace CppInterpreter;

int ParseFile(const std::string& path) {
  std::u16string code;
  std::string problem;
  if (!ReadSketch(path, code, problem)) {
    std::cerr << "kivo parse: " << path << ": " << problem << "\n";
    return 2;
  }
  engine::Log::SetConsoleEnabled(false);  // parse errors go to standard error once, below
  Tokenizer tokenizer;
  HeaderNameLinker linker(tokenizer);
  Parser parser(Lexer(std::move(code), tokenizer), &linker);
  std::string failure;
  try {
    std::vector<StatementPtr> statements = parser.ParseProgram();
    // A program prints as its statements joined; written to UTF-8 a piece at a time, the whole
    // text is never held.
    constexpr size_t PIECE = 64 * 1024;
    std::string piece;
    auto write = [](void* context, std::u16string_view units) {
      auto& piece = *static_cast<std::string*>(context);
      AppendUtf8(piece, units);
      if (piece.size() >= PIECE) {
        std::cout.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        piece.clear();
      }
    };
    Printer printer(write, &piece);
    for (const StatementPtr& statement : statements) statement->Print(printer);
    printer.Flush();
    piece += '\n';
    std::cout.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  } catch (const std::exception& e) {
    failure = e.what();
  }
  for (const auto& error : parser.Errors()) std::cerr << error << "\n";
  if (!failure.empty()) std::cerr << failure << "\n";
  return parser.Errors().empty() && failure.empty() ? 0 : 1;
}

}  // namespace

void AddParseCommand(CLI::App& app, CommandResult& result) {
  auto* cmd = app.add_subcommand("parse", "Parse a sketch; print its printed form and its parse errors");
  auto path = std::make_shared<std::string>();
  cmd->add_option("FILE", *path, "Sketch file")->required();
  cmd->callback([&result, path] { result.exitCode = ParseFile(*path); });
}

}  // namespace kivo
