// kivo: the device shell. Runs the app headless and the developer tools behind it.
#include <iostream>

#include "tools/kivo/Commands.h"

int main(int argc, char** argv) {
  CLI::App app{"kivo: a learning app for microcontroller boards, run headless"};
  app.name("kivo");
  app.require_subcommand(1);
  kivo::CommandResult result;
  kivo::AddVersionCommand(app, result);
  kivo::AddParseCommand(app, result);
  kivo::AddAppCommand(app, result);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    std::cout << app.help("", CLI::AppFormatMode::All);
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "kivo: " << e.what() << "\n\n" << app.help();
    return 2;
  }
  return result.exitCode;
}
