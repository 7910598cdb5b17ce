/*
 * Registers "help [COMMAND]". When parsed, it sets the chosen action to print vyn's own help or
 * the named subcommand's help, without an OpenGL context.
 */
#include "tools/vyn/HelpCommand.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <string>

void RegisterHelpCommand(CLI::App& vyn, CommandAction& chosen) {
    // The shared string outlives this function, so the option's target stays valid for the
    // callback and the later run.
    auto command = std::make_shared<std::string>();
    CLI::App* help = vyn.add_subcommand("help", "Show vyn's usage, or a command's: the same as --help");
    help->add_option("COMMAND", *command, "a command of vyn");
    help->callback([&vyn, command, &chosen] {
        chosen.needsContext = false;
        chosen.run = [&vyn, command] {
            const std::string name = vyn.get_name();
            if (command->empty()) {
                // vyn.help() would show this command's own help, as the one chosen.
                std::cout << vyn.get_formatter()->make_help(&vyn, name, CLI::AppFormatMode::Normal);
                return static_cast<int>(ExitOk);
            }
            for (const CLI::App* sub : vyn.get_subcommands({}))
                if (sub->get_name() == *command) {
                    std::cout << sub->help(name);
                    return static_cast<int>(ExitOk);
                }
            // An unknown name prints a hint to standard error and returns the usage exit status.
            std::cerr << name << " help: unknown command '" << *command << "'\nTry '" << name << " --help'.\n";
            return static_cast<int>(ExitUsage);
        };
    });
}
