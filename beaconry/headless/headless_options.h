// The command line of the headless mode:
//   beaconry --headless [--once] [--json] [--language en|zh_CN|zh_TW] [--watch PARAMETERS]...
//            [--watch-file FILE] [--metrics HOST:PORT] [--no-cups]
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "beaconry/core/http_request.h"
#include "beaconry/core/printer_parameters.h"
#include "platform/result.h"
#include "platform/ui_language.h"

namespace beaconry {

struct HeadlessOptions {
    bool once = false;
    bool json = false;
    std::optional<platform::UiLanguage> language;  // nothing: the stored language, never written
    std::vector<PortChoice> watches;               // in the order given
    std::vector<std::string> watchOrigins;         // where each was given, for messages
    std::optional<ListenAddress> metrics;
    bool cups = true;
};

// Reads the arguments after the program name (with "--headless" among them). Fails with a
// message for the user on any mistake: an unknown option, a bad language, a parameter list
// that names no port or names an installed printer (DRIVER), a watch file that cannot be read,
// a bad HOST:PORT.
platform::Result<HeadlessOptions> ParseHeadlessOptions(const std::vector<std::string> &arguments);

}  // namespace beaconry
