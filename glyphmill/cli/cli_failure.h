// How a glyphmill-cli command ends when it cannot do its work: the exit code and the message.
#pragma once

#include <string>

namespace glyphmill::cli {

enum ExitCode { kDone = 0, kPrinterFailure = 1, kBadUsage = 2 };

struct Failure {
    ExitCode code;
    std::string message;
};

// "text: cause", or the text alone when there is no cause.
inline std::string WithCause(const std::string &text, const std::string &cause) {
    return cause.empty() ? text : text + ": " + cause;
}

}  // namespace glyphmill::cli
