// The code tables as constant data, expanded at build time from fonts/code_tables.bin (written
// by tools/code-tables/generate.py). Use the typed view of fonts/code_tables.h instead.
#pragma once

#include <cstdint>
#include <span>

namespace fonts::data {

// Where one table lies in the values: its first value and its number of values.
struct TableLocation {
    uint32_t start;
    uint32_t length;
};

// Every table's values, one table after the other (tables may share values).
std::span<const uint16_t> CodeTableValues();

// The directory of table set 1 or 2 (any other number gives table set 2): two slots per
// character set, ((sets in lower groups) + set index) * 2 + mode.
std::span<const TableLocation> TableDirectory(int tableSet);

}  // namespace fonts::data
