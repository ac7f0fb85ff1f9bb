// beaconry-bench: Beaconry's poll engine watching a fleet of emulated network printers, with
// its figures beside the anchors it must meet: each printer asked twice a second, within half
// a core and 200 MB.
//
//   beaconry-bench [--printers N] [--seconds S] [--single] [--emulator PATH]
//
// The printers come from one printer-emulator process started with --count N (its fleet mode);
// --single (or an emulator without the fleet mode) starts one emulator process per printer
// instead, for small fleets. The monitor runs in this process, so its CPU time, peak memory and
// open files are this process's.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <thread>
#include <unordered_map>

#include "beaconry/core/monitor.h"
#include "platform/open_file_limit.h"

namespace {

using namespace std::chrono_literals;
using beaconry::Clock;

// An emulator process and the ports it listens on.
struct Emulators {
    std::vector<pid_t> pids;
    std::vector<int> ports;
    // Every emulator is sent SIGTERM before any is waited for, so they shut down together rather
    // than one after another; this also runs when start throws.
    ~Emulators() {
        for (pid_t pid : pids) ::kill(pid, SIGTERM);
        for (pid_t pid : pids) ::waitpid(pid, nullptr, 0);
    }
};

// Starts the emulator with its arguments and reads `count` "listening 127.0.0.1:PORT" lines.
void start(Emulators &emulators, const std::string &program, std::vector<std::string> arguments, int count) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    // The child points its stdout at the pipe and becomes the emulator; if execv fails it exits
    // with 127 instead of going on as a copy of the bench.
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        std::vector<char *> argv{const_cast<char *>(program.c_str())};
        for (std::string &argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // The pid is recorded before reading, so the destructor still ends this emulator if too few
    // ports are reported.
    emulators.pids.push_back(pid);
    // The parent's write end is already closed, so fgets reaches end of file when the emulator
    // closes its stdout or ends, rather than waiting forever.
    FILE *out = ::fdopen(pipeFds[0], "r");
    char line[256];
    int found = 0;
    while (found < count && std::fgets(line, sizeof line, out)) {
        int port = 0;
        if (std::sscanf(line, "listening 127.0.0.1:%d", &port) == 1) {
            emulators.ports.push_back(port);
            ++found;
        }
    }
    std::fclose(out);
    // Fewer lines than expected mean the emulator ended or closed its output early.
    if (found < count)
        throw std::runtime_error("the emulator reported " + std::to_string(found) + " of " + std::to_string(count) + " printers");
}

bool hasFleetMode(const std::string &program) {
    // Standard error is merged in so help printed there also counts; a popen failure counts as no
    // fleet mode.
    const std::string command = program + " --help 2>&1";
    FILE *help = ::popen(command.c_str(), "r");
    if (!help) return false;
    char line[512];
    bool fleet = false;
    while (std::fgets(line, sizeof line, help)) fleet = fleet || std::string_view(line).find("--count") != std::string_view::npos;
    ::pclose(help);
    return fleet;
}

double cpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // User plus system time of this whole process, all threads included, so the monitor's engine
    // threads are counted.
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long peakRssKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long openFiles() {
    std::error_code error;
    long count = 0;
    // Counts the entries of /proc/self/fd, the iterator's own open directory among them; an error
    // ends the count with what was found so far.
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", error); !error && it != std::filesystem::directory_iterator();
         it.increment(error))
        ++count;
    return count;
}

// Sockets in TIME_WAIT on this machine (IPv4 and IPv6).
long timeWaits() {
    long count = 0;
    for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line, slot, local, remote, state;
        std::getline(in, line);
        // Only the first four fields are read, the fourth being the state in hex; getline skips
        // the rest of each line. A table that cannot be opened adds nothing.
        while (in >> slot >> local >> remote >> state) {
            if (state == "06") ++count;
            std::getline(in, line);
        }
    }
    return count;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank, rounded: with 5 values p = 0.99 gives 4.46, cut to index 4, the largest, and p
    // = 0.5 gives 2, the middle one. values is a copy, so sorting leaves the caller's vector
    // alone.
    const std::size_t index = std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

void row(const std::string &figure, const std::string &measured, const std::string &anchor) {
    // Widths 36, 14 and 36 plus a space on each side match the 38, 16 and 38 dashes of the
    // separator line in main.
    std::printf("| %-36s | %14s | %-36s |\n", figure.c_str(), measured.c_str(), anchor.c_str());
}

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

