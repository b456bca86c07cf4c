//! The console's view of the stand-in LiveSplit Server embedded in the host.
#pragma once

namespace livesplit {
class LiveSplitServer;
}

namespace emu {

class Console;
class Host;

// livesplit_segments N, livesplit_open FILE, livesplit_status, expect livesplit LINES, expect
// timer PHASE INDEX.
// The server must outlive the console's use of these commands.
void addLiveSplitCommands(Console& console, Host& host, livesplit::LiveSplitServer& server);

}  // namespace emu
