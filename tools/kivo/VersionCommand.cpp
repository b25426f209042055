/*
 * Prints KIVO_VERSION when the version subcommand is parsed; result is held by reference until
 * then.
 */
#include <iostream>

#include "tools/kivo/Commands.h"

namespace kivo {

void AddVersionCommand(CLI::App& app, CommandResult& result) {
  auto* cmd = app.add_subcommand("version", "Print the kivo version");
  cmd->callback([&result] {
    std::cout << "kivo " << KIVO_VERSION << "\n";
    result.exitCode = 0;
  });
}

}  // namespace kivo
