// Feeds arbitrary bytes, split at NUL bytes into words, to glyphmill-cli's command-line reader.
// Whatever the words, it must return arguments or throw UsageError, and what it returns must
// name a known command and hold only values its options accept.
#include <cstdlib>
#include <string>
#include <vector>

#include "glyphmill/cli/cli_arguments.h"
#include "printer/language_profile.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::vector<std::string> words(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) words.emplace_back();
        else words.back() += static_cast<char>(data[i]);
    }
    try {
        const glyphmill::cli::Arguments arguments = glyphmill::cli::ParseArguments(words);
        if (arguments.help || arguments.version) return 0;
        require(printer::FindLanguage(arguments.language) != nullptr);
        require(!arguments.command.empty());
        const glyphmill::cli::BitmapFontArguments &font = arguments.font;
        require((!font.group || (*font.group >= 0 && *font.group <= 10)) && (!font.set || *font.set >= 0));
        require(arguments.command != "font-make" || (font.group && font.set && !font.face.empty()));
        require(arguments.command != "font-wrap" || arguments.operands.size() == 1);
        require(!font.cell || (font.cell->width >= 1 && font.cell->width <= 200 && font.cell->height >= 1 &&
                               font.cell->height <= 200));
        require(!font.range || font.range->start <= font.range->end);
        require(!font.id || (*font.id >= 0 && *font.id <= 99));
        require(!arguments.replyTimeoutMs || (*arguments.replyTimeoutMs >= 0 && *arguments.replyTimeoutMs <= 600000));
    } catch (const glyphmill::cli::UsageError &) {
    }
    return 0;
}