int main(int argc, char **argv) {
    CLI::App app{"beaconry-bench: Beaconry's poll engine watching emulated network printers"};
    int printers = 2000;
    int seconds = 20;
    bool single = false;
    std::string emulator = std::string(KDX_BENCH_APP_DIR) + "/printer-emulator";
    app.add_option("--printers", printers, "how many printers (2000)")->check(CLI::Range(1, 100000));
    app.add_option("--seconds", seconds, "how long to measure after 2 s of warming up (20)")->check(CLI::Range(1, 3600));
    app.add_flag("--single", single, "one emulator process per printer instead of the fleet mode");
    app.add_option("--emulator", emulator, "the printer-emulator program");
    CLI11_PARSE(app, argc, argv);

    // The returned soft limit is only reported, in the open-files row.
    const std::uint64_t fileLimit = platform::RaiseOpenFileLimit();
    Emulators emulators;
    const bool fleet = !single && hasFleetMode(emulator);
    if (fleet) {
        start(emulators, emulator, {"--language", "KDXZ", "--tcp", "127.0.0.1:0", "--count", std::to_string(printers)}, printers);
    } else {
        if (!single)
            std::fprintf(stderr, "beaconry-bench: %s has no fleet mode (--count); starting %d single emulators\n",
                         emulator.c_str(), printers);
        for (int i = 0; i < printers; ++i)
            start(emulators, emulator, {"--language", "KDXZ", "--tcp", "127.0.0.1:0", "--state", i % 7 ? "ready" : "paper-out"}, 1);
    }

    // Every poll's start, per row; touched only on the engine's thread until it has stopped.
    std::unordered_map<beaconry::RowId, std::vector<Clock::time_point>> starts;
    beaconry::MonitorOptions options;
    // With discovery off the roster holds only the printers added below.
    options.discovery = false;
    // Runs on the engine's thread for each poll it starts; the per-row start times give the
    // periods measured below.
    options.engine.pollStarted = [&starts](beaconry::RowId id, Clock::time_point at) { starts[id].push_back(at); };
    beaconry::Monitor monitor(options);
    for (int port : emulators.ports) {
        beaconry::PortChoice choice{printer::FindLanguage("KDXZ"), beaconry::DefaultPort()};
        choice.port.PortType = printer_link::kNetworkPrinter;
        printer_link::SetFieldText(choice.port.NetAddress, u"127.0.0.1");
        choice.port.NetPort = port;
        monitor.roster().add(choice);
    }
    monitor.start();
    std::this_thread::sleep_for(2s);

    // Measurement starts after the 2 s warm-up; CPU time and poll count are taken as differences
    // from here.
    const auto from = Clock::now();
    const double cpuFrom = cpuSeconds();
    const std::uint64_t pollsFrom = monitor.pollsStarted();
    long peakFiles = 0;
    while (Clock::now() - from < std::chrono::seconds(seconds)) {
        // Open files are sampled every 100 ms, so a peak shorter than that can be missed.
        peakFiles = std::max(peakFiles, openFiles());
        std::this_thread::sleep_for(100ms);
    }
    const auto to = Clock::now();
    const double cpu = cpuSeconds() - cpuFrom;
    const std::uint64_t polls = monitor.pollsStarted() - pollsFrom;
    const long waits = timeWaits();
    std::map<beaconry::StateKind, int> kinds;
    for (const beaconry::RowView &view : monitor.roster().rows()) ++kinds[view.state];
    // Stopping first lets starts be read without racing the engine thread.
    monitor.stop();

    std::vector<double> rowP99;
    for (auto &[id, times] : starts) {
        std::vector<double> periods;
        // A period counts only when both of its starts fall inside the measured span; rows with
        // fewer than two such starts give no figure.
        for (std::size_t i = 1; i < times.size(); ++i)
            if (times[i - 1] >= from && times[i] <= to)
                periods.push_back(std::chrono::duration<double, std::milli>(times[i] - times[i - 1]).count());
        // Each row's p99 period; the table then shows the median of these and, with p = 1, the
        // largest.
        if (!periods.empty()) rowP99.push_back(percentile(periods, 0.99));
    }
    const double wall = std::chrono::duration<double>(to - from).count();
    const int rows = int(emulators.ports.size());

    std::printf("Beaconry watching %d emulated KDXZ network printers (%s) for %.1f s after 2 s of warming up\n\n", rows,
                fleet ? "one emulator process, --count" : "one emulator process each", wall);
    std::printf("| %-36s | %14s | %-36s |\n|%s|%s|%s|\n", "Figure", "Measured", "Anchor", std::string(38, '-').c_str(),
                std::string(16, '-').c_str(), std::string(38, '-').c_str());
    // The anchor is two polls per printer per second, e.g. 4000 for 2000 printers.
    row("polls per second", fixed(double(polls) / wall, 0), fixed(2.0 * rows, 0) + " (2 per printer)");
    row("row period p99: median row", fixed(percentile(rowP99, 0.5), 0) + " ms", "500 ms (asked every 500 ms)");
    row("row period p99: worst row", fixed(percentile(rowP99, 1.0), 0) + " ms", "500 ms");
    row("CPU time per second", fixed(cpu / wall, 3) + " core", "0.5 core");
    row("peak memory", fixed(double(peakRssKiB()) / 1024.0, 1) + " MiB", "200 MiB");
    row("peak open files", std::to_string(peakFiles), "soft limit " + std::to_string(fileLimit));
    row("rows ok / error / offline at the end",
        std::to_string(kinds[beaconry::StateKind::Ok]) + " / " + std::to_string(kinds[beaconry::StateKind::Error]) + " / " +
            std::to_string(kinds[beaconry::StateKind::Offline]),
        "none offline");
    row("sockets in TIME_WAIT at the end", std::to_string(waits), "(the machine's, for information)");
    return 0;
}
