// printer-fleet-bench: the processor time and memory of a fleet of emulated KDXZ printers
// answering a monitor's status queries (each printer asked twice a second), beside the
// anchor: a process that does nothing but accept, read, write a fixed reply of the same
// length and close, on as many ports from one epoll thread. Both serve in a child process;
// this process asks.
#include <CLI/CLI.hpp>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "bench/plain_responder.h"
#include "bench/status_poller.h"

// The environment passed unchanged to the spawned emulator.
extern char **environ;

namespace {

using namespace std::chrono_literals;

// The ready reply of a KDXZ printer to "~HS": three framed lines, 82 bytes.
const std::string kQuery = "~HS";
// The length every answer must have for the poller. The plain server replies with this many '0'
// bytes.
const size_t kReplyBytes = 82;

// A running server process, its listening ports in the order it reported them, and the time from
// its start until every port was known.
struct Server {
    pid_t pid = -1;
    std::vector<uint16_t> ports;
    double startSeconds = 0;
};

// One row of the table, measured from outside through the server's /proc entries and the poller's
// figures.
struct ServerFigures {
    std::string name;
    double startSeconds = 0;
    double idleCpuSeconds = 0;  // over the idle second before the load
    double cpuSeconds = 0;      // over the load
    long rssKiB = 0, peakKiB = 0;
    bench::PollFigures polls;
};

// Returns the process's user plus system processor time so far, converted from clock ticks with
// sysconf(_SC_CLK_TCK).
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // Parsing starts after the last ')', because the command name in field 2 may hold spaces or
    // parentheses; the first field read is then number 3.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long user = 0, system = 0;
    // Fields 14 and 15 are utime and stime, in clock ticks.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::stoul(field);
        if (i == 15) system = std::stoul(field);
    }
    return double(user + system) / double(::sysconf(_SC_CLK_TCK));
}

// Returns the number after "key:" in /proc/<pid>/status, which is in kB, or 0 when no line has the
// key; stol skips the spaces and stops at " kB".
long StatusKiB(pid_t pid, const std::string &key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(key + ":")) return std::stol(line.substr(key.size() + 1));
    return 0;
}

// Collects count ports from the server's standard output, joining partial lines across reads in
// pending.
std::vector<uint16_t> ReadPorts(int fd, size_t count, bool listeningLines) {
    std::vector<uint16_t> ports;
    std::string pending;
    char buffer[4096];
    while (ports.size() < count) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // End of file or a read error before all the ports arrive means the server has gone.
        if (n <= 0) throw std::runtime_error("the server ended before it listened");
        pending.append(buffer, size_t(n));
        for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (listeningLines && !line.starts_with("listening ")) continue;
            ports.push_back(uint16_t(std::stoi(line.substr(line.rfind(':') == std::string::npos ? 0 : line.rfind(':') + 1))));
        }
    }
    return ports;
}

// Forks a child that serves the given number of ports with the fixed reply and reports its ports
// on the pipe. startSeconds runs from before the fork until every port has been read.
Server StartPlain(size_t printers) {
    int pipe[2];
    if (::pipe(pipe) != 0) throw std::runtime_error("pipe");
    const auto start = std::chrono::steady_clock::now();
    Server server;
    server.pid = ::fork();
    if (server.pid == 0) {
        ::close(pipe[0]);
        std::string reply(kReplyBytes, '0');
        bench::ServePlainReplies(printers, reply, pipe[1]);
    }
    ::close(pipe[1]);
    // The write end was closed just before, so ReadPorts sees end of file if the child exits
    // early.
    server.ports = ReadPorts(pipe[0], printers, false);
    ::close(pipe[0]);
    server.startSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return server;
}

