// The graphic command's line: its options read into arguments, and every value or combination
// the wizard would not take refused as a usage mistake naming the option.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "glyphmill/cli/cli_arguments.h"

namespace {

namespace fs = std::filesystem;
using glyphmill::cli::Arguments;
using glyphmill::cli::GraphicArguments;
using glyphmill::cli::ParseArguments;
using glyphmill::cli::UsageError;

// Builds a graphic command line by appending `more` after a base line of printer parameters,
// command, input file and `--output logo.grf`; `line` is a by-value default, so each call starts
// from a fresh copy, and graphic({"--rotate", "90"}) yields KDXZ graphic logo.png --output
// logo.grf --rotate 90.
std::vector<std::string> graphic(std::vector<std::string> more, std::vector<std::string> line = {"KDXZ", "graphic",
                                                                                                 "logo.png", "--output",
                                                                                                 "logo.grf"}) {
    // The extra options go after the base, so every line built here already has an input and an
    // output, and only the option under test can make it fail.
    line.insert(line.end(), more.begin(), more.end());
    return line;
}

// Joins the arguments with a space after each one, trailing space included, so failure messages
// can name the exact line and run straight on into "was accepted" or "says: ".
std::string lineOf(const std::vector<std::string> &args) {
    std::string line;
    for (const auto &arg : args) line += arg + " ";
    return line;
}

// Each case parses the base line plus a few options and checks the parsed graphic arguments with a
// predicate; the empty case pins the defaults: no quarter turns, method 0, no size, percent,
// threshold, format, preview or download, and the output taken from the base line.
TEST(GraphicArguments, ReadsEveryOption) {
    // `holds` checks only the fields its option touches, so one case does not restate every
    // default.
    struct Case {
        std::vector<std::string> more;
        std::function<bool(const GraphicArguments &)> holds;
    };
    // Degrees become quarter turns (90 gives 1, 270 gives 3), the size bounds 1 and 9999 are both
    // accepted, methods otsu, threshold and dither map to 0, 1 and 2, and --method threshold alone
    // leaves the threshold unset.
    const Case cases[] = {
        {{}, [](const GraphicArguments &g) {
             return g.quarterTurns == 0 && !g.size && !g.percent && g.method == 0 && !g.threshold && !g.format &&
                    g.output == fs::path("logo.grf") && !g.preview && !g.download;
         }},
        {{"--rotate", "0"}, [](const GraphicArguments &g) { return g.quarterTurns == 0; }},
        {{"--rotate", "90"}, [](const GraphicArguments &g) { return g.quarterTurns == 1; }},
        {{"--rotate", "180"}, [](const GraphicArguments &g) { return g.quarterTurns == 2; }},
        {{"--rotate", "270"}, [](const GraphicArguments &g) { return g.quarterTurns == 3; }},
        {{"--size", "640x480"}, [](const GraphicArguments &g) { return g.size->width == 640 && g.size->height == 480; }},
        {{"--size", "1x9999"}, [](const GraphicArguments &g) { return g.size->width == 1 && g.size->height == 9999; }},
        {{"--percent", "50"}, [](const GraphicArguments &g) { return g.percent == 50; }},
        {{"--percent", "9999999"}, [](const GraphicArguments &g) { return g.percent == 9999999; }},
        {{"--method", "otsu"}, [](const GraphicArguments &g) { return g.method == 0; }},
        {{"--method", "threshold"}, [](const GraphicArguments &g) { return g.method == 1 && !g.threshold; }},
        {{"--method", "threshold", "--threshold", "0"}, [](const GraphicArguments &g) { return g.threshold == 0; }},
        {{"--method", "threshold", "--threshold", "255"}, [](const GraphicArguments &g) { return g.threshold == 255; }},
        {{"--method", "dither"}, [](const GraphicArguments &g) { return g.method == 2; }},
        {{"--format", "PCX"}, [](const GraphicArguments &g) { return g.format == "PCX"; }},
        {{"--preview", "logo.png"}, [](const GraphicArguments &g) { return g.preview == fs::path("logo.png"); }},
    };
    // The streamed line names the failing case, since the cases share one loop.
    for (const Case &c : cases) {
        const auto args = graphic(c.more);
        EXPECT_TRUE(c.holds(ParseArguments(args).graphic)) << lineOf(args);
    }
    // --name lands on the top-level arguments, not on the graphic part.
    EXPECT_EQ(ParseArguments(graphic({"--name", "LOGO"})).name, "LOGO");
    // Without --download the language alone will do; with it the port is needed.
    const Arguments downloads = ParseArguments({"KDXE,NET,127.0.0.1,9100", "graphic", "a.png", "--download"});
    // --download alone meets the destination requirement, and with no --output given the output
    // stays unset.
    EXPECT_TRUE(downloads.graphic.download);
    EXPECT_FALSE(downloads.graphic.output);
    // A preview alone is accepted with a bare language and no port, unlike --download.
    const Arguments previews = ParseArguments({"KDXE", "graphic", "a.png", "--preview", "p.png"});
    EXPECT_EQ(previews.graphic.preview, fs::path("p.png"));
    // The font commands keep their own --size.
    EXPECT_EQ(ParseArguments({"KDXZ", "font-make", "--face", "F", "--group", "0", "--set", "0", "--size", "72",
                              "--output", "f"})
                  .font.points,
              72);
}

// Each line must throw a UsageError whose message contains `says`; the match is on a substring, so
// "--json goes with" checks only the start of its message.
TEST(GraphicArguments, RefusesWhatTheWizardWouldNotTake) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // Only 0, 90, 180 and 270 are angles; sizes run from 1 to 9999 per side; percent is a whole
    // number from 1 to 9999999; thresholds run from 0 to 255 and need --method threshold; --size
    // and --percent exclude each other; graphic takes one input and at least one destination;
    // --download needs a port; other commands' options are refused with the command they go with;
    // font-make's --size takes a listed value rather than WIDTHxHEIGHT; and KDXC refuses --memory
    // RAM.
    const Case cases[] = {
        {graphic({"--rotate", "45"}), "--rotate: '45' is not an angle"},
        {graphic({"--rotate", "360"}), "--rotate: '360' is not an angle"},
        {graphic({"--rotate", "-90"}), "--rotate: '-90' is not an angle"},
        {graphic({"--size", "0x5"}), "WIDTHxHEIGHT of 1 to 9999 dots each"},
        {graphic({"--size", "10000x5"}), "WIDTHxHEIGHT of 1 to 9999 dots each"},
        {graphic({"--size", "640"}), "WIDTHxHEIGHT of 1 to 9999 dots each"},
        {graphic({"--size", "12"}), "--size: '12' is not a size WIDTHxHEIGHT"},
        {graphic({"--percent", "0"}), "--percent: '0' is not a percentage"},
        {graphic({"--percent", "10000000"}), "--percent: '10000000' is not a percentage"},
        {graphic({"--percent", "5.5"}), "--percent: '5.5' is not a percentage"},
        {graphic({"--size", "64x64", "--percent", "50"}), "--size and --percent both set the size"},
        {graphic({"--method", "floyd"}), "--method: 'floyd' is not a method"},
        {graphic({"--method", "threshold", "--threshold", "256"}), "--threshold: '256' is not a threshold (0 to 255)"},
        {graphic({"--method", "threshold", "--threshold", "-1"}), "--threshold: '-1' is not a threshold"},
        {graphic({"--threshold", "100"}), "--threshold goes with --method threshold"},
        {graphic({"--method", "dither", "--threshold", "100"}), "--threshold goes with --method threshold"},
        {{"KDXZ", "graphic", "logo.png"}, "graphic needs at least one of --output FILE, --preview FILE.png, --download"},
        {{"KDXZ", "graphic", "--output", "o"}, "graphic takes 1 argument, not 0"},
        {{"KDXZ", "graphic", "a.png", "b.png", "--output", "o"}, "graphic takes 1 argument, not 2"},
        {{"KDXZ", "graphic", "a.png", "--download"}, "graphic --download reaches a printer"},
        {graphic({"--face", "DejaVu Sans"}), "--face goes with font-make"},
        {graphic({"--cell", "8x8"}), "--cell goes with font-make and font-wrap"},
        {graphic({"--json"}), "--json goes with"},
        {{"KDXZ,NET,127.0.0.1,9100", "list", "--rotate", "90"}, "--rotate goes with graphic"},
        {{"KDXZ,NET,127.0.0.1,9100", "list", "--format", "BMP"}, "--format goes with graphic"},
        {{"KDXZ", "font-make", "--face", "F", "--group", "0", "--set", "0", "--size", "64x64", "--output", "f"},
         "--size: '64x64' is not a size of the list"},
        {{"KDXC", "--memory", "RAM", "graphic", "a.png", "--output", "o"}, "KDXC printers have no RAM memory"},
    };
    // A line that parses without throwing is a failure, and so is a UsageError whose message lacks
    // the expected text.
    for (const Case &c : cases) {
        try {
            ParseArguments(c.args);
            // ADD_FAILURE does not stop the test, so the remaining cases still run after one is
            // wrongly accepted.
            ADD_FAILURE() << lineOf(c.args) << "was accepted";
        } catch (const UsageError &error) {
            // The full message is printed on a mismatch, so the expected text can be compared with
            // what was really said.
            EXPECT_NE(error.message.find(c.says), std::string::npos) << lineOf(c.args) << "says: " << error.message;
        }
    }
}

}  // namespace
