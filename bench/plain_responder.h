// The anchor of the fleet benchmark: the least a process can do to answer status queries on
// many loopback ports from one epoll thread: accept, read, write a fixed reply, close at the
// client's end. It runs in a child process; its ports are written to `portsFd`, one a line.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

[[noreturn]] void ServePlainReplies(size_t ports, const std::string &reply, int portsFd);

}  // namespace bench
