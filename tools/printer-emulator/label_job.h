// A label as a language's interpreter reads it from a print job: the fields it places by the
// language's own rules, ready for the renderer (label_renderer.h) to draw from the objects
// in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tools/printer-emulator/printer_emulator.h"

namespace emulator {

// Clockwise turns of a field.
enum class Turn { None, Quarter, Half, ThreeQuarters };

// Where a field's box lies on the label. The box is the field as drawn, turned; the turn
// happens within it, so the box keeps its corner at the field's origin whatever the turn.
struct Placement {
    int64_t x = 0;  // dots from the left edge to the box's left side
    int64_t y = 0;  // dots from the top edge to its top side, or with fromBottom from the bottom edge to its lower side
    bool fromBottom = false;
    Turn turn = Turn::None;
};

// How the bytes of a text stand for characters.
enum class TextCoding {
    Bytes,     // each byte a code; a bitmap font with double-byte codes takes pairs it holds
    Utf8,      // Unicode characters in UTF-8
    CodePage,  // characters of a code page (an iconv name), as Unicode for Unicode fonts
};

// Two factors or sizes: across and down.
struct Scale {
    uint32_t across = 1;
    uint32_t down = 1;
};

struct TextField {
    std::string font;              // as the job names it
    std::optional<Memory> memory;  // where the job says it is; empty: RAM, then FLASH
    std::string text;              // the bytes as sent
    TextCoding coding = TextCoding::Bytes;
    std::string codePage;          // for TextCoding::CodePage
    // A bitmap font is magnified by whole factors: `factor` as given, or else `dots` divided
    // by the font's cell, rounded down, at least 1. A TrueType font is drawn with an em of
    // `dots`; a language that gives no dots draws no TrueType font.
    std::optional<Scale> factor;
    std::optional<Scale> dots;
    bool reverse = false;  // white on black within the field's box
    Placement at;
};

struct GraphicField {
    std::string name;
    std::optional<Memory> memory;
    Scale factor;
    std::string format;  // the graphic's format the command draws; empty for any
    Placement at;
};

using LabelField = std::variant<TextField, GraphicField>;

struct LabelJob {
    TestPrint record;
    std::vector<LabelField> fields;
    std::vector<std::string> problems;  // commands the interpreter does not draw, and why
    uint32_t copies = 1;
};

}  // namespace emulator
