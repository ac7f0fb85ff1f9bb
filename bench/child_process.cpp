/*
 * Starts a program with posix_spawnp and captures its standard output through a close-on-exec
 * pipe. It then waits for the program and reports its exit code, peak resident size and processor
 * time from wait4's rusage. The Pipe owns both ends and closes whatever is still open when it goes
 * out of scope, exceptions included.
 */
#include "bench/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>

extern char **environ;

namespace bench {
namespace {

[[noreturn]] void Fail(int error, const std::string &what) {
    throw std::system_error(error, std::generic_category(), what);
}

class Pipe {
public:
    Pipe() {
        // O_CLOEXEC keeps both ends out of the child; the dup2 in the spawn actions hands the
        // child a plain copy as its standard output.
        if (pipe2(ends_, O_CLOEXEC) != 0) Fail(errno, "cannot make a pipe for the benchmark case");
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    Pipe(const Pipe &) = delete;
    Pipe &operator=(const Pipe &) = delete;

    int read() const { return ends_[0]; }
    int write() const { return ends_[1]; }
    void closeRead() { CloseEnd(ends_[0]); }
    void closeWrite() { CloseEnd(ends_[1]); }

private:
    // Setting the end to -1 after closing makes any later close, such as the destructor's, a
    // no-op.
    static void CloseEnd(int &end) {
        if (end >= 0) close(end);
        end = -1;
    }
    int ends_[2] = {-1, -1};
};

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) text.append(buffer, static_cast<std::size_t>(got));
        else if (got == 0 || errno != EINTR) break;
    }
    return text;
}

}  // namespace

ChildResult RunProgram(const std::string &program, const std::vector<std::string> &arguments) {
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (std::string &word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    Pipe output;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output.write(), STDOUT_FILENO);
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) Fail(error, "cannot start " + program);
    // The parent's write end must be closed before reading, or ReadAll would never see end of
    // file.
    output.closeWrite();

    ChildResult result;
    // Reading to the end before waiting means a child that fills the pipe is not left blocked
    // while the parent waits.
    result.output = ReadAll(output.read());
    int status = 0;
    rusage usage{};
    // wait4 reaps the child and fills usage with that child's own resource figures; it is retried
    // when a signal interrupts it.
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) Fail(errno, "cannot wait for " + program);
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // On Linux ru_maxrss is given in kilobytes.
    result.peakRssKiB = usage.ru_maxrss;
    result.wallSeconds = wall.count();
    auto seconds = [](const timeval &time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    result.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return result;
}

ChildResult RunSelf(const std::vector<std::string> &arguments) { return RunProgram("/proc/self/exe", arguments); }

}  // namespace bench
