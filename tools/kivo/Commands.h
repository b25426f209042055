// The kivo program's subcommands. Each file adds one subcommand to the app; its callback sets the
// exit status through the shared result.
#pragma once

#include <CLI/CLI.hpp>

namespace kivo {

struct CommandResult {
  int exitCode = 0;
};

void AddVersionCommand(CLI::App& app, CommandResult& result);
void AddParseCommand(CLI::App& app, CommandResult& result);
void AddAppCommand(CLI::App& app, CommandResult& result);
void AddRunCommand(CLI::App& app, CommandResult& result);

}  // namespace kivo
