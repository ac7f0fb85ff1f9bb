/*
 * Turns a row's state and kind into the lower-case names that the headless output and the metrics
 * write. It also maps a state to one of the list's three icons and an icon back to a name.
 */
#include "beaconry/core/row.h"

namespace beaconry {

std::string_view StateKindName(StateKind kind) {
    switch (kind) {
    case StateKind::Pending: return "pending";
    case StateKind::Ok: return "ok";
    case StateKind::Error: return "error";
    case StateKind::Offline: return "offline";
    case StateKind::Paused: return "paused";
    case StateKind::Shared: return "shared";
    }
    // Reached only for a value outside the enum's members; such a value reads as pending.
    return "pending";
}

std::string_view RowKindName(RowKind kind) {
    switch (kind) {
    case RowKind::Installed: return "installed";
    case RowKind::Local: return "local";
    case RowKind::Network: return "network";
    }
    // An out-of-range kind reads as network.
    return "network";
}

int IconOf(StateKind kind) {
    switch (kind) {
    case StateKind::Ok: return 2;
    case StateKind::Error: return 0;
    // Pending, Offline, Paused and Shared all get the grey icon 1.
    default: return 1;
    }
}

std::string_view IconName(int icon) {
    switch (icon) {
    case 0: return "error";
    case 2: return "ok";
    // Every icon other than 0 or 2, 1 included, names offline, so
    // IconName(IconOf(StateKind::Paused)) gives "offline".
    default: return "offline";
    }
}

}  // namespace beaconry
