/*
 * Builds and throws the library's CommunicationException, either with the caller's message alone
 * or with the system's text for the current errno appended to it.
 */
#include "link/communication/failure.h"

#include <cerrno>
#include <cstring>

CommunicationException::CommunicationException(CommunicationError code, const std::string &message)
    : std::runtime_error(message), code_(code) {}

namespace communication {

void Fail(CommunicationError code, const std::string &message) {
    throw CommunicationException(code, message);
}

void FailWithErrno(CommunicationError code, const std::string &message) {
    // errno is copied before the message is built, because the string concatenation may allocate
    // and change it.
    const int error = errno;
    Fail(code, message + ": " + std::strerror(error));
}

}  // namespace communication
