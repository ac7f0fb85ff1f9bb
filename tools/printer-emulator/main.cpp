// printer-emulator: emulated label printers on loopback TCP ports or pseudo-terminals.
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>

#include "generated/project_version.h"
#include "tools/printer-emulator/command_line.h"
#include "tools/printer-emulator/control_lines.h"
#include "tools/printer-emulator/printer_emulator.h"

namespace {

// Lines on standard output and error come from the serving thread and the main thread.
std::mutex outputMutex;

void say(std::FILE *stream, const std::string &line) {
    std::lock_guard lock(outputMutex);
    std::fputs(line.c_str(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

// A fleet holds a listening socket and a connection per printer: the soft limit of open
// files is raised to the hard one, and a fleet beyond even that is refused at once.
void raiseOpenFileLimit(size_t printers) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    ::getrlimit(RLIMIT_NOFILE, &limit);
    const rlim_t needed = rlim_t(printers) * 3 + 32;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < needed)
        throw emulator::EmulatorError(std::to_string(printers) + " printers need about " + std::to_string(needed) +
                                      " open files; the limit is " + std::to_string(limit.rlim_cur));
}

// Reads standard input line by line until a stop signal arrives.
void serveUntilStopped(emulator::Fleet &fleet, bool indexed, int signals) {
    bool inputOpen = true;
    std::string pending;
    while (true) {
        pollfd fds[2] = {{signals, POLLIN, 0}, {inputOpen ? STDIN_FILENO : -1, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
        if (fds[0].revents & POLLIN) return;
        if (!(fds[1].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            // Without input (closed, or /dev/null in the background) the printers serve on.
            if (n == 0 || errno != EINTR) inputOpen = false;
            continue;
        }
        pending.append(buffer, size_t(n));
        for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            try {
                const emulator::ControlLine control = emulator::parseControlLine(line, fleet.size(), indexed);
                if (control.kind != emulator::ControlLine::Kind::None)
                    say(stdout, emulator::applyControlLine(control, fleet, indexed));
            } catch (const emulator::EmulatorError &error) {
                say(stderr, "printer-emulator: \"" + line + "\": " + error.what());
            }
        }
    }
}

}  // namespace

int main(int argc, char **argv) {
    emulator::CommandLine line;
    try {
        line = emulator::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const emulator::UsageError &error) {
        std::cerr << "printer-emulator: " << error.what() << "\n(try printer-emulator --help)\n";
        return 2;
    }
    if (line.help) {
        std::cout << emulator::usageText();
        return 0;
    }
    if (line.version) {
        std::cout << "printer-emulator " << kdx::kProjectVersion << '\n';
        return 0;
    }

    // The signals that end the program are read from a descriptor; the serving thread
    // inherits the mask and never sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);
    const int signals = ::signalfd(-1, &stopSignals, SFD_CLOEXEC);
    if (signals < 0) {
        std::cerr << "printer-emulator: signalfd: " << std::strerror(errno) << "\n";
        return 1;
    }

    const bool indexed = line.fleet;
    line.options.keepRecords = false;
    line.options.report = [indexed](const emulator::Report &report) {
        const std::string printer = indexed ? "printer " + std::to_string(report.printer) + ": " : "";
        if (report.kind == emulator::Report::Kind::Rejection)
            say(stderr, "printer-emulator: " + printer + (report.object.empty() ? "" : report.object + ": ") + report.text);
        else
            say(stdout, "label " + (indexed ? std::to_string(report.printer) + " " : "") + report.text);
    };
    try {
        raiseOpenFileLimit(line.count);
        emulator::Fleet fleet(line.options, line.count);
        for (size_t i = 0; i < fleet.size(); ++i) say(stdout, "listening " + fleet[i].address());
        serveUntilStopped(fleet, indexed, signals);
        fleet.stop();
    } catch (const emulator::EmulatorError &error) {
        std::cerr << "printer-emulator: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
