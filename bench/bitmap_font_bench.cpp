// bitmap-font-bench: glyphs per second of our whole bitmap-font generation (rasterise, pack,
// module stream) beside a plain FreeType monochrome loop over the same characters, with the
// peak memory of each. Every case runs in a process of its own, started from this one.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_cases.h"
#include "bench/bench_report.h"
#include "bench/character_lists.h"
#include "bench/child_process.h"

namespace {

// Options for both roles: the parent uses rounds, lists and appFolder, while a child started with
// --case also takes runs, list and face from the arguments the parent built.
struct Options {
    int rounds = 3;
    int runs = 3;
    std::vector<std::string> lists;
    // Defaults to the KDX_BENCH_APP_DIR macro; --app replaces it.
    std::filesystem::path appFolder = KDX_BENCH_APP_DIR;
    // One case, run by the parent in a process of its own.
    std::string oneCase;
    // The single list key a child gets through --list-key; the parent's choice of lists is the
    // lists field.
    std::string list;
    bench::FaceAtSize face;
};

// A child's error message goes straight to the shared standard error, so here only the nonzero
// exit turns into an exception.
bench::ChildResult RunCase(const std::vector<std::string> &arguments) {
    bench::ChildResult result = bench::RunSelf(arguments);
    if (result.exitCode != 0) throw std::runtime_error("a benchmark case failed (its error is above)");
    return result;
}

// These are the arguments every case shares, so each child runs the parent's count of runs against
// the parent's program folder.
std::vector<std::string> CaseArguments(const Options &options, const std::string &oneCase) {
    return {"--case", oneCase, "--app", options.appFolder.string(), "--runs", std::to_string(options.runs)};
}

// Reads back a number written by Number; at() throws std::out_of_range when the child did not
// print the key.
double Figure(const bench::CaseFigures &figures, const char *key) { return std::stod(figures.at(key)); }

// Keeps the lower of best and value; the first value always.
bool KeepLower(double &best, double value, bool first) {
    // The first round takes the value whatever it is, because otherwise the starting 0 in
    // ListFigures would always stay lowest.
    if (!first && value >= best) return false;
    best = value;
    return true;
}

// Folds one round into the list's figures: the fastest run and least processor time of each
// side, the stages of our fastest run, and the highest peaks.
void AddRound(bench::ListFigures &figures, const bench::ChildResult &plain, const bench::ChildResult &ours,
              bool first) {
    const bench::CaseFigures plainFigures = bench::ParseFigures(plain.output);
    const bench::CaseFigures oursFigures = bench::ParseFigures(ours.output);
    // Every later round must reproduce the first round's stream hash; the first round only sets
    // it.
    if (!first && oursFigures.at("stream_hash") != figures.streamHash)
        throw std::runtime_error("two rounds of " + figures.title + " made different streams");
    // These counts are overwritten each round, so the latest round's values stand.
    figures.glyphs = std::stol(plainFigures.at("glyphs"));
    figures.streamBytes = std::stol(oursFigures.at("stream_bytes"));
    figures.streamHash = oursFigures.at("stream_hash");
    // Peaks keep the highest of any round, while the times below keep the lowest.
    figures.plainPeakKiB = std::max(figures.plainPeakKiB, plain.peakRssKiB);
    figures.oursPeakKiB = std::max(figures.oursPeakKiB, ours.peakRssKiB);
    KeepLower(figures.plainSeconds, Figure(plainFigures, "seconds"), first);
    KeepLower(figures.plainCpuSeconds, Figure(plainFigures, "cpu_seconds"), first);
    KeepLower(figures.oursCpuSeconds, Figure(oursFigures, "cpu_seconds"), first);
    // The stages are copied only when ours sets a new lowest wall time, so they stay those of the
    // fastest round.
    if (KeepLower(figures.oursSeconds, Figure(oursFigures, "seconds"), first)) {
        figures.prepareSeconds = Figure(oursFigures, "prepare");
        figures.renderSeconds = Figure(oursFigures, "render");
        figures.streamSeconds = Figure(oursFigures, "stream");
    }
}

// The plain loop and our generation take turns, so that a busy spell of the machine falls on
// both alike.
bench::ListFigures MeasureList(const Options &options, const bench::CharacterList &list,
                               const bench::FaceAtSize &face) {
    // The plain child gets the file, face index and ppem that the probe resolved, so it draws the
    // face the report names.
    std::vector<std::string> plainArguments = CaseArguments(options, "plain");
    plainArguments.insert(plainArguments.end(), {"--list-key", std::string(list.key), "--file", face.file.string(),
                                                 "--face-index", std::to_string(face.index), "--ppem",
                                                 std::to_string(face.ppem)});
    std::vector<std::string> oursArguments = CaseArguments(options, "ours");
    // Our generation opens its face through the module, so its child needs only the list key.
    oursArguments.insert(oursArguments.end(), {"--list-key", std::string(list.key)});

    bench::ListFigures figures;
    figures.title = list.title;
    // Each round starts two fresh processes, plain then ours; with 3 rounds that is six children
    // per list.
    for (int round = 0; round < options.rounds; ++round) {
        // The \r rewrites the progress line in place on standard error, which leaves standard
        // output free for the table.
        std::cerr << "\r" << list.title << ": round " << round + 1 << " of " << options.rounds << std::flush;
        const bench::ChildResult plain = RunCase(plainArguments);
        AddRound(figures, plain, RunCase(oursArguments), round == 0);
    }
    std::cerr << "\n";
    return figures;
}

int RunAll(const Options &options) {
    // The probe child prints the file, face index and ppem that the rasteriser opens, and the
    // plain children are then given exactly these.
    const bench::CaseFigures probe = bench::ParseFigures(RunCase(CaseArguments(options, "probe")).output);
    bench::FaceAtSize face{probe.at("file"), std::stoi(probe.at("index")), std::stoi(probe.at("ppem"))};
    bench::ReportHeader header;
    header.face = "WenQuanYi Micro Hei (" + face.file.filename().string() + ", face " + std::to_string(face.index) +
                  "), 24 x 24 dot cell, " + std::to_string(face.ppem) + " ppem";
    header.rounds = options.rounds;
    header.runs = options.runs;
    // No branch of RunOneCase matches "idle", so that child prints nothing; its peak resident size
    // is the baseline a case process carries just by starting.
    header.idlePeakKiB = RunCase({"--case", "idle"}).peakRssKiB;

    std::vector<bench::ListFigures> figures;
    for (const bench::CharacterList &list : bench::CharacterLists()) {
        // An empty --list chooses every list. The table keeps the order of CharacterLists, not the
        // order given on the command line.
        const bool chosen = options.lists.empty() ||
                            std::find(options.lists.begin(), options.lists.end(), list.key) != options.lists.end();
        if (chosen) figures.push_back(MeasureList(options, list, face));
    }
    bench::PrintReport(std::cout, header, figures);
    return 0;
}

// The child's role: it runs one case and prints its figures as key=value lines for the parent to
// parse.
int RunOneCase(const Options &options) {
    bench::CaseFigures figures;
    if (options.oneCase == "probe") figures = bench::ProbeFace();
    else if (options.oneCase == "plain")
        figures = bench::MeasurePlainLoop(bench::FindList(options.list), options.face, options.appFolder, options.runs);
    else if (options.oneCase == "ours")
        figures = bench::MeasureOurGeneration(bench::FindList(options.list), options.appFolder, options.runs);
    std::cout << bench::FormatFigures(figures);
    return 0;
}

}  // namespace

