//! The console's view of the stand-in LiveSplit Server embedded in the host.
#pragma once

namespace livesplit {
class LiveSplitServer;
}

namespace emu {

class Console;
class Host;

// livesplit_segments N, livesplit_open FILE, livesplit_status, livesplit_drop_clients,
// livesplit_hotkey KEY, livesplit_replies on|off, expect livesplit LINES, expect gametime
// SECONDS, expect timer PHASE INDEX.
// The server must outlive the console's use of these commands.
void addLiveSplitCommands(Console& console, Host& host, livesplit::LiveSplitServer& server);

}  // namespace emu
