// Throwing the library's exception with the reason the system gave.
#pragma once

#include "link/communication/communication_exception.h"

#include <string>

namespace communication {

[[noreturn]] void Fail(CommunicationError code, const std::string &message);

// message + ": " + the text of errno.
[[noreturn]] void FailWithErrno(CommunicationError code, const std::string &message);

}  // namespace communication
