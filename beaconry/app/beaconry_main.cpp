// beaconry: the printer-state monitor. With --headless it watches the printers without a
// display (see beaconry/headless/); the window (beaconry/ui/) is started otherwise.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "beaconry/headless/headless_run.h"
#include "beaconry/ui/window_run.h"
#include "generated/project_version.h"
#include "platform/open_file_limit.h"
#include "qtcommon/display_check.h"

namespace {

// The text printed by --help, written verbatim to standard output; its options, kinds and exit
// codes are what users are told.
const char kUsage[] = R"(Usage: beaconry [PARAMETERS]
       beaconry --headless [--once] [--json] [--language en|zh_CN|zh_TW]
                [--watch PARAMETERS]... [--watch-file FILE] [--metrics HOST:PORT] [--no-cups]

Beaconry watches the states of label printers: the installed printers of the MXR- drivers
(print queues whose make-and-model contains "MXR-" and not "ZANO"), and the ports and network
printers it is given. Each printer is asked for its state about twice a second.

Without --headless the window opens: the list of printers and their states, an icon in the
notification area, and menus to add, change and delete printers, pause and resume, and choose
the interface language. PARAMETERS adds one printer at start.

PARAMETERS names a printer as the command language, the port keyword and the port's values:
  KDXZ,NET,10.0.0.5,9100             network printer (address, TCP port)
  KDXT,COM,/dev/ttyUSB0,9600,8,0,0,3 serial port (port, speed, data bits, stop code,
                                     parity code, flow code)
  KDXA,LPT,1   KDXC,USBClass,NAME   KDXE,USBAPI,0
Installed printers (DRIVER) are found in the print spooler and are not named.

Headless mode (no display needed):
  --headless         watch without a window; state changes are printed as lines
                     (time, printer, language, kind, state)
  --once             print one snapshot after the first full round and exit
  --json             one JSON object a line (--once: one JSON array)
  --language L       state texts in en, zh_CN or zh_TW (Config.ini is never written)
  --watch P          also watch the printer of parameter list P (repeatable)
  --watch-file FILE  also watch the printers of FILE, one parameter list a line
  --metrics H:P      serve the states for Prometheus at http://H:P/metrics
  --no-cups          do not watch the print spooler's printers
Kinds: ok, error, offline, paused, shared, pending. One Beaconry runs per user.
Exit codes: 0 done, 1 nothing could be watched, 2 bad usage.

Options:
  --help     show this text
  --version  show the version
)";

// True when any argument equals `option` exactly: there is no prefix or "--opt=value" matching,
// and position does not matter, so "--help" given as another option's value still counts.
bool asks(const std::vector<std::string> &arguments, std::string_view option) {
    for (const std::string &argument : arguments)
        if (argument == option) return true;
    return false;
}

}  // namespace

int main(int argc, char *argv[]) {
    // The arguments without the program name; they are searched whole, not parsed in order.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Help wins over every other option: "--headless --help" prints the usage and exits 0 without
    // touching printers or the display.
    if (asks(arguments, "--help") || asks(arguments, "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (asks(arguments, "--version")) {
        std::printf("beaconry %s\n", kdx::kProjectVersion);
        return 0;
    }
    // The limit is raised before either mode is chosen, so both the headless and the window run
    // start with it.
    platform::RaiseOpenFileLimit();
    // Headless mode is chosen before the display check, which is what lets it run without a
    // display; it gets the whole argument list to read its own options.
    if (asks(arguments, "--headless")) return beaconry::RunHeadless(arguments);
    // A non-empty text from DisplayProblem means no window can open; the message points to
    // --headless and the process exits 1 instead of starting the window.
    if (const std::string problem = qtcommon::DisplayProblem(); !problem.empty()) {
        std::fprintf(stderr, "beaconry: %s; beaconry --headless watches the printers without one\n", problem.c_str());
        return 1;
    }
    // The window gets the untouched argc and argv rather than the copied vector.
    return beaconry::RunWindow(argc, argv);
}
