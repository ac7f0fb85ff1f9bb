// Test prints through glyphmill-cli against an emulated printer: the label shows exactly the
// dots the font or graphic holds, side by side at the field origin of the language's test
// print, as the printer's own rules place them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "tests/emulator/child_program.h"
#include "tests/emulator/emulator_client.h"
#include "tests/emulator/module_client.h"
#include "tests/emulator/sample_payloads.h"
#include "tests/emulator/stored_glyphs.h"
#include "images/mono_png.h"
#include "tests/support/graphic_patterns.h"
#include "tools/printer-emulator/graphic_decoding.h"

namespace emulator_test {
namespace {

using emulator::Memory;
using emulator::ObjectKind;
using emulator::Picture;
using emulator::Printer;

// The default label height in labelWith; KDXA places its fields up from this bottom edge.
constexpr uint32_t kLabelHeight = 1218;

// Each test gets its own printer in the given language, released when the pointer goes out of
// scope.
std::unique_ptr<Printer> start(const std::string &language) {
    emulator::Options options;
    options.language = language;
    return std::make_unique<Printer>(options);
}

// The one label the test print gave, once it is there.
Picture onlyLabel(const Printer &printer) {
    // Waits up to five seconds for a label. With none, the test fails and an empty Picture comes
    // back instead of an index into an empty list.
    EXPECT_TRUE(printer.waitUntil([&] { return !printer.labels().empty(); }, 5s));
    const std::vector<Picture> labels = printer.labels();
    EXPECT_EQ(labels.size(), 1u);
    return labels.empty() ? Picture() : labels[0];
}

std::string rejectionsOf(const Printer &printer) {
    std::string text;
    // One line per refused object, used as the failure message where the list should be empty.
    for (const emulator::Rejection &rejection : printer.rejections()) text += rejection.object + ": " + rejection.reason + "\n";
    return text;
}

// Where the language's test print puts the top left corner of a field `height` dots high.
// KDXT and KDXC place graphics at the print setting's 10,10; KDXC text at 50,50.
enum class Field { Text, Graphic };
// The height matters only for KDXA, whose field bottom sits 10 dots above the label's bottom: a
// 6-dot field starts at 1218 - 10 - 6 = 1202. Any other language gives 120,300.
std::pair<int64_t, int64_t> origin(const std::string &language, uint32_t height, Field field) {
    if (language == "KDXZ") return {20, 150};
    if (language == "KDXT") return {10, 10};
    if (language == "KDXA") return {120, int64_t(kLabelHeight) - 10 - height};  // row 10 from the bottom
    if (language == "KDXC") return field == Field::Text ? std::pair<int64_t, int64_t>{50, 50} : std::pair<int64_t, int64_t>{10, 10};
    return {120, 300};
}

// One font case: its test name, the language, font-make's own options, the printed text, the codes
// the font stores it under, and extra environment entries for runCli.
struct FontCase {
    std::string label;
    std::string language;
    std::vector<std::string> make;      // font-make's options
    std::string text;
    std::vector<uint32_t> codes;        // the text's codes in the font
    std::vector<std::string> environment;
};

void PrintTo(const FontCase &c, std::ostream *out) { *out << c.label; }

const std::vector<std::string> kLatin = {"--face", "DejaVu Sans", "--group", "0", "--set", "0"};

// A case's options go after the shared face, group and set arguments.
std::vector<std::string> latin(std::vector<std::string> more) {
    std::vector<std::string> args = kLatin;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

class BitmapFontTestPrint : public ::testing::TestWithParam<FontCase> {};

// font-make downloads one font to flash, and test-print prints it by its stored name. The label is
// then compared dot for dot with glyphs read back from the stored bytes.
TEST_P(BitmapFontTestPrint, ShowsTheFontsOwnGlyphsSideBySideAtTheFieldOrigin) {
    const FontCase &c = GetParam();
    // A missing language module skips the test instead of failing it.
    if (!moduleAvailable(c.language)) GTEST_SKIP() << moduleFile(c.language) << " is not built";
    auto printer = start(c.language);
    std::vector<std::string> make = {CliParameters(*printer), "font-make"};
    make.insert(make.end(), c.make.begin(), c.make.end());
    make.push_back("--download");
    const auto made = runCli(make, c.environment);
    ASSERT_EQ(made.status, 0) << made.err;
    // The made font must be the only object in flash; none or more stops the test here.
    const std::vector<emulator::StoredObject> fonts = printer->objects(Memory::Flash);
    ASSERT_EQ(fonts.size(), 1u);
    const emulator::StoredObject &font = fonts[0];

    const auto printed = runCli({CliParameters(*printer), "test-print", font.name, "--text", c.text}, c.environment);
    ASSERT_EQ(printed.status, 0) << printed.err;
    const Picture label = onlyLabel(*printer);
    EXPECT_TRUE(printer->rejections().empty()) << rejectionsOf(*printer);

    // The KDXZ test print asks for 16 × 16 dots: the cell's whole multiple, at least 1.
    Picture run = glyphRun(font, c.codes);
    if (c.language == "KDXZ") {
        const auto [width, height] = storedCell(font);
        // An 8 × 8 cell scales by 2 × 2 and a 16 × 16 cell by 1 × 1; a cell over 16 dots gives 0,
        // raised to 1.
        run = scaledBy(run, std::max<uint32_t>(1, 16 / width), std::max<uint32_t>(1, 16 / height));
    }
    // KDXA's test print asks for rotation 3: a half turn.
    if (c.language == "KDXA") run = turnedClockwise(run, 2);
    // A run with no ink would match a blank label, so it must hold some.
    ASSERT_GT(run.inkCount(), 0u);
    const auto [left, top] = origin(c.language, run.height(), Field::Text);
    EXPECT_EQ(label, labelWith(run, left, top)) << "ink " << label.inkCount() << ", meant " << run.inkCount();
}

const std::vector<uint32_t> kHello = {'H', 'e', 'l', 'l', 'o', ' ', 'W', 'o', 'r', 'l', 'd'};

// Case labels become the test names, so each must be unique and made only of letters, digits and
// '_'.
INSTANTIATE_TEST_SUITE_P(
    Languages, BitmapFontTestPrint,
    ::testing::Values(
        FontCase{"KDXZ_fixed", "KDXZ", latin({"--cell", "16x16", "--name", "LAT"}), "Hello World", kHello, {}},
        FontCase{"KDXZ_proportional", "KDXZ", latin({"--proportional", "--name", "PRO"}), "Hello World", kHello, {}},
        FontCase{"KDXZ_small_cell", "KDXZ", latin({"--size", "8", "--cell", "8x8", "--name", "SMALL"}), "Hi", {'H', 'i'}, {}},
        FontCase{"KDXT_fixed", "KDXT", latin({"--cell", "16x16", "--name", "LAT"}), "Hello World", kHello, {}},
        FontCase{"KDXT_proportional", "KDXT", latin({"--proportional", "--name", "PRO"}), "Hello World", kHello, {}},
        FontCase{"KDXC_fixed", "KDXC", latin({"--cell", "24x24", "--size", "18", "--name", "LAT"}), "Hello World", kHello, {}},
        FontCase{"KDXC_proportional", "KDXC", latin({"--proportional", "--name", "PRO"}), "Hello World", kHello, {}},
        FontCase{"KDXE_fixed", "KDXE", latin({"--cell", "16x16", "--name", "a"}), "Hello World", kHello, {}},
        FontCase{"KDXE_proportional", "KDXE", latin({"--proportional", "--name", "b"}), "Hello World", kHello, {}},
        // KDXA takes whole Asian sets only; its test text goes in the code page of the system.
        FontCase{"KDXA_fixed_gb2312", "KDXA",
                 {"--face", "WenQuanYi Micro Hei", "--size", "18", "--cell", "24x24", "--group", "10", "--set", "0", "--id", "3"},
                 "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C",  // 你好世界
                 {0xC4E3, 0xBAC3, 0xCAC0, 0xBDE7},
                 {"KDX_CODEPAGE=936"}}),
    [](const auto &info) { return info.param.label; });

// The installed file of a font family, as fontconfig finds it.
std::string fontFile(const std::string &family) {
    // fc-match prints the matched path with no line end, and reading continues until the output
    // ends. A failed popen leaves the path empty, and pclose runs when pipe leaves scope. The
    // family is placed inside single quotes of a shell command.
    std::unique_ptr<FILE, int (*)(FILE *)> pipe(::popen(("fc-match -f '%{file}' '" + family + "'").c_str(), "r"), ::pclose);
    std::string path;
    char buffer[512];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) path += buffer;
    return path;
}

struct TrueTypeCase {
    std::string language;
    // The em in dots that the asserts below scale from.
    uint32_t em;  // the em the test print asks for, in dots
};

void PrintTo(const TrueTypeCase &c, std::ostream *out) { *out << c.language; }

class TrueTypeTestPrint : public ::testing::TestWithParam<TrueTypeCase> {};

// KDXZ asks for 16 × 16 dots, KDXT for 1 × 1 points (3 dots at 203 dots per inch), KDXC for
// 10 × 10 points (28 dots). A capital H is as high as the face's capital height at that em.
TEST_P(TrueTypeTestPrint, DrawsTheTextAtTheAskedSizeFromTheFieldOrigin) {
    const TrueTypeCase &c = GetParam();
    if (!moduleAvailable(c.language)) GTEST_SKIP() << moduleFile(c.language) << " is not built";
    const std::string file = fontFile("DejaVu Sans");
    // A path not ending in .ttf, an empty one included, skips the test.
    if (!file.ends_with(".ttf")) GTEST_SKIP() << "DejaVu Sans is not installed";
    auto printer = start(c.language);
    const auto downloaded = runCli({CliParameters(*printer), "download-ttf", file, "--name", "DEJAVU"});
    ASSERT_EQ(downloaded.status, 0) << downloaded.err;
    const std::vector<emulator::StoredObject> fonts = printer->objects(Memory::Flash);
    ASSERT_EQ(fonts.size(), 1u);
    // The stored object must be the TrueType font itself, not a bitmap made from it.
    ASSERT_EQ(fonts[0].kind, ObjectKind::TrueTypeFont);

    const auto printed = runCli({CliParameters(*printer), "test-print", fonts[0].name, "--text", "HHHH"});
    ASSERT_EQ(printed.status, 0) << printed.err;
    const Picture label = onlyLabel(*printer);
    EXPECT_TRUE(printer->rejections().empty()) << rejectionsOf(*printer);
    const std::optional<Box> ink = inkBox(label);
    ASSERT_TRUE(ink);
    // Text fields use no height outside KDXA, which has no TrueType case, so 0 is passed.
    const auto [left, top] = origin(c.language, 0, Field::Text);
    // DejaVu Sans: capital height 0.729 em, ascent 0.928 em; four H of 0.752 em advance.
    const double capital = 0.729 * c.em;
    // At em 16 the capital is 11.7 dots, allowed within 1.8, and the ink bottom lies near top +
    // 14.8, within about 2.
    EXPECT_NEAR(double(ink->bottom - ink->top), capital, 1.0 + 0.05 * c.em);
    EXPECT_NEAR(double(ink->bottom), double(top) + 0.928 * c.em, 1.5 + 0.03 * c.em) << "on the baseline";
    EXPECT_GE(int64_t(ink->left), left);
    // The first H may start right of the origin by its side bearing, up to 1 + em / 8 dots: 3 at
    // em 16.
    EXPECT_LE(int64_t(ink->left), left + 1 + int64_t(c.em / 8));
    // Measured from the origin: four advances come to 48.1 dots at em 16, allowed within 3.6.
    EXPECT_NEAR(double(ink->right - left), 4 * 0.752 * c.em, 2.0 + 0.1 * c.em);
}

INSTANTIATE_TEST_SUITE_P(Languages, TrueTypeTestPrint,
                         ::testing::Values(TrueTypeCase{"KDXZ", 16}, TrueTypeCase{"KDXT", 3}, TrueTypeCase{"KDXC", 28}),
                         [](const auto &info) { return info.param.language; });

struct GraphicCase {
    std::string label;
    std::string language;
    std::string name;    // as stored and listed
    std::string format;
    std::string data;
};

void PrintTo(const GraphicCase &c, std::ostream *out) { *out << c.label; }

// 13 × 6, an odd width: GRF byte padding, BMP four-byte rows and PCX even lines all leave blank
// dots past the art. The shape is not symmetric, so a mirrored or turned print would not match.
const Art kLogo = {
    "#######.....#",
    "#.....##...##",
    "#.###..#.#..#",
    "#.....##.#..#",
    "#######...###",
    "...#.........",
};

class GraphicTestPrint : public ::testing::TestWithParam<GraphicCase> {};

TEST_P(GraphicTestPrint, ShowsExactlyTheGraphicsDotsAtItsOrigin) {
    const GraphicCase &c = GetParam();
    if (!moduleAvailable(c.language)) GTEST_SKIP() << moduleFile(c.language) << " is not built";
    auto printer = start(c.language);
    // The object goes straight into flash with no download. A GRF also gets its decoded picture,
    // at 2 bytes a row, the width kLogo's 13 dots need.
    emulator::StoredObject graphic{c.name, ObjectKind::Graphic, c.format, c.data};
    if (c.format == "GRF") graphic.picture = emulator::grfPicture(c.data, 2);
    ASSERT_TRUE(printer->addObject(Memory::Flash, graphic));
    const auto printed = runCli({CliParameters(*printer), "test-print", c.name});
    ASSERT_EQ(printed.status, 0) << printed.err;
    const Picture label = onlyLabel(*printer);
    EXPECT_TRUE(printer->rejections().empty()) << rejectionsOf(*printer);
    // GRF rows are whole bytes wide; the dots past the art are blank.
    const Picture meant = pictureOf(kLogo);
    // KDXA places by height: 1218 - 10 - 6 = 1202 for the 6-row logo.
    const auto [left, top] = origin(c.language, meant.height(), Field::Graphic);
    EXPECT_EQ(label, labelWith(meant, left, top));
}

// The cases cover a palette PNG, 4-bit, white-first 1-bit and 24-bit BMPs, and PCX in every style
// but BlankPalette; the KDXA and KDXE names carry no extension.
INSTANTIATE_TEST_SUITE_P(
    Languages, GraphicTestPrint,
    ::testing::Values(GraphicCase{"KDXZ_GRF", "KDXZ", "LOGO.GRF", "GRF", grfRows(kLogo)},
                      GraphicCase{"KDXZ_PNG", "KDXZ", "LOGO.PNG", "PNG", pngFile(kLogo, true)},
                      GraphicCase{"KDXZ_BMP", "KDXZ", "LOGO.BMP", "BMP", bmpFile(kLogo, {.bits = 4})},
                      GraphicCase{"KDXT_BMP", "KDXT", "LOGO.BMP", "BMP", bmpFile(kLogo, {.bits = 1, .whiteFirst = true})},
                      GraphicCase{"KDXT_PCX", "KDXT", "LOGO.PCX", "PCX", pcxFile(kLogo, PcxStyle::Colours256)},
                      GraphicCase{"KDXA_BMP", "KDXA", "LOGO", "BMP", bmpFile(kLogo, {.bits = 24})},
                      GraphicCase{"KDXA_PCX", "KDXA", "LOGO", "PCX", pcxFile(kLogo, PcxStyle::WhiteFirst)},
                      GraphicCase{"KDXC_PCX", "KDXC", "LOGO.PCX", "PCX", pcxFile(kLogo, PcxStyle::Rgb)},
                      GraphicCase{"KDXE_PCX", "KDXE", "LOGO", "PCX", pcxFile(kLogo)}),
    [](const auto &info) { return info.param.label; });

struct DownloadedGraphic {
    std::string language;
    std::string format;
};

void PrintTo(const DownloadedGraphic &c, std::ostream *out) { *out << c.language << " " << c.format; }

class GraphicDownloadTestPrint : public ::testing::TestWithParam<DownloadedGraphic> {};

// glyphmill-cli graphic --download, then test-print of the name the printer lists: the label
// holds the picture's dots at the origin, whatever the format carried them.
TEST_P(GraphicDownloadTestPrint, ShowsExactlyTheDownloadedPicturesDotsAtItsOrigin) {
    const DownloadedGraphic &c = GetParam();
    if (!moduleAvailable(c.language)) GTEST_SKIP() << moduleFile(c.language) << " is not built";
    auto printer = start(c.language);
    // A 37 × 23 pattern, written as a PNG in the temp directory. The process id, language and
    // format in the name keep concurrent runs apart.
    const images::MonoImage picture = test_graphics::Pattern(37, 23);
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("graphic-" + std::to_string(::getpid()) + "-" + c.language + c.format + ".png");
    images::WriteMonoPng(file, picture);
    const auto downloaded =
        runCli({CliParameters(*printer), "graphic", file.string(), "--format", c.format, "--name", "LOGO", "--download"});
    // The file is removed before the assertion, so a failed download does not leave it behind.
    std::filesystem::remove(file);
    ASSERT_EQ(downloaded.status, 0) << downloaded.err;
    const std::vector<emulator::StoredObject> stored = printer->objects(Memory::Flash);
    // If flash does not hold exactly one object, the printer's rejections are shown.
    ASSERT_EQ(stored.size(), 1u) << rejectionsOf(*printer);

    const auto printed = runCli({CliParameters(*printer), "test-print", stored[0].name});
    ASSERT_EQ(printed.status, 0) << printed.err;
    const Picture label = onlyLabel(*printer);
    EXPECT_TRUE(printer->rejections().empty()) << rejectionsOf(*printer);
    // The expected dots come from the same image through test_graphics::PrinterPicture, whichever
    // format carried them.
    const Picture meant = test_graphics::PrinterPicture(picture);
    const auto [left, top] = origin(c.language, meant.height(), Field::Graphic);
    EXPECT_EQ(label, labelWith(meant, left, top)) << "ink " << label.inkCount() << ", meant " << meant.inkCount();
}

// Test names join language and format, such as KDXZ_GRF.
INSTANTIATE_TEST_SUITE_P(LanguagesAndFormats, GraphicDownloadTestPrint,
                         ::testing::Values(DownloadedGraphic{"KDXZ", "GRF"}, DownloadedGraphic{"KDXZ", "PNG"},
                                           DownloadedGraphic{"KDXZ", "BMP"}, DownloadedGraphic{"KDXT", "BMP"},
                                           DownloadedGraphic{"KDXT", "PCX"}, DownloadedGraphic{"KDXA", "BMP"},
                                           DownloadedGraphic{"KDXA", "PCX"}, DownloadedGraphic{"KDXC", "PCX"},
                                           DownloadedGraphic{"KDXE", "PCX"}),
                         [](const auto &info) { return info.param.language + "_" + info.param.format; });

}  // namespace
}  // namespace emulator_test
