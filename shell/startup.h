#pragma once

namespace tk {
class Program;
}

namespace shell {

// Makes every window of the program known by its name.
void addWindows(tk::Program &program);
// Icon and start-up checks that the whole application shares.
void setUpApplication();

} // namespace shell
