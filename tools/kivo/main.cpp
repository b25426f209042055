// kivo: the device shell. Runs the app headless and the developer tools behind it.
#include <iostream>
#include <string>

#include "tools/kivo/Commands.h"

int main(int argc, char** argv) {
  CLI::App app{"kivo: a learning app for microcontroller boards, run headless"};
  app.name("kivo");
  app.require_subcommand(1);
  kivo::CommandResult result;
  kivo::AddVersionCommand(app, result);
  kivo::AddParseCommand(app, result);
  kivo::AddAppCommand(app, result);
  kivo::AddRunCommand(app, result);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    std::cout << app.help("", CLI::AppFormatMode::All);
    return 0;
  } catch (const CLI::ParseError& e) {
    // A word that names no subcommand reads as a missing one; say which word it was.
    const bool unknownWord =
        argc > 1 && argv[1][0] != '-' &&
        app.get_subcommands([&](CLI::App* sub) { return sub->get_name() == argv[1]; }).empty();
    std::cerr << "kivo: " << (unknownWord ? "unknown command \"" + std::string(argv[1]) + "\"" : std::string(e.what()))
              << "\n\n"
              << app.help();
    return 2;
  }
  return result.exitCode;
}
