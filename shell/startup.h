// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

#include <deque>
#include <optional>
#include <vector>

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
// The command line as Qt is to read it. Qt takes the value of its own options
// only as the next argument: one given after "=" (--platform=offscreen,
// -platform=offscreen), which the program's own check lets through, is split
// in two. Keep it for as long as the application lives.
class QtArguments
{
public:
    QtArguments(int argc, char *argv[]);

    int &count() { return m_count; }
    char **values() { return m_values.data(); }

private:
    std::deque<QByteArray> m_split; // where each piece stays put
    std::vector<char *> m_values;
    int m_count = 0;
};

// Identity, icon and start-up checks that the whole application shares.
void setUpApplication();
// What the run takes from the desktop it starts on, before any window loads.
void setUpProgram(tk::Program &program);

} // namespace shell
