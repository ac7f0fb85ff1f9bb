/*
 * Runs the headless monitor. It parses the options, takes the per-user instance lock, blocks the
 * stop signals, builds a Monitor, adds the watched printers to its roster and starts an optional
 * metrics server. Then it either waits for a first settled round and prints one snapshot, or
 * prints row events until SIGINT or SIGTERM. Every thread inherits the blocked mask, so only the
 * main thread's sigtimedwait takes the signals. On shutdown the metrics server, whose render
 * callback reads the monitor, is dropped before the monitor stops.
 */
#include "beaconry/headless/headless_run.h"

#include <signal.h>

#include <cstdio>
#include <iostream>
#include <memory>

#include "beaconry/core/headless_output.h"
#include "beaconry/core/instance_lock.h"
#include "beaconry/core/interface_language.h"
#include "beaconry/core/metrics.h"
#include "beaconry/core/metrics_server.h"
#include "beaconry/core/monitor.h"
#include "beaconry/headless/headless_options.h"
#include "platform/config_paths.h"
#include "platform/text_codec.h"

namespace beaconry {
namespace {

using std::chrono::milliseconds;

// Every row has an outcome at the latest at its poll's deadline; this much more is allowed for
// the spooler's first answer and the spread of first polls.
constexpr milliseconds kFirstRoundLimit = kPollDeadline + kPollPeriod + milliseconds(1500);

// Indent -1 writes one line; the replace handler substitutes invalid UTF-8 instead of throwing, so
// stray reply bytes cannot abort the output.
std::string dump(const nlohmann::json &json) { return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

// JSON writes the whole snapshot as one array on one line, text writes one line per row; both
// clocks are read once, so all rows share the same instant.
void printSnapshot(const std::vector<RowView> &rows, bool json) {
    const auto now = Clock::now();
    const auto wall = std::chrono::system_clock::now();
    if (json) {
        nlohmann::json array = nlohmann::json::array();
        for (const RowView &row : rows) array.push_back(RowJson(row, now));
        std::cout << dump(array) << std::endl;
        return;
    }
    for (const RowView &row : rows) std::cout << RowLine(row, wall) << '\n';
    std::cout.flush();
}

void printEvents(const std::vector<RowEvent> &events, bool json) {
    const auto now = Clock::now();
    const auto wall = std::chrono::system_clock::now();
    bool printed = false;
    for (const RowEvent &event : events) {
        if (event.type == RowEvent::Type::Removed) {
            std::cout << (json ? dump(RemovedJson(event.row)) : RemovedLine(event.row, wall)) << '\n';
            printed = true;
        } else if (event.row.state != StateKind::Pending) {
            std::cout << (json ? dump(RowJson(event.row, now)) : RowLine(event.row, wall)) << '\n';
            printed = true;
        }
    }
    // Flushes only when something was written, since this runs every 100 ms even when idle.
    if (printed) std::cout.flush();
}

// SIGINT and SIGTERM are taken by the main thread alone (sigtimedwait), never by a handler.
sigset_t stopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

bool stopRequested(const sigset_t &signals, milliseconds wait) {
    // Splits the wait into seconds and nanoseconds: 20 ms gives {0, 20000000}, 1500 ms gives {1,
    // 500000000}.
    timespec timeout{long(wait.count() / 1000), long(wait.count() % 1000) * 1000000L};
    // sigtimedwait returns the signal number on success and -1 on timeout or interruption, so only
    // a taken SIGINT or SIGTERM counts.
    return ::sigtimedwait(&signals, nullptr, &timeout) > 0;
}

// The lock's description for another instance to show, such as "headless --once, metrics on
// HOST:PORT".
std::string describe(const HeadlessOptions &options, const std::string &metricsAddress) {
    std::string text = "headless";
    if (options.once) text += " --once";
    if (!metricsAddress.empty()) text += ", metrics on " + metricsAddress;
    return text;
}

}  // namespace

int RunHeadless(const std::vector<std::string> &arguments) {
    platform::Result<HeadlessOptions> parsed = ParseHeadlessOptions(arguments);
    if (!parsed) {
        std::fprintf(stderr, "beaconry: %s\n(beaconry --help describes the command line)\n", parsed.cause().c_str());
        return 2;
    }
    const HeadlessOptions &options = *parsed;
    // With the spooler's printers left out and no watch entries no row could ever exist, so this
    // fails before any lock or thread.
    if (!options.cups && options.watches.empty()) {
        std::fprintf(stderr, "beaconry: nothing to watch: --no-cups and no --watch or --watch-file entries\n");
        return 1;
    }

    InstanceLock instance(describe(options, {}));
    // Neither owning the lock nor finding it held elsewhere means it could not be taken at all;
    // the run goes on after a warning.
    if (!instance.owns() && !instance.heldElsewhere())
        std::fprintf(stderr, "beaconry: cannot take the lock %s in %s; another monitor could start beside this one\n",
                     std::string(InstanceLock::kName).c_str(), platform::ProcessLock::folder().c_str());
    // Another holder ends this run; its description, when it has one, follows a colon.
    if (instance.heldElsewhere()) {
        std::fprintf(stderr, "beaconry: another Beaconry watches the printers of this user%s%s; one monitor polls each printer\n",
                     instance.otherHolder().empty() ? "" : ": ", instance.otherHolder().c_str());
        return 1;
    }

    // The mask must be set before the Monitor, the metrics server and start() create threads; a
    // thread made earlier could take SIGINT with its default action and end the process.
    const sigset_t signals = stopSignals();
    ::pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before any thread starts: they inherit it

    MonitorOptions monitorOptions;
    // --language wins; otherwise the language stored in the program's config folder is read, given
    // the system language id.
    monitorOptions.language = options.language.value_or(
        StoredLanguage(platform::ProgramConfigFolder("Beaconry"), platform::SystemLanguageId()));
    monitorOptions.discovery = options.cups;
    Monitor monitor(monitorOptions);

    for (std::size_t i = 0; i < options.watches.size(); ++i) {
        // add succeeds even when the choice reaches a printer already in the roster, so an
        // unchanged size is how a duplicate is told apart.
        const std::size_t before = monitor.roster().size();
        platform::Result<RowId> added = monitor.roster().add(options.watches[i]);
        if (!added) {
            std::fprintf(stderr, "beaconry: %s: %s\n", options.watchOrigins[i].c_str(), added.cause().c_str());
            // A watch the roster refuses counts as bad usage, exit 2, and the message names where
            // it was given.
            return 2;
        }
        if (monitor.roster().size() == before)
            std::fprintf(stderr, "beaconry: %s reaches a printer already watched; it is watched once, with these settings\n",
                         options.watchOrigins[i].c_str());
    }

    std::unique_ptr<MetricsServer> metrics;
    if (options.metrics) {
        // Captures the monitor by reference; this is sound only because metrics is reset before
        // monitor.stop.
        auto render = [&monitor] {
            return RenderMetrics(monitor.roster().rows(),
                                 {monitor.pollsStarted(), monitor.spoolerReachable(), monitor.paused()}, Clock::now());
        };
        platform::Result<std::unique_ptr<MetricsServer>> server = MetricsServer::Listen(*options.metrics, render);
        if (!server) {
            std::fprintf(stderr, "beaconry: %s\n", server.cause().c_str());
            return 1;
        }
        metrics = *std::move(server);
        // The lock description is rewritten with the address the server reports.
        instance.describe(describe(options, metrics->address()));
        std::fprintf(stderr, "beaconry: metrics on http://%s/metrics\n", metrics->address().c_str());
    }

    monitor.start();
    const auto started = Clock::now();
    int code = 0;
    if (options.once) {
        // Waits until discovery has answered and the roster has settled, or until kFirstRoundLimit
        // passes, looking for a stop every 20 ms; after a stop the rows present are still printed.
        while (!(monitor.discovered() && monitor.roster().settled()) && Clock::now() - started < kFirstRoundLimit)
            if (stopRequested(signals, milliseconds(20))) break;
        const std::vector<RowView> rows = monitor.roster().rows();
        if (rows.empty()) {
            // When the spooler was to be asked but cannot be reached, the message blames it;
            // otherwise no matching printer is installed.
            std::fprintf(stderr, "beaconry: nothing could be watched: %s\n",
                         options.cups && !monitor.spoolerReachable()
                             ? "the print spooler cannot be reached and no --watch entries were given"
                             : "no printer of the MXR- drivers is installed and no --watch entries were given");
            code = 1;
        } else {
            printSnapshot(rows, options.json);
        }
    } else {
        while (!stopRequested(signals, milliseconds(100))) printEvents(monitor.roster().takeEvents(), options.json);
        // One last drain after the stop, so events queued during the final wait are printed.
        printEvents(monitor.roster().takeEvents(), options.json);
    }

    // Stopping the server first ends render calls into the monitor before it stops.
    metrics.reset();
    if (!monitor.stop(std::chrono::milliseconds(2000))) {
        // A thread is still inside a port that hangs; it holds no lock that outlives the
        // process, so the process ends without it.
        std::cout.flush();
        std::fflush(nullptr);
        // _Exit runs no destructors or atexit handlers, which could wait on the hung thread; that
        // is why the buffers are flushed by hand just before.
        std::_Exit(code);
    }
    return code;
}

}  // namespace beaconry
