//! The host's own console commands, grouped by area.
#pragma once

namespace emu {

class Console;
class Host;

// plugin, togglemenu, kpm_install, exec, help
void addHostCommands(Console& console, Host& host);
// sim_*: the simulated game
void addSimCommands(Console& console, Host& host);
// expect: checks for scripts
void addExpectCommands(Console& console, Host& host);

}  // namespace emu
