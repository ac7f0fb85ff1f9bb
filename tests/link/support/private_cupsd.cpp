/*
 * Starts a private CUPS daemon for a test by running the fixture program named by KDX_CUPS_FIXTURE
 * with the subcommands start, stop and add-queue, each given the same fresh temporary folder. The
 * constructor makes the folder, starts the daemon there and points CUPS_SERVER at its socket. The
 * destructor stops the daemon, ignoring any failure, and clears the variable. Every argument
 * passes through the shell single-quoted.
 */
#include "tests/link/support/private_cupsd.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace test_support {
namespace {

std::string quoted(const std::string &text) {
    std::string result = "'";
    // A quote inside the text closes the quoting, adds an escaped quote and reopens it, so it's
    // becomes 'it'\''s'.
    for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

}  // namespace

bool PrivateCupsd::installed() {
    return ::access("/usr/sbin/cupsd", X_OK) == 0 && ::access("/usr/sbin/lpadmin", X_OK) == 0 &&
           ::access("/usr/bin/lpstat", X_OK) == 0 && ::access("/usr/lib/cups/backend/socket", X_OK) == 0;
}

PrivateCupsd::PrivateCupsd() {
    std::string pattern = "/tmp/kdxcups-XXXXXX";
    // mkdtemp fills in the XXXXXX in place, which is why it gets the string's own buffer.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    run("start " + quoted(folder_));
    ::setenv("CUPS_SERVER", (folder_ + "/run/cups.sock").c_str(), 1);
}

PrivateCupsd::~PrivateCupsd() {
    try {
        run("stop " + quoted(folder_));
    } catch (...) {
    }
    ::unsetenv("CUPS_SERVER");
}

void PrivateCupsd::addQueue(const std::string &name, const std::string &uri) {
    run("add-queue " + quoted(folder_) + " " + quoted(name) + " " + quoted(uri));
}

void PrivateCupsd::run(const std::string &arguments) const {
    const std::string command = std::string(KDX_CUPS_FIXTURE) + " " + arguments;
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

}  // namespace test_support
