// What the tests of the fonts layer share: the capability records of the printer languages,
// the shipped Setting.xml, and whole sets read straight from the code tables.
#pragma once

#include <filesystem>
#include <vector>

#include "fonts/charset_error.h"
#include "fonts/code_range.h"
#include "fonts/code_tables.h"

namespace fonts::test {

// Group indexes of the group combo.
enum Group { kIso, kOem, kAnsi, kMac, kIbm, kApple, kJis, kKsc, kAdobe, kOther, kAsia };

// Table set 1, both encodings, every set size (KDXZ, KDXT, KDXC).
inline const fonts::BitmapFontCapabilities kBothSizes = fonts::BitmapFontCapabilities::FromRecord({1, 2, 1, 2, 0, 8});
// Table set 2, MBCS only, single-byte sets only, fonts by number: "Asia" offered (KDXA).
inline const fonts::BitmapFontCapabilities kSingleByteWithAsia = fonts::BitmapFontCapabilities::FromRecord({0, 0, 0, 1, 1, 8});
// Table set 2, MBCS only, single-byte sets only, no font numbers (KDXE).
inline const fonts::BitmapFontCapabilities kSingleByteOnly = fonts::BitmapFontCapabilities::FromRecord({0, 0, 0, 2, 0, 1});

inline std::filesystem::path shippedSettings() { return FONTS_SETTING_XML; }

// Every character of a table, as BuildCodeRange makes it from a table index.
inline CodeRange wholeSet(TableSet tableSet, int group, int tableIndex, CodeMode mode) {
    return TableCodeRange(tableSet, group, tableIndex, mode);
}

inline std::vector<CodeRun> runsOf(const CodeTable &table) {
    std::vector<CodeRun> runs;
    for (int32_t i = 0; i < table.runCount(); ++i) runs.push_back(table.run(i));
    return runs;
}

}  // namespace fonts::test
