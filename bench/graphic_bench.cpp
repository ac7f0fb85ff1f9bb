// graphic-bench: the graphic download's whole preparation (decode, turn, scale, binarise, BMP,
// compressed rows) through our image layer and compression plug-in, beside ImageMagick's
// convert doing the same steps on the same photograph. Each side runs in a process of its own.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/case_figures.h"
#include "bench/child_process.h"
#include "bench/graphic_pipeline.h"
#include "bench/graphic_report.h"
#include "bench/photograph.h"
#include "images/image_reader.h"
#include "images/picture_file.h"

namespace {

// A picture size in pixels; both stay 0 until ParseSize fills them.
struct Size {
    int width = 0, height = 0;
};

// Command-line settings with their defaults. The parent uses the first group and passes turn,
// size, method and the app folder on to the child. The child also reads oneCase, picture and
// output.
struct Options {
    int rounds = 3;
    std::string photoSize = "4000x3000";
    int turn = 90;
    std::string size = "1200x1600";
    std::string method = "dither";
    std::filesystem::path appFolder = KDX_BENCH_APP_DIR;
    std::string convert = "convert-im6.q16";
    std::filesystem::path work;
    // Our side, run by the parent in a process of its own.
    std::string oneCase;
    std::filesystem::path picture, output;
};

// Reads WIDTHxHEIGHT with sscanf: "1200x1600" gives 1200 and 1600. "1200X1600" (wrong separator),
// "1200" (one field) and "0x5" (width under 1) all throw.
Size ParseSize(const std::string &text) {
    Size size;
    char x = 0;
    if (std::sscanf(text.c_str(), "%d%c%d", &size.width, &x, &size.height) != 3 || x != 'x' || size.width < 1 ||
        size.height < 1)
        throw std::runtime_error("a size is WIDTHxHEIGHT, not " + text);
    return size;
}

std::string SizeText(Size size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class WorkFolder {
public:
    // A non-empty chosen folder is created if needed and left in place afterwards. Otherwise
    // mkdtemp replaces the six X's with a unique name and creates the folder, which this object
    // then owns and removes.
    explicit WorkFolder(const std::filesystem::path &chosen) : path_(chosen) {
        if (!path_.empty()) {
            std::filesystem::create_directories(path_);
            return;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "graphic-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for the photograph");
        path_ = pattern;
        owned_ = true;
    }
    // Removal errors go into an error_code so the destructor never throws; only a folder this
    // object made is removed.
    ~WorkFolder() {
        std::error_code ignored;
        if (owned_) std::filesystem::remove_all(path_, ignored);
    }
    // Copying is deleted so that no two objects remove the same owned folder.
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;
    const std::filesystem::path &path() const { return path_; }

private:
    std::filesystem::path path_;
    bool owned_ = false;
};

// convert's arguments for the same steps: turn, nearest-neighbour scale, grey, binarise, 1-bit BMP.
std::vector<std::string> ConvertArguments(const Options &options, const std::filesystem::path &photo,
                                          const std::filesystem::path &output) {
    // -sample scales by picking pixels, matching our nearest-neighbour resample. The trailing "!"
    // makes convert meet the exact WIDTHxHEIGHT rather than keep the aspect ratio.
    std::vector<std::string> arguments = {photo.string(), "-rotate", std::to_string(options.turn),
                                          "-sample", options.size + "!", "-colorspace", "Gray"};
    // Any method other than "dither" takes the threshold branch; main lets only "dither" and
    // "threshold" through.
    if (options.method == "dither") arguments.insert(arguments.end(), {"-dither", "FloydSteinberg", "-monochrome"});
    else arguments.insert(arguments.end(), {"-threshold", "50%", "-type", "bilevel"});
    // The BMP3: prefix fixes which BMP format convert writes.
    arguments.push_back("BMP3:" + output.string());
    return arguments;
}

// Turns a non-zero exit of either side into an exception naming that side, which ends the run
// before the round's figures are kept.
bench::ChildResult Checked(bench::ChildResult result, const std::string &side) {
    if (result.exitCode != 0) throw std::runtime_error(side + " failed (its error is above)");
    return result;
}

// Folds one round into a side's figures. The first round sets wall and CPU time, and later rounds
// keep the lowest of each, so the two minima may come from different rounds. Peak memory keeps the
// highest value, starting from 0.
void Keep(bench::SideFigures &side, const bench::ChildResult &run, bool first) {
    side.wallSeconds = first ? run.wallSeconds : std::min(side.wallSeconds, run.wallSeconds);
    side.cpuSeconds = first ? run.cpuSeconds : std::min(side.cpuSeconds, run.cpuSeconds);
    side.peakKiB = std::max(side.peakKiB, run.peakRssKiB);
}

// The share of black dots in a side's BMP, read as any picture: convert's palette order varies.
double InkShare(const std::filesystem::path &bmp, Size size, const std::string &side) {
    const images::PixelImage image =
        images::LoadPicture(*images::MakeImageMagickReader(), bmp, images::PixelFormat::Grey);
    if (image.width != size.width || image.height != size.height)
        throw std::runtime_error(side + " made a " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                                 " picture instead of " + SizeText(size));
    const long ink = std::count_if(image.pixels.begin(), image.pixels.end(), [](std::uint8_t grey) { return grey < 128; });
    return double(ink) / (double(size.width) * double(size.height));
}

// Makes the photograph once, then in each round runs convert and our side as separate processes on
// that same file. It keeps the best figures and checks both BMPs from the last round before
// printing the report.
int RunAll(const Options &options) {
    const Size photoSize = ParseSize(options.photoSize);
    const Size size = ParseSize(options.size);
    // Declared before the photo path and kept to the end, so an owned temporary folder lives until
    // the report is printed and is then removed with the photograph and both BMPs.
    const WorkFolder work(options.work);
    const std::filesystem::path photo = work.path() / "photograph.jpg";
    std::cerr << "making the " << options.photoSize << " photograph\n";
    bench::MakePhotograph(options.convert, photo, photoSize.width, photoSize.height);

    bench::GraphicFigures figures;
    figures.rounds = options.rounds;
    // The size in KiB is the byte count shifted right by 10; for example, 2500000 bytes shows as
    // 2441.
    figures.job = options.photoSize + " JPEG photograph (" + std::to_string(std::filesystem::file_size(photo) >> 10) +
                  " KiB), turned " + std::to_string(options.turn) + " degrees, scaled to " + options.size + ", " +
                  (options.method == "dither" ? "dithered" : "thresholded") + ", one-bit BMP";
    // These arguments reach main in the child process, where --case makes it take RunOurs.
    const std::vector<std::string> ours = {"--case", "ours", "--picture", photo.string(), "--app",
                                           options.appFolder.string(), "--turn", std::to_string(options.turn),
                                           "--size", options.size, "--method", options.method,
                                           "--output", (work.path() / "ours.bmp").string()};
    for (int round = 0; round < options.rounds; ++round) {
        std::cerr << "\rround " << round + 1 << " of " << options.rounds << std::flush;
        const bool first = round == 0;
        // convert runs first in each round and writes convert.bmp. Each round overwrites that
        // file, so InkShare later reads the last round's output.
        Keep(figures.convert,
             Checked(bench::RunProgram(options.convert, ConvertArguments(options, photo, work.path() / "convert.bmp")),
                     options.convert),
             first);
        const bench::ChildResult run = Checked(bench::RunSelf(ours), "our pipeline");
        // The child prints its stage figures on standard output, and ParseFigures turns them back
        // into named values.
        const bench::CaseFigures stages = bench::ParseFigures(run.output);
        // Every later round must give the same compressed-payload hash as the kept stages, so
        // output that varies between rounds stops the benchmark.
        if (!first && stages.at("grf_hash") != figures.stages.at("grf_hash"))
            throw std::runtime_error("two rounds of our pipeline made different payloads");
        // This compares against the fastest wall time before this round, so it must come before
        // Keep. After Keep, the kept minimum already includes this run, and a faster round would
        // never replace the stages.
        if (first || run.wallSeconds < figures.ours.wallSeconds) figures.stages = stages;
        Keep(figures.ours, run, first);
    }
    std::cerr << "\n";
    // Both shares are taken once, after all rounds and outside the timed processes.
    figures.convertInk = InkShare(work.path() / "convert.bmp", size, options.convert);
    figures.oursInk = InkShare(work.path() / "ours.bmp", size, "our pipeline");
    bench::PrintGraphicReport(std::cout, figures);
    return 0;
}

// The child's side: runs the pipeline once and writes its BMP to --output for the parent's ink
// check. It then prints stage seconds, sizes and FNV-1a hashes for the parent to parse.
int RunOurs(const Options &options) {
    const Size size = ParseSize(options.size);
    bench::GraphicJob job;
    job.picture = options.picture;
    job.appFolder = options.appFolder;
    // main has already limited the turn to 0, 90, 180 or 270 before it reaches TurnsFromDegrees.
    job.turns = images::TurnsFromDegrees(options.turn);
    job.width = size.width;
    job.height = size.height;
    // The fixed threshold level keeps GraphicJob's default of 128.
    job.method = options.method == "dither" ? images::BinarisationMethod::Dithering
                                            : images::BinarisationMethod::FixedThreshold;
    const bench::GraphicRun run = bench::RunGraphicPipeline(job);
    images::WritePictureFile(options.output, run.bmp);
    // These keys are the ones PrintGraphicReport reads, and grf_hash is the value the parent
    // compares between rounds.
    const bench::CaseFigures figures = {
        {"read", bench::Number(run.read.count())},         {"decode", bench::Number(run.decode.count())},
        {"rotate", bench::Number(run.rotate.count())},     {"scale", bench::Number(run.scale.count())},
        {"binarise", bench::Number(run.binarise.count())}, {"encode", bench::Number(run.encode.count())},
        {"compress", bench::Number(run.compress.count())}, {"bmp_bytes", std::to_string(run.bmp.size())},
        {"bmp_hash", bench::Fnv1aHex(run.bmp)},            {"grf_bytes", std::to_string(run.compressed.size())},
        {"grf_hash", bench::Fnv1aHex(run.compressed)},
    };
    std::cout << bench::FormatFigures(figures);
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    Options options;
    CLI::App app{"The graphic download's preparation (decode, turn, scale, binarise, BMP, compressed rows) through "
                 "our image layer and Datacompress.so, beside ImageMagick's convert doing the same steps."};
    // Between 1 and 100 rounds, so RunAll always has a first round to start its minima from.
    app.add_option("--rounds", options.rounds, "rounds; in each, convert and our pipeline run in processes of their own")
        ->check(CLI::Range(1, 100));
    app.add_option("--photo-size", options.photoSize, "the photograph's size, WIDTHxHEIGHT");
    app.add_option("--turn", options.turn, "clockwise degrees")->check(CLI::IsMember({0, 90, 180, 270}));
    app.add_option("--size", options.size, "the size the turned picture is scaled to, WIDTHxHEIGHT");
    app.add_option("--method", options.method, "how to make it black and white")
        ->check(CLI::IsMember({"dither", "threshold"}));
    app.add_option("--app", options.appFolder, "the program folder with Datacompress.so")->check(CLI::ExistingDirectory);
    app.add_option("--convert", options.convert, "ImageMagick 6's convert");
    app.add_option("--work", options.work, "a folder to keep the photograph and both BMP files in");
    // Our side, started by the parent; not for users.
    app.add_option("--case", options.oneCase)->check(CLI::IsMember({"ours"}))->group("");
    app.add_option("--picture", options.picture)->group("");
    app.add_option("--output", options.output)->group("");
    // On a parse error or a help request, this macro returns from main with CLI11's exit code.
    CLI11_PARSE(app, argc, argv);

    // Any exception from either path is printed with the program's name and becomes exit status 1.
    try {
        return options.oneCase.empty() ? RunAll(options) : RunOurs(options);
    } catch (const std::exception &error) {
        std::cerr << "graphic-bench: " << error.what() << "\n";
        return 1;
    }
}
