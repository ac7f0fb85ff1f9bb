// What a printer's status reply says, in the monitor's three languages: the query to send in
// each command language, and the decoding of its reply into a state text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui_language.h"

namespace printer {

// The columns of the state texts.

struct PrinterState {
    std::string text;      // UTF-8; several conditions are joined with " / "
    bool noError = false;  // the printer is ready (the "No Error" text)
};

// The status query of a language, for a printer on a local port or on the network; empty for a
// language that is none.
std::string_view StatusQuery(std::string_view language, bool network);

// The state a reply gives in the language's profile, or nothing when the reply is too short to
// change the shown state, or the language is none.
std::optional<PrinterState> DecodeStatus(std::string_view language, std::string_view reply, platform::UiLanguage column);

// The decoders of the five languages, as the profile names them. The text languages read the
// reply up to its first zero byte and need 8 (KDXA), 82 (KDXZ) or 4 (KDXE) characters; KDXT
// reads its first byte and KDXC the bits of its first two. A KDXE reply without a known code
// gives an empty text that is not "no error".
using StatusDecoder = std::optional<PrinterState> (*)(std::string_view reply, platform::UiLanguage column);
std::optional<PrinterState> DecodeKdxaStatus(std::string_view reply, platform::UiLanguage column);
std::optional<PrinterState> DecodeKdxzStatus(std::string_view reply, platform::UiLanguage column);
std::optional<PrinterState> DecodeKdxeStatus(std::string_view reply, platform::UiLanguage column);
std::optional<PrinterState> DecodeKdxtStatus(std::string_view reply, platform::UiLanguage column);
std::optional<PrinterState> DecodeKdxcStatus(std::string_view reply, platform::UiLanguage column);

}  // namespace printer
