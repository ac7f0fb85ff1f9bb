// glyphmill-cli download-font and font-wrap against an emulated printer over TCP: a font saved by
// font-make for the printer's language goes unchanged; a font saved for another language, a cut
// font, a font image, random bytes and a TrueType file are refused with what they are and what
// to do instead, and nothing reaches the printer, unless --as-is insists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "fonts/font_image.h"
#include "fonts/installed_fonts.h"
#include "tests/emulator/child_program.h"

namespace emulator_test {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> readFile(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path &file, const std::vector<uint8_t> &bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

class FontFileDownload : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test: CTest runs the tests side by side.
        folder_ = fs::path(testing::TempDir()) /
                  ("font-file-download-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Emptied first, so files from an earlier run of the same test cannot be taken for this
        // run's output.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }

    // A font of "Glyphmill" saved by font-make for the language, without a printer.
    fs::path savedFont(const std::string &language) {
        // Only languages other than KDXA and KDXE take a subset file, here holding the letters of
        // the word; KDXE is also given the name "a".
        const fs::path file = folder_ / ("font." + language);
        std::vector<std::string> args = {language, "font-make", "--face", "DejaVu Sans", "--group", "0", "--set", "0",
                                         "--output", file.string()};
        if (language != "KDXA" && language != "KDXE") {
            writeFile(folder_ / "subset.txt", {'G', 'l', 'y', 'p', 'h', 'm', 'i', 'l', 'l'});
            args.insert(args.end(), {"--subset", (folder_ / "subset.txt").string()});
        }
        if (language == "KDXE") args.insert(args.end(), {"--name", "a"});
        const auto made = runCli(args);
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function returning a value;
        // the path is returned even when font-make failed.
        EXPECT_EQ(made.status, 0) << made.err;
        return file;
    }

    fs::path fileOf(const std::string &name, const std::vector<uint8_t> &bytes) {
        writeFile(folder_ / name, bytes);
        return folder_ / name;
    }

    fs::path folder_;
};

TEST_F(FontFileDownload, FontSavedForTheLanguageGoesUnchanged) {
    for (const char *language : {"KDXZ", "KDXC"}) {
        SCOPED_TRACE(language);
        emulator::Options options;
        options.language = language;
        emulator::Printer printer(options);
        const fs::path font = savedFont(language);
        const auto sent = runCli({CliParameters(printer), "download-font", font.string()});
        ASSERT_EQ(sent.status, 0) << sent.err;
        EXPECT_NE(sent.out.find("The bitmap font has been downloaded."), std::string::npos) << sent.out;
        // The file, then the listing that confirms the printer holds it.
        const std::vector<std::string> received = printer.receivedStreams();
        ASSERT_GE(received.size(), 2u);
        const std::string &file = received[received.size() - 2];
        // The bytes received must equal the saved file exactly, and flash must then hold one
        // object.
        EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.end()), readFile(font));
        EXPECT_EQ(printer.objects(emulator::Memory::Flash).size(), 1u);
    }
}

struct Refusal {
    std::string label;
    std::string message;  // the start of the language file's text
    std::string finding;  // what the cause says the file is
    std::string instead;  // the command that takes it instead, or empty
};

