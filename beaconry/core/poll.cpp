/*
 * Picks the query a poll writes by row kind; a target without a language gets an empty query.
 */
#include "beaconry/core/poll.h"

namespace beaconry {

std::string_view StatusQueryFor(const PollTarget &target) {
    if (!target.language) return {};
    return target.kind == RowKind::Network ? target.language->status.network : target.language->status.local;
}

}  // namespace beaconry
