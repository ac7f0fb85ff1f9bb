/*
 * Starts a program with posix_spawn, with its standard input, output and error on three pipes, and
 * keeps the pid together with the parent's end of each pipe. Tests then write to its input, read
 * single lines or everything until both outputs close, and wait for the exit, always against a
 * deadline polled in short steps rather than a blocking call. Once wait reaps the program, pid_
 * becomes -1, so the destructor kills and reaps only a program still running. runCli puts these
 * together by spawning glyphmill-cli from the test application directory and finishing it.
 */
#include "tests/emulator/child_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

// The test process's own environment, appended after the extra entries.
extern char **environ;

namespace emulator_test {

ChildProgram::ChildProgram(const std::string &path, const std::vector<std::string> &args,
                           const std::vector<std::string> &environment) {
    // Close-on-exec keeps every pipe end out of the child except the three copies dup2 places on
    // descriptors 0, 1 and 2, which do not carry the flag.
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads from the read end of `in` and writes to the write ends of `out` and `err`.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<std::string> all = {path};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char *> argv;
    // argv points into the strings of `all`, so `all` must outlive the posix_spawn call.
    for (std::string &arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // The extra entries come first in envp, ahead of the inherited ones.
    std::vector<std::string> variables = environment;
    for (char **entry = environ; *entry; ++entry) variables.emplace_back(*entry);
    std::vector<char *> envp;
    for (std::string &variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    // posix_spawn reports failure through its return value, not errno.
    const int error = posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    // The parent keeps only its own ends; the child's ends were closed just above, so reads see
    // end of file once the child exits. The ends are stored before the throw, so they are closed
    // even when the start fails.
    in_ = Fd(in[1]);
    out_ = Fd(out[0]);
    err_ = Fd(err[0]);
    if (error != 0) throw std::runtime_error("cannot start " + path);
}

ChildProgram::~ChildProgram() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

bool ChildProgram::tell(const std::string &text) {
    // Only a single complete write counts; a short write returns false.
    return ::write(in_.get(), text.data(), text.size()) == ssize_t(text.size());
}

// Polls with WNOHANG every 10 ms; a timeout or an end by signal gives -1, and after a timeout pid_
// stays set, so the destructor still kills the program.
int ChildProgram::wait(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        ::usleep(10'000);
    }
    return -1;
}

// Waits up to the default 10 s; a program ended by the signal itself gives -1, because only normal
// exits yield a status.
int ChildProgram::stop(int signal) {
    ::kill(pid_, signal);
    return wait();
}

// Closes input first so a program reading standard input reaches its end, then drains both pipes
// in 100 ms polls; a stream whose read returns 0 or fails is closed, and poll ignores its entry of
// -1.
ChildProgram::Finished ChildProgram::finish(std::chrono::milliseconds limit) {
    closeInput();
    Finished finished;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool outOpen = true, errOpen = true;
    char buffer[4096];
    while ((outOpen || errOpen) && std::chrono::steady_clock::now() < deadline) {
        pollfd fds[2] = {{outOpen ? out_.get() : -1, POLLIN, 0}, {errOpen ? err_.get() : -1, POLLIN, 0}};
        if (::poll(fds, 2, 100) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) (i == 0 ? outOpen : errOpen) = false;
            else (i == 0 ? finished.out : finished.err).append(buffer, size_t(n));
        }
    }
    // Waits for whatever is left of the deadline, but always at least 100 ms, so a program whose
    // output filled the whole limit still gets a short wait.
    finished.status = wait(std::chrono::duration_cast<std::chrono::milliseconds>(
        std::max(deadline - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration(std::chrono::milliseconds(100)))));
    return finished;
}

// Reads one byte at a time so nothing after the newline is consumed; it stays for the next call,
// and on a timeout or end of file the partial line is returned.
std::string ChildProgram::lineOf(int fd, std::chrono::milliseconds wait) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    char c = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, 100) <= 0) continue;
        if (::read(fd, &c, 1) != 1) break;
        if (c == '\n') return line;
        line.push_back(c);
    }
    return line;
}

std::string CliParameters(const emulator::Printer &printer) {
    return printer.language() + ",NET,127.0.0.1," + std::to_string(printer.port());
}

// KDX_TEST_APP_DIR, a macro defined outside this file, holds the directory that contains
// glyphmill-cli.
ChildProgram::Finished runCli(const std::vector<std::string> &args, const std::vector<std::string> &environment) {
    ChildProgram cli(std::string(KDX_TEST_APP_DIR) + "/glyphmill-cli", args, environment);
    return cli.finish();
}

}  // namespace emulator_test