TEST_F(FontFileDownload, OtherFilesAreRefusedAndNothingIsSentUnlessAsIsInsists) {
    emulator::Options options;
    options.language = "KDXZ";
    emulator::Printer printer(options);

    // The KDXA font is wrong for this KDXZ printer; the font image is the glyph data that
    // FindFontImage finds inside the KDXZ font.
    const std::vector<uint8_t> kdxz = readFile(savedFont("KDXZ"));
    const std::vector<uint8_t> kdxa = readFile(savedFont("KDXA"));
    const auto image = fonts::FindFontImage(kdxz);
    ASSERT_TRUE(image);
    std::vector<uint8_t> random(5000);
    // A fixed seed keeps the random bytes the same on every run.
    std::mt19937 generator(18);
    for (uint8_t &b : random) b = uint8_t(generator());
    // The TrueType case uses the installed file of DejaVu Sans.
    const fs::path trueType = fonts::ResolveInstalledFace("DejaVu Sans", fonts::FontStyle::Regular).file;

    // The cut KDXZ font keeps only its first half.
    const std::vector<std::pair<fs::path, Refusal>> cases = {
        {fileOf("kdxa.ZKA", kdxa),
         {"a KDXA font", "A font saved for KDXA or KDXE keeps its glyphs", "a bitmap font saved for KDXA", ""}},
        {fileOf("cut.ZKZ", std::vector<uint8_t>(kdxz.begin(), kdxz.begin() + std::ptrdiff_t(kdxz.size() / 2))),
         {"a KDXZ font cut short", "The bitmap font file is cut short", "a bitmap font saved for KDXZ or KDXT, cut short", ""}},
        {fileOf("image.bin", std::vector<uint8_t>(image->begin(), image->end())),
         {"a font image", "The file holds glyphs without a printer command", "a font image", "font-wrap converts it"}},
        {fileOf("random.bin", random), {"random bytes", "The file is not a bitmap font.", "not a bitmap font", ""}},
        {trueType, {"a TrueType font", "The file is a TrueType or OpenType font", "a TrueType or OpenType font",
                    "download-ttf downloads it"}},
    };
    for (const auto &[file, refusal] : cases) {
        SCOPED_TRACE(refusal.label);
        // The stream count before the call lets the test tell whether the refused command still
        // reached the printer.
        const std::size_t before = printer.receivedStreams().size();
        const auto refused = runCli({CliParameters(printer), "download-font", file.string()});
        // Exit status 2 marks a refusal; the message must open the error output, prefixed with the
        // program name.
        EXPECT_EQ(refused.status, 2) << refused.err;
        EXPECT_EQ(refused.err.find("glyphmill-cli: " + refusal.message), 0u) << refused.err;
        EXPECT_NE(refused.err.find(refusal.finding), std::string::npos) << refused.err;
        // When instead is empty, find returns 0 and this check passes, so it only constrains the
        // cases that name another command.
        EXPECT_NE(refused.err.find(refusal.instead), std::string::npos) << refused.err;
        // Every refusal must mention --as-is as the way to insist.
        EXPECT_NE(refused.err.find("--as-is"), std::string::npos) << refused.err;
        EXPECT_EQ(refused.out.find("downloaded"), std::string::npos) << refused.out;
        EXPECT_EQ(printer.receivedStreams().size(), before) << "the printer was reached";
    }

    // Insisting sends the bytes as they are, and says what they are.
    const fs::path insisted = cases[3].first;
    const auto sent = runCli({CliParameters(printer), "download-font", insisted.string(), "--as-is"});
    EXPECT_EQ(sent.status, 0) << sent.err;
    EXPECT_NE(sent.err.find("not a bitmap font"), std::string::npos) << sent.err;
    ASSERT_FALSE(printer.receivedStreams().empty());
    const std::string last = printer.receivedStreams().back();
    EXPECT_EQ(std::vector<uint8_t>(last.begin(), last.end()), random);

    // --as-is belongs to download-font only; font-wrap refuses it with status 2.
    const auto misplaced = runCli({CliParameters(printer), "font-wrap", insisted.string(), "--as-is", "--preview",
                                   (folder_ / "p").string()});
    EXPECT_EQ(misplaced.status, 2) << misplaced.err;
    EXPECT_NE(misplaced.err.find("--as-is goes with download-font"), std::string::npos) << misplaced.err;
}

TEST_F(FontFileDownload, FontWrapNamesACutFontAndAFontOfKdxaOrKdxe) {
    const std::vector<uint8_t> kdxz = readFile(savedFont("KDXZ"));
    // Cutting only 7 bytes, unlike the half above, must still be recognised as a cut font rather
    // than taken for raw glyphs.
    const fs::path cut =
        fileOf("cut.ZKZ", std::vector<uint8_t>(kdxz.begin(), kdxz.begin() + std::ptrdiff_t(kdxz.size() - 7)));
    // font-wrap is run with only a language and no printer parameters.
    const auto wrapCut = runCli({"KDXT", "font-wrap", cut.string(), "--output", (folder_ / "out.ZKT").string()});
    EXPECT_EQ(wrapCut.status, 2) << wrapCut.err;
    EXPECT_NE(wrapCut.err.find("The bitmap font file is cut short"), std::string::npos) << wrapCut.err;
    EXPECT_NE(wrapCut.err.find("a bitmap font saved for KDXZ or KDXT, cut short"), std::string::npos) << wrapCut.err;
    EXPECT_EQ(wrapCut.err.find("glyphs of"), std::string::npos) << "taken for raw glyphs: " << wrapCut.err;

    for (const char *language : {"KDXA", "KDXE"}) {
        SCOPED_TRACE(language);
        const fs::path font = savedFont(language);
        // Wrapping a KDXA or KDXE font for KDXZ is refused, naming the language it was saved for.
        const auto wrapped = runCli({"KDXZ", "font-wrap", font.string(), "--encoding", "unicode", "--output",
                                     (folder_ / "out.ZKZ").string()});
        EXPECT_EQ(wrapped.status, 2) << wrapped.err;
        EXPECT_NE(wrapped.err.find("A font saved for KDXA or KDXE keeps its glyphs in that language's own layout"),
                  std::string::npos)
            << wrapped.err;
        EXPECT_NE(wrapped.err.find(std::string("a bitmap font saved for ") + language), std::string::npos) << wrapped.err;
    }
    // No refused run may leave an output file behind.
    EXPECT_FALSE(fs::exists(folder_ / "out.ZKT"));
    EXPECT_FALSE(fs::exists(folder_ / "out.ZKZ"));
}

}  // namespace
}  // namespace emulator_test
