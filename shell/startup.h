// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

namespace tk {
class Program;
}

namespace shell {

// Name, organisation and version of the application, from the build.
void setIdentity();
// Answers --help and --version on the terminal, and refuses an option or an
// argument it does not know (Qt's own pass), before any window system is
// reached: the exit code, or nothing when the program is to start.
std::optional<int> answerCommandLine(int &argc, char *argv[]);
// Identity, icon and start-up checks that the whole application shares.
void setUpApplication();
// What the run takes from the desktop it starts on, before any window loads.
void setUpProgram(tk::Program &program);

} // namespace shell
