#pragma once

namespace shell {

// Icon and start-up checks that the whole application shares.
void setUpApplication();

} // namespace shell
