// Programs of the build run as children with their standard streams on pipes: the emulator
// program served while a test talks to it, and glyphmill-cli run to its end.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/emulator/emulator_client.h"

namespace emulator_test {

class ChildProgram {
public:
    // Starts `path` with `args`; `environment` entries ("NAME=value") are added to the test's.
    ChildProgram(const std::string &path, const std::vector<std::string> &args,
                 const std::vector<std::string> &environment = {});
    ~ChildProgram();  // kills the program when it still runs
    ChildProgram(const ChildProgram &) = delete;
    ChildProgram &operator=(const ChildProgram &) = delete;

    // The next line of standard output (or error), or empty when none comes in time.
    std::string nextLine(std::chrono::milliseconds wait = 10s) { return lineOf(out_.get(), wait); }
    std::string firstLine(std::chrono::milliseconds wait = 10s) { return nextLine(wait); }
    std::string nextError(std::chrono::milliseconds wait = 10s) { return lineOf(err_.get(), wait); }

    // Writes to the program's standard input; false when it cannot.
    bool tell(const std::string &text);
    void closeInput() { in_.reset(); }

    // Waits for the end; the exit status, or -1 when it did not end normally in time.
    int wait(std::chrono::milliseconds limit = 10s);
    int stop(int signal);

    // What standard output or error holds until a pause.
    std::string output() { return readReply(out_.get(), 2s, 50ms); }
    std::string errors() { return readReply(err_.get(), 2s, 50ms); }

    // Reads both outputs to their end and waits for the program.
    struct Finished {
        int status = -1;
        std::string out, err;
    };
    Finished finish(std::chrono::milliseconds limit = 60s);

private:
    static std::string lineOf(int fd, std::chrono::milliseconds wait);

    pid_t pid_ = -1;
    Fd in_, out_, err_;
};

// The PARAMETERS of glyphmill-cli that reach an emulated printer over TCP.
std::string CliParameters(const emulator::Printer &printer);

// glyphmill-cli of the build, run to its end.
ChildProgram::Finished runCli(const std::vector<std::string> &args, const std::vector<std::string> &environment = {});

}  // namespace emulator_test
