// The state texts that do not come from a printer's reply, one per interface language.
#pragma once

#include <string_view>

#include "beaconry/core/row.h"
#include "platform/ui_language.h"

namespace beaconry {

// The text a row shows for a state that no reply decoded: offline, paused, shared port, or
// pending (" "). Ok and Error texts come from the reply; for them this gives " ".
std::string_view FixedStateText(StateKind kind, platform::UiLanguage language);

}  // namespace beaconry
