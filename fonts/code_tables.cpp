/*
 * Gives typed access to the constant code tables. RunWidth fixes how many values make up one run
 * and rejects FileOrder. CodeTable reads runs from a pointer to those packed values. FindCodeTable
 * turns table set, group, index and mode into a directory slot and then into a pointer into
 * CodeTableValues.
 */
#include "fonts/code_tables.h"

#include <string>

#include "fonts/charset_error.h"
#include "fonts/code_table_data.h"

namespace fonts {

int RunWidth(CodeMode mode) {
    if (mode == CodeMode::Mbcs) return 3;
    if (mode == CodeMode::Unicode) return 2;
    throw CharsetError(CharsetError::Cause::BadMode, "code tables exist only for MBCS and Unicode");
}

CodeTable::CodeTable(const uint16_t *values, int32_t runCount, CodeMode mode)
    : values_(values), runCount_(runCount), mode_(mode) {
    // Called for its throw alone, so no CodeTable exists in FileOrder and run() can always use a
    // valid width.
    RunWidth(mode);
}

CodeRun CodeTable::run(int32_t index) const {
    // The product is taken in 64 bits so that a large index times the width cannot overflow int32.
    const uint16_t *row = values_ + int64_t(index) * RunWidth(mode_);
    if (mode_ == CodeMode::Mbcs) return {row[0], row[1], row[2]};
    // A Unicode row holds (Unicode, count), so the code is the Unicode value itself.
    return {row[0], row[0], row[1]};
}

int64_t CodeTable::characterCount() const {
    int64_t count = 0;
    for (int32_t i = 0; i < runCount_; ++i) count += run(i).count;
    return count;
}

CodeTable FindCodeTable(TableSet tableSet, int group, int tableIndex, CodeMode mode) {
    const int width = RunWidth(mode);
    if (tableIndex < 0 || tableIndex >= SetCount(group, tableSet))
        throw CharsetError(CharsetError::Cause::NoSuchSet, "group " + std::to_string(group) + " has no table " +
                                                               std::to_string(tableIndex));
    // Two slots per set, MBCS first: with 3 sets in lower groups, index 2 in Unicode mode gives (3
    // + 2) * 2 + 1 = 11.
    const int slot = (SetsBefore(group, tableSet) + tableIndex) * 2 + static_cast<int>(mode);
    const auto directory = data::TableDirectory(static_cast<int>(tableSet));
    if (static_cast<std::size_t>(slot) >= directory.size())
        throw CharsetError(CharsetError::Cause::NoSuchSet, "the table directory has no slot " + std::to_string(slot));
    const data::TableLocation location = directory[static_cast<std::size_t>(slot)];
    // Values left over after dividing by the width belong to no whole run and are not counted.
    return CodeTable(data::CodeTableValues().data() + location.start, static_cast<int32_t>(location.length) / width,
                     mode);
}

}  // namespace fonts
