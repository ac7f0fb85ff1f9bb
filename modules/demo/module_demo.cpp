// Loads each language module through its binary interface and shows, per language, the
// free-memory query and a small bitmap-font stream as hex dumps.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "generated/project_version.h"
#include "modules/host/language_module.h"
#include "platform/program_folder.h"

namespace {

// Printed by --help; main checks for --help and --version before it rejects unknown options.
constexpr char kUsage[] = R"(Usage: module-demo [LANGUAGE...]

Loads each language module (KDXZ, KDXT, KDXA, KDXC, KDXE; all of them when none is named) from
the DLL folder beside this program through its binary interface, and prints its free-memory
query for FLASH and a bitmap font of three 8 x 8 glyphs (A to C) as hex dumps.

Options:
  --help     show this text
  --version  show the version
)";

// Prints sixteen bytes a line: a six-digit hex offset, the bytes as hex with blanks padding a
// short last line so the text column stays aligned, then printable ASCII with '.' for the rest.
// For length 20, lines start at 000000 and 000010, the second with four bytes and twelve blank
// slots.
void hexDump(const uint8_t *data, int32_t length) {
    for (int32_t row = 0; row < length; row += 16) {
        std::printf("  %06x ", row);
        for (int32_t i = row; i < row + 16; ++i) {
            if (i < length) std::printf(" %02x", data[i]);
            else std::printf("   ");
        }
        std::printf("  ");
        for (int32_t i = row; i < row + 16 && i < length; ++i)
            std::putchar(data[i] >= 0x20 && data[i] < 0x7f ? data[i] : '.');
        std::putchar('\n');
    }
}

// Three 8 x 8 glyphs ("A", "B", "C") of the printable ASCII row of a code table.
struct SampleFont {
    // One MBCS row (first code, unused, count): 95 codes from 0x20, so 0x20 to 0x7E.
    uint16_t table[3] = {0x20, 0, 95};
    // Row 0, offsets 0x21 to 0x23 from the row's first code, so codes 0x41 to 0x43, three
    // characters, no large set.
    CodeRange range{table, 1, 0, 0x41 - 0x20, 0x41, 0, 0x43 - 0x20, 0x43, 3, 0};
    // MBCS, fixed pitch, 8 x 8 cell, name "a", id 1, memory selector 1 (FLASH).
    FontSetting font{0, 0x20, 0x7e, 1, 8, 8, u"a", 1, 1};
    // One byte per 8-dot row, eight rows a glyph: 24 bytes for the three characters.
    std::vector<uint8_t> glyphs{0x18, 0x24, 0x42, 0x42, 0x7e, 0x42, 0x42, 0x00,   // A
                                0x7c, 0x42, 0x42, 0x7c, 0x42, 0x42, 0x7c, 0x00,   // B
                                0x3c, 0x42, 0x40, 0x40, 0x40, 0x42, 0x3c, 0x00};  // C
};

// Returns 1 when the font procedures are missing or refused and 0 otherwise. A missing memory
// query only prints a note. Errors thrown while loading reach main's handler.
int demo(const std::filesystem::path &folder, const std::string &language) {
    kdx::LanguageModule module(folder, language);
    std::printf("%s (%s)\n", language.c_str(), kdx::LanguageModule::fileFor(folder, language).c_str());

    std::vector<uint8_t> command(KDX_COMMAND_CAPACITY);
    int32_t length = 0;
    // A null pointer means the module lacks the procedure. Selector 1 asks about FLASH.
    auto memCmd = module.procedure<GetModuleMemCmdFn>("GetModuleMemCmd");
    if (memCmd && memCmd(1, command.data(), &length)) {
        std::printf(" free-memory query for FLASH, %d bytes:\n", length);
        hexDump(command.data(), length);
    } else {
        std::printf(" no free-memory query for FLASH\n");
    }

    SampleFont sample;
    auto fontLength = module.procedure<GetBmpFontLengthFn>("GetBmpFontLength");
    auto fontData = module.procedure<GetBmpFontDataFn>("GetBmpFontData");
    if (!fontLength || !fontData) {
        std::printf(" no bitmap-font procedures\n");
        return 1;
    }
    int32_t bound = 0;
    // Never refuses; impossible inputs give 0, and the stream buffer is then empty.
    fontLength(&sample.range, &sample.font, &bound);
    std::vector<uint8_t> stream(static_cast<size_t>(bound));
    // About 128 KiB, so it goes on the heap; make_unique zeroes it, and in fixed pitch the cell
    // width is used instead of its entries.
    auto widths = std::make_unique<WidthTable>();
    // This reuses length from the memory query; a refusal leaves it unchanged and unprinted.
    if (!fontData(&sample.range, &sample.font, widths.get(), sample.glyphs.data(),
                  static_cast<int32_t>(sample.glyphs.size()), stream.data(), &length)) {
        std::printf(" the module refused the sample font\n");
        return 1;
    }
    std::printf(" bitmap font \"a\" (A-C, 8 x 8 dots), %d of at most %d bytes:\n", length, bound);
    hexDump(stream.data(), length);
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string &arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("module-demo %s\n", kdx::kProjectVersion);
            return 0;
        }
    }
    // Runs only after no --help or --version was found; any argument starting with '-', even a
    // lone "-", exits with 2.
    for (const std::string &arg : args)
        if (arg.starts_with('-')) {
            std::fprintf(stderr, "module-demo: unknown option '%s'\n(see module-demo --help)\n", arg.c_str());
            return 2;
        }
    const std::filesystem::path folder = platform::ProgramFolder();
    std::vector<std::string> languages = args;
    if (languages.empty()) languages = {"KDXZ", "KDXT", "KDXA", "KDXC", "KDXE"};
    int failures = 0;
    // Every language is tried even after a failure; the exit code is 1 if any failed.
    for (const std::string &language : languages) {
        try {
            failures += demo(folder, language);
        } catch (const std::exception &error) {
            std::fprintf(stderr, "%s: %s\n", language.c_str(), error.what());
            ++failures;
        }
        std::putchar('\n');
    }
    return failures == 0 ? 0 : 1;
}
