// What a status monitor sends and reads, as the tests compare it: the query of a printer on a
// local port and the English text of its reply.
#pragma once

#include <optional>
#include <string>

#include "printer/status_decoding.h"

namespace emulator_test {

inline std::string statusQuery(const std::string &language) {
    return std::string(printer::StatusQuery(language, false));
}

inline std::optional<std::string> decodeStatus(const std::string &language, const std::string &reply) {
    const auto state = printer::DecodeStatus(language, reply, platform::UiLanguage::English);
    return state ? std::optional<std::string>(state->text) : std::nullopt;
}

}  // namespace emulator_test