// Spawns the emulator for KDXZ on loopback, with standard input from /dev/null and standard output
// into the pipe, and times it until every port is known.
Server StartEmulator(const std::string &program, size_t printers) {
    int pipe[2];
    if (::pipe(pipe) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
    // The child closes its copy of the read end, so only this process reads the pipe.
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    // Port 0 lets the system choose a free port; ReadPorts then takes the ports from the
    // emulator's "listening" lines.
    std::vector<std::string> args = {program, "--language", "KDXZ", "--tcp", "127.0.0.1:0", "--count", std::to_string(printers)};
    std::vector<char *> argv;
    for (std::string &arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    Server server;
    if (posix_spawn(&server.pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + program);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    // Only lines beginning with "listening " carry ports; any other output is skipped.
    server.ports = ReadPorts(pipe[0], printers, true);
    ::close(pipe[0]);
    server.startSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return server;
}

// Measures one server: its processor time over one idle second, then its processor time and memory
// over the load. It then ends the server with SIGTERM and reaps it, so the next server runs alone.
ServerFigures Measure(const std::string &name, const Server &server, double rate, std::chrono::seconds duration) {
    ServerFigures figures;
    figures.name = name;
    figures.startSeconds = server.startSeconds;
    const double idleStart = CpuSeconds(server.pid);
    // The idle second shows what the server costs with its ports open and no queries coming in.
    std::this_thread::sleep_for(1s);
    figures.idleCpuSeconds = CpuSeconds(server.pid) - idleStart;
    const double before = CpuSeconds(server.pid);
    // The poller runs in this process and the server in its own, so the /proc figures count only
    // the server's work.
    figures.polls = bench::PollStatus(server.ports, kQuery, kReplyBytes, rate, duration);
    figures.cpuSeconds = CpuSeconds(server.pid) - before;
    // VmRSS is the resident memory just after the load, and VmHWM is the process's peak resident
    // size; both are read before the kill.
    figures.rssKiB = StatusKiB(server.pid, "VmRSS");
    figures.peakKiB = StatusKiB(server.pid, "VmHWM");
    ::kill(server.pid, SIGTERM);
    ::waitpid(server.pid, nullptr, 0);
    return figures;
}

// Prints a Markdown row per server; rates divide by the load's length in seconds, and the CPU per
// query divides by the answered queries, taken as at least 1.
void Print(const std::vector<ServerFigures> &rows, size_t printers, double rate, std::chrono::seconds duration) {
    std::cout << printers << " printers, each asked " << rate << " times a second for " << duration.count()
              << " s, a connection per query\n\n";
    std::cout << "| case | start s | asked | answered | failed | queries/s | CPU % of a core | idle CPU % | "
                 "µs CPU/query | p50 ms | p99 ms | max ms | RSS MiB | peak MiB |\n";
    std::cout << "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    std::cout << std::fixed;
    for (const ServerFigures &row : rows) {
        const double seconds = double(duration.count());
        std::cout << "| " << row.name << " | " << std::setprecision(2) << row.startSeconds << " | " << row.polls.asked
                  << " | " << row.polls.answered << " | " << row.polls.failed << " | " << std::setprecision(0)
                  << double(row.polls.answered) / seconds << " | " << std::setprecision(1)
                  << 100 * row.cpuSeconds / seconds << " | " << 100 * row.idleCpuSeconds << " | "
                  << 1e6 * row.cpuSeconds / double(std::max(1L, row.polls.answered)) << " | " << std::setprecision(2)
                  << row.polls.p50Ms << " | " << row.polls.p99Ms << " | " << row.polls.maxMs << " | "
                  << std::setprecision(1) << double(row.rssKiB) / 1024 << " | " << double(row.peakKiB) / 1024 << " |\n";
    }
    // The ratio line takes rows[0] as plain and rows[1] as ours, the order main adds them in, and
    // is left out when plain used no measurable processor time.
    if (rows.size() == 2 && rows[0].cpuSeconds > 0)
        std::cout << "\nours/plain processor time: " << std::setprecision(2) << rows[1].cpuSeconds / rows[0].cpuSeconds << "\n";
}

}  // namespace

// Parses the fleet size, query rate, load length and emulator path, then raises the open-file
// limit. It then measures the plain server and the emulator one after the other.
int main(int argc, char **argv) {
    CLI::App app{"The processor time and memory of a fleet of emulated printers under a monitor's status queries"};
    size_t printers = 2000;
    double rate = 2;
    int seconds = 10;
    // By default the emulator is printer-emulator in the KDX_BENCH_APP_DIR folder.
    std::string program = std::string(KDX_BENCH_APP_DIR) + "/printer-emulator";
    app.add_option("--printers", printers, "printers in the fleet")->check(CLI::Range(1, 20000));
    app.add_option("--rate", rate, "status queries a second to each printer")->check(CLI::Range(0.1, 100.0));
    app.add_option("--seconds", seconds, "how long the queries go on")->check(CLI::Range(1, 600));
    app.add_option("--emulator", program, "the printer-emulator program");
    CLI11_PARSE(app, argc, argv);

    // This process holds as many connections as the servers.
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    // Each query opens a connection of its own, so a large fleet needs sockets beyond the usual
    // soft limit; the hard limit is as high as the process may raise it.
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    try {
        const auto duration = std::chrono::seconds(seconds);
        std::vector<ServerFigures> rows;
        // Plain runs first, so rows[0] is the anchor that Print's ratio divides by.
        rows.push_back(Measure("plain", StartPlain(printers), rate, duration));
        rows.push_back(Measure("ours", StartEmulator(program, printers), rate, duration));
        Print(rows, printers, rate, duration);
    } catch (const std::exception &error) {
        std::cerr << "printer-fleet-bench: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
