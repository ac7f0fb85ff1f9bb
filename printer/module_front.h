// The bound language module as the programs use it: each of its procedures called in one
// place, with the memory selector and the query kind typed, its command buffers sized and
// checked, and every refusal turned into a cause a user can read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fonts/bitmap_font_capabilities.h"
#include "kdx/module_abi.h"
#include "platform/result.h"
#include "printer/language_profile.h"

namespace kdx {
class LanguageModule;
}

namespace printer {

struct GraphicPayload;

using platform::Failure;
using platform::Outcome;
using platform::Result;

// A command or a whole download stream, as the module built it.
using Command = std::vector<uint8_t>;

class ModuleFront {
public:
    explicit ModuleFront(const kdx::LanguageModule &module) : module_(module) {}

    const std::string &language() const;

    // The free-memory query of a memory, and the free bytes the printer's reply says.
    Result<Command> memoryQuery(Memory memory) const;
    std::optional<int64_t> freeBytes(Memory memory, const std::string &reply) const;

    // A file-list query, and the records the printer's reply lists (at most
    // KDX_RECORD_CAPACITY); nothing when the module cannot read the reply.
    Result<Command> fileQuery(Memory memory, QueryKind kind) const;
    std::optional<std::vector<FileRecord>> fileRecords(Memory memory, QueryKind kind, const std::string &reply) const;

    // The commands that delete or format what the records name.
    Result<Command> deleteCommand(const std::vector<FileRecord> &records) const;
    Result<Command> formatCommand(const std::vector<FileRecord> &records) const;

    // The test print of one record; a module that builds nothing prints no such file.
    Result<Command> printCommand(const FileRecord &record, const PrintSetting &print) const;

    // The TrueType download of a font file under name. An empty stream is the module's answer
    // too (it builds none for this file); only a missing procedure or a file too large for
    // the interface fails.
    Result<Command> trueTypeStream(const std::u16string &name, Memory memory,
                                       const std::vector<uint8_t> &file) const;

    // What kind of bitmap fonts the language takes, read from the module's record; nothing
    // when the module does not say.
    std::optional<fonts::BitmapFontCapabilities> fontCapabilities() const;

    // The bitmap-font download of the glyphs of range in the font's setting, or why the module
    // builds none (a missing procedure, a bound of 0, a refusal).
    Result<Command> bitmapFontStream(const CodeRange &range, const FontSetting &font, const WidthTable &widths,
                                         const std::vector<uint8_t> &glyphs) const;

    // The graphic download formats the language takes, in the module's order ("BMP", "GRF",
    // ...): the names before each ";" of its list, at most `count` of them, read no further than
    // the list's end or its KDX_FORMATS_CAPACITY units, empty names left out. Nothing when the
    // module has no list to give.
    std::optional<std::vector<std::u16string>> graphicFormats() const;

    // The graphic download of a payload under name in format, or why the module builds none
    // (a missing procedure, a payload too large for the interface, a refusal).
    Result<Command> graphicStream(const std::u16string &name, const std::u16string &format, Memory memory,
                                  const GraphicPayload &payload) const;

private:
    template <typename Fn>
    Fn procedure(const char *name) const;
    Failure missing(const char *what) const;
    Failure refused(const char *what) const;

    const kdx::LanguageModule &module_;
};

}  // namespace printer
