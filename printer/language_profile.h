// What the programs know about each printer command language that is not the language
// module's to say: one row per language, in the order the link settings list them. Every
// decision that depends on the language reads its row here; adding a language adds a row.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "link/memory.h"
#include "printer/status_decoding.h"

namespace printer {

using printer_link::Memory;
using printer_link::MemoryFromName;
using printer_link::MemoryName;

// The kind of the module's file-list query.
enum class QueryKind : uint8_t { AllFiles = 0, Fonts = 1, Graphics = 2 };

// The status query a monitor sends, to a printer on a local port and to one on the network.
struct StatusQueries {
    std::string_view local;
    std::string_view network;
};

struct LanguageProfile {
    std::string_view name;             // "KDXZ"
    int instructionType;               // the monitor's number for the language
    std::vector<Memory> memories;      // the memories its printers have, in list order
    std::vector<QueryKind> listKinds;  // the file-list queries that together list a memory
    // Whether formatting a memory deletes the listed files one by one instead of sending the
    // module's format command for the memory (indexed by Memory).
    std::array<bool, 2> formatDeletesFiles;
    bool trueType;  // takes TrueType and OpenType font files
    bool dataFile;  // takes data files (its printers understand the data-file command)
    // Its bitmap-font command takes several code ranges, so a font may hold any subset of a
    // set; languages that name a whole set by its character count take whole sets only.
    bool bitmapFontSubsets;
    // Its printers call a bitmap font by its number alone, so the name follows the number.
    bool fontNamedByNumber;
    std::string_view fontFileExtension;  // of its saved bitmap font files: "ZKZ"
    StatusQueries status;
    StatusDecoder decodeStatus;  // the reply to the status query as a state text

    bool hasMemory(Memory memory) const;
    bool formatsByDeleting(Memory memory) const { return formatDeletesFiles[static_cast<size_t>(memory)]; }
};

// The command language of a first start: the first row.
inline constexpr std::string_view kDefaultLanguage = "KDXZ";

// Every language, in the order the link settings list them.
std::span<const LanguageProfile> Languages();

// The row of a language name (exact, case matters); null for a name that is none.
const LanguageProfile *FindLanguage(std::string_view name);

// The memory names a language's printers have, in list order; empty for an unknown language.
std::vector<std::string> MemoryNames(std::string_view language);

}  // namespace printer