// Runs as the parent when --case is absent and as a child otherwise. Any exception is printed with
// the program's name and gives exit status 1, which the parent's RunCase turns into its own error.
int main(int argc, char **argv) {
    Options options;
    CLI::App app{"Glyphs per second of our bitmap-font generation (rasterise, pack, module stream) beside a "
                 "plain FreeType monochrome loop, for GB2312, Big5 and the whole Unicode plane at 24 x 24 dots."};
    // The range checks keep rounds and runs at 1 or more, so every list gets at least one measured
    // round and every child at least one timed run.
    app.add_option("--rounds", options.rounds,
                   "rounds per list; in each the plain loop and our generation run in processes of their own")
        ->check(CLI::Range(1, 1000));
    app.add_option("--runs", options.runs, "timed runs in each process, after one untimed run; the fastest counts")
        ->check(CLI::Range(1, 1000));
    std::vector<std::string> keys;
    for (const bench::CharacterList &list : bench::CharacterLists()) keys.emplace_back(list.key);
    // Only keys from CharacterLists are accepted, so FindList in a child does not fail on a key
    // the parent passed on.
    app.add_option("--list", options.lists, "measure only these lists")->check(CLI::IsMember(keys));
    app.add_option("--app", options.appFolder, "the program folder with DLL/ and XML/")->check(CLI::ExistingDirectory);
    // The cases the parent starts; not for users.
    app.add_option("--case", options.oneCase)->check(CLI::IsMember({"probe", "plain", "ours", "idle"}))->group("");
    // These options matter only together with --case; the parent fills them from the probe and
    // from the list.
    app.add_option("--list-key", options.list)->group("");
    app.add_option("--file", options.face.file)->group("");
    app.add_option("--face-index", options.face.index)->group("");
    app.add_option("--ppem", options.face.ppem)->group("");
    // On a parse error, or on --help, CLI11_PARSE returns from main with CLI11's exit code.
    CLI11_PARSE(app, argc, argv);

    try {
        return options.oneCase.empty() ? RunAll(options) : RunOneCase(options);
    } catch (const std::exception &error) {
        std::cerr << "bitmap-font-bench: " << error.what() << "\n";
        return 1;
    }
}
