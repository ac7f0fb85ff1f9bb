// KDXA: commands introduced by SOH or STX; memory addressed by module letter ("A" RAM,
// "B" FLASH); bitmap fonts as fixed-size character cells behind a one-line header.
#include <optional>
#include <vector>

#include "kdx/module_abi.h"
#include "modules/common/module_support.h"
#include "modules/common/selected_characters.h"
#include "modules/common/stream_builder.h"

using namespace kdx;

namespace {

constexpr char16_t SOH = u'\x01';
constexpr char16_t STX = u'\x02';

// Only the low byte of largeSet counts, so a value such as 0x100 still reads as a small set.
bool isLargeSet(const CodeRange &range) { return (range.largeSet & 0xFF) != 0; }
// Codes are compared on their low 16 bits; a negative code wraps first, so -1 becomes 0xFFFF.
uint32_t low16(int32_t code) { return static_cast<uint32_t>(code) & 0xFFFF; }

// Each row is padded to whole bytes: a 12-dot-wide, 16-row cell takes (12+7)/8 = 2 bytes per row,
// 32 bytes in all.
int64_t cellBytes(const FontSetting &font) {
    return (int64_t(font.cellWidth) + 7) / 8 * font.cellHeight;
}

// Cells the stream announces: one per code from firstCode to lastCode for small sets.
int64_t announcedCells(const CodeRange &range) {
    // A large set announces charCount whatever its codes are.
    if (isLargeSet(range)) return range.charCount;
    // For firstCode 0x20 and lastCode 0x7E this gives 95 cells; a reversed range gives 0 rather
    // than a negative count.
    const int64_t span = int64_t(low16(range.lastCode)) - low16(range.firstCode) + 1;
    return span > 0 ? span : 0;
}

// The set code of a large set is told by its character count: each count is one of the
// host's Asian code tables.
std::optional<int> setCode(const CodeRange &range) {
    // Every small set uses set code 0; any other count yields nullopt, which makes GetBmpFontData
    // refuse the font.
    if (!isLargeSet(range)) return 0;
    switch (range.charCount) {
        case 6768: return 1;   // GB2312
        case 13973: return 5;  // Big5
        case 7812: return 7;   // JIS
        case 3336: return 6;   // KSC
        case 28576: return 2;  // GB18030-2000
        default: return std::nullopt;
    }
}

// Builds the range field that follows the cell sizes. Set 0 writes "00", the first code in 2 hex
// digits and the code span in 4 digits (0x20..0x7E gives "00" "20" "0095"). Sets 1, 6 and 7 write
// the first code's high and low bytes in hex, then charCount (first 0x3021 in set 7 gives "30"
// "21" "7812"). The other sets write "00" and charCount in 6 digits. Each field is meant to be 8
// characters, which fontBound counts on.
WString rangeField(const CodeRange &range, int set) {
    const uint32_t first = low16(range.firstCode);
    switch (set) {
        case 0:
            return u"00" + FixedHex(first, 2, false) +
                   FixedDecimal(int64_t(low16(range.lastCode)) - first + 1, 4);
        case 1:
        case 6:
        case 7:
            return FixedHex(first / 256, 2, false) + FixedHex(first % 256, 2, false) +
                   FixedDecimal(range.charCount, 4);
        default:
            return u"00" + FixedDecimal(range.charCount, 6);
    }
}

// Callers pass memory == 0 as RAM, so memory 0 selects "A" and any other value selects "B".
WView moduleLetter(bool ram) { return ram ? u"A" : u"B"; }

// Negative cell sizes report -1. The measured header has the same length as the one GetBmpFontData
// writes: "B000" is as wide as the module letter, the one-digit set code and the two-digit font
// id. The 16 added bytes cover the two 4-digit cell fields and the 8-character range field. For 95
// cells of 32 bytes the payload term is 3040.
int64_t fontBound(const CodeRange &range, const FontSetting &font) {
    if (font.cellWidth < 0 || font.cellHeight < 0) return -1;
    StreamBuilder header;
    header.text(WString{SOH} + u"D" + CRLF + STX + u"bB000").text(ViewOf(font.fontName)).text(u"\r");
    return int64_t(header.size()) + 16 + cellBytes(font) * announcedCells(range);
}

// Small sets: one cell per code from firstCode on, zero cells filling codes the table lacks.
// The walk must not place more cells than the stream announces, which a table whose codes do
// not ascend would make it do.
bool appendSmallSetCells(StreamBuilder &stream, const CodeRange &range, const FontSetting &font,
                         const uint8_t *glyphs, int32_t glyphLength) {
    // The selected code runs drive the walk; if they cannot be built for this encoding, the whole
    // download fails.
    const auto runs = SelectedRuns(range, font.encoding);
    if (!runs) return false;
    const int64_t cell = cellBytes(font);
    const int64_t limit = announcedCells(range);
    // The glyph table must hold charCount cells, because each glyph is read at index * cell below.
    if (int64_t(glyphLength) < cell * range.charCount) return false;

    // A zero-filled cell, written for every code the table skips.
    const std::vector<uint8_t> blank(static_cast<size_t>(cell), 0);
    const int64_t first = low16(range.firstCode);
    int64_t written = 0;
    bool fits = true;
    ForEachCharacter(*runs, [&](uint32_t code, int64_t index) {
        if (!fits) return;
        // behind is how far this code lies past the next free slot. For firstCode 0x20 with 3
        // cells written, the next slot is 0x23, so code 0x26 gives 3 blank cells and then its
        // glyph. A code at or before the slot gets no blanks and goes straight into the slot.
        const int64_t behind = int64_t(code) - first - written;
        const int64_t gap = behind > 0 ? behind : 0;
        // The check runs before any bytes for this code are written. Once fits is false, the walk
        // stops and every later callback returns at once.
        if (written + gap + 1 > limit) {
            fits = false;
            return;
        }
        for (int64_t i = 0; i < gap; ++i) stream.bytes(blank.data(), blank.size());
        written += gap;
        stream.bytes(glyphs + index * cell, static_cast<size_t>(cell));
        ++written;
    });
    return fits;
}

// The graphic header has the same length for every memory and format.
int64_t graphicLength(const char16_t *name, int32_t payloadSize) {
    // "IAB" is as wide as the "I", the module letter and the format letter that GetGraphicData
    // writes, so the bound matches for RAM and FLASH and for both BMP and PCX.
    StreamBuilder header;
    header.text(WString{SOH} + u"D" + CRLF + STX + u"IAB").text(ViewOf(name)).text(u"\r");
    return int64_t(header.size()) + payloadSize;
}

// Delete and format both need a record array holding at least one entry.
bool deleteOrFormatInputs(const FileRecord *records, int32_t count) { return records && count >= 1; }

}  // namespace

extern "C" {

KDX_EXPORT void GetCmdUIProp(CmdUIProp *prop) {
    // A null prop is ignored and nothing is written.
    if (!prop) return;
    *prop = CmdUIProp{
        .encodingSupport = 0,     // MBCS only
        .setSizeSupport = 0,      // sets of up to 256 characters
        .tableVariant = 0,        // the second table set
        .widthMode = 1,           // fixed pitch
        .fontIdSupport = 1,       // fonts go by number
        .maxNameLength = 8        // names of up to 8 bytes
    };
}

KDX_EXPORT void GetExportImgForm(char16_t *formats, int32_t *count) {
    WriteFormats(formats, count, u"BMP;PCX;", 2);
}

KDX_EXPORT void GetBmpFontLength(const CodeRange *range, const FontSetting *font, int32_t *length) {
    // A missing range or font reports 0; fontBound's -1 for negative cell sizes is passed on
    // unchanged.
    Report(length, range && font ? fontBound(*range, *font) : 0);
}

KDX_EXPORT bool GetBmpFontData(const CodeRange *range, const FontSetting *font, const WidthTable *,
                               const uint8_t *glyphs, int32_t glyphLength, uint8_t *out, int32_t *length) {
    // This check requires cell sizes of at least 1, while fontBound only rejects negative sizes.
    if (!range || !font || !glyphs || glyphLength < 1 || font->cellWidth < 1 || font->cellHeight < 1)
        return false;
    const std::optional<int> set = setCode(*range);
    // A large set whose count is not in setCode's list cannot be downloaded.
    if (!set) return false;

    StreamBuilder stream;
    stream.text(WString{SOH} + u"D" + CRLF + STX + u"b").text(moduleLetter(font->memory == 0));
    // After the set digit come the two-digit font id, the name and a CR, then the 4-digit width
    // and height and the range field.
    stream.text(Decimal(*set)).text(FixedDecimal(font->fontId, 2)).text(ViewOf(font->fontName)).text(u"\r");
    stream.text(FixedDecimal(font->cellWidth, 4)).text(FixedDecimal(font->cellHeight, 4));
    stream.text(rangeField(*range, *set));
    if (isLargeSet(*range)) {
        // A large set copies the whole glyph buffer as given; its length is not checked against
        // charCount here.
        stream.bytes(glyphs, size_t(glyphLength));
    } else if (!appendSmallSetCells(stream, *range, *font, glyphs, glyphLength)) {
        return false;
    }
    // The capacity comes from the same fontBound the host was given, so a stream that outgrows the
    // reported length fails to commit.
    return stream.commit(out, length, ReportableLength(fontBound(*range, *font)));
}

KDX_EXPORT void GetTtfFontLength(const char16_t *, int32_t, int32_t *length) {
    // TrueType downloads are not produced here; both calls report a length of 0.
    if (length) *length = 0;
}

KDX_EXPORT void GetTtfFontData(const char16_t *, uint8_t, const uint8_t *, int32_t, uint8_t *, int32_t *length) {
    if (length) *length = 0;
}

KDX_EXPORT void GetGraphicDataLength(const char16_t *name, int32_t payloadSize, int32_t *length) {
    Report(length, graphicLength(name, payloadSize));
}

KDX_EXPORT bool GetGraphicData(const char16_t *name, const char16_t *format, uint8_t memory,
                               const uint8_t *payload, int32_t payloadSize, int32_t, int32_t,
                               uint8_t *out, int32_t *length) {
    const WView kind = ViewOf(format);
    // memory must be 0 (RAM) or 1, and the format must be exactly "BMP" or "PCX".
    if (ViewOf(name).empty() || (kind != u"BMP" && kind != u"PCX") || memory > 1 || !payload || payloadSize < 1)
        return false;
    StreamBuilder stream;
    stream.text(WString{SOH} + u"D" + CRLF + STX + u"I").text(moduleLetter(memory == 0));
    // The format letter is "B" for BMP and "P" for PCX, followed by the name, a CR and the raw
    // payload.
    stream.text(kind == u"BMP" ? u"B" : u"P").text(ViewOf(name)).text(u"\r").bytes(payload, size_t(payloadSize));
    return stream.commit(out, length, ReportableLength(graphicLength(name, payloadSize)));
}

KDX_EXPORT bool GetModuleMemCmd(uint8_t memory, uint8_t *out, int32_t *length) {
    // memory is only range-checked; both memories send the same listing command.
    if (memory > 1) return false;
    StreamBuilder stream;
    stream.text(WString{STX} + u"WF");
    return stream.commit(out, length, KDX_COMMAND_CAPACITY);
}

}  // extern "C"

namespace {

// Skips to the module's section: past one "MODULE" for RAM, three for FLASH.
std::optional<WView> moduleSection(uint8_t memory, WView text) {
    // The RAM section follows the first "MODULE" heading and the FLASH section follows the third.
    // The returned text starts just after the six letters of the heading, and a missing heading
    // yields nullopt.
    const int skips = memory == 0 ? 1 : 3;
    for (int i = 0; i < skips; ++i) {
        const size_t at = text.find(u"MODULE");
        if (at == WView::npos) return std::nullopt;
        text = text.substr(at + 6);
    }
    return text;
}

}  // namespace

extern "C" {

KDX_EXPORT bool GetModuleMemLen(uint8_t memory, const char *reply, int64_t *freeBytes) {
    if (memory > 1 || !reply || !freeBytes) return false;
    const WString whole = ReplyText(reply);
    std::optional<WView> text = moduleSection(memory, whole);
    if (!text) return false;
    // The free-space line runs from "AVAILABLE" to the next CR. For "AVAILABLE: 12345 BYTES\r" the
    // text after the colon and before "BYTES" is " 12345 ", which NumberOf parses.
    const size_t available = text->find(u"AVAILABLE");
    if (available == WView::npos) return false;
    WView line = text->substr(available);
    const size_t cr = line.find(CR);
    if (cr == WView::npos) return false;
    // The line is cut at the CR first, so the colon has to be on the same line as "AVAILABLE".
    line = line.substr(0, cr);
    const size_t colon = line.find(u':');
    if (colon == WView::npos) return false;
    line = line.substr(colon + 1);
    if (const size_t bytes = line.find(u"BYTES"); bytes != WView::npos) line = line.substr(0, bytes);
    *freeBytes = NumberOf(line);
    return true;
}

KDX_EXPORT bool GetFileQueryCmd(uint8_t memory, uint8_t kind, uint8_t *out, int32_t *length) {
    // Kind 1 asks for fonts ("WF") and kind 2 for graphics ("WG"); memory does not change the
    // command.
    if (memory > 1 || (kind != 1 && kind != 2)) return false;
    StreamBuilder stream;
    stream.text(WString{STX} + u"W" + (kind == 1 ? u"F" : u"G"));
    return stream.commit(out, length, KDX_COMMAND_CAPACITY);
}

KDX_EXPORT bool GetFileQueryResult(uint8_t memory, uint8_t kind, const char *reply, FileRecord *records,
                                   int32_t *count) {
    if (memory > 1 || (kind != 1 && kind != 2) || !reply || !records || !count) return false;
    const WString whole = ReplyText(reply);
    std::optional<WView> section = moduleSection(memory, whole);
    if (!section) return false;
    WView text = *section;
    // Skips the rest of the heading line and an LF after it, so the listing starts on the next
    // line and ends where "AVAILABLE" begins.
    const size_t cr = text.find(CR);
    if (cr == WView::npos) return false;
    text = text.substr(cr + 1);
    if (!text.empty() && text.front() == LF) text = text.substr(1);
    const size_t available = text.find(u"AVAILABLE");
    if (available == WView::npos) return false;
    text = text.substr(0, available);

    const WView type = kind == 1 ? u"Bitmap Font" : u"Graphic";
    int32_t filled = 0;
    // Each CR-ended line gives one trimmed name, and a blank line ends the list. Lines beyond
    // KDX_RECORD_CAPACITY are dropped, and count stays at the capacity.
    while (filled < KDX_RECORD_CAPACITY) {
        const size_t end = text.find(CR);
        if (end == WView::npos) break;
        const WView name = Trim(text.substr(0, end));
        if (name.empty()) break;
        // Every record gets the memory asked for and the type that matches the query kind.
        FillRecord(records[filled++], MemoryName(memory), name, type, u"");
        text = text.substr(end + 1);
    }
    *count = filled;
    return true;
}

KDX_EXPORT bool GetFileDelCmd(const FileRecord *records, int32_t count, uint8_t *out, int32_t *length) {
    // One delete line is written per record. Its letter comes from the record's own memory, and
    // "F" is used only for "Bitmap Font" while every other type gets "G".
    if (!deleteOrFormatInputs(records, count)) return false;
    StreamBuilder stream;
    for (int32_t i = 0; i < count; ++i) {
        stream.text(WString{STX} + u"x").text(moduleLetter(IsRam(records[i])));
        stream.text(FieldOf(records[i].type) == u"Bitmap Font" ? u"F" : u"G");
        stream.text(FieldOf(records[i].name)).text(CRLF);
        // The size is checked after each record, so one record too many fails the whole command.
        if (stream.size() > KDX_COMMAND_CAPACITY) return false;
    }
    return stream.commit(out, length, KDX_COMMAND_CAPACITY);
}

KDX_EXPORT bool GetFileFormatCmd(const FileRecord *records, int32_t count, uint8_t *out, int32_t *length) {
    if (!deleteOrFormatInputs(records, count)) return false;
    StreamBuilder stream;
    // Only the first record's memory is used; the other records only satisfy the count check.
    stream.text(WString{STX} + u"q").text(moduleLetter(IsRam(records[0]))).text(CRLF);
    return stream.commit(out, length, KDX_COMMAND_CAPACITY);
}

KDX_EXPORT void GetFilePrintCmd(const FileRecord *record, const PrintSetting *print, uint8_t *out,
                                int32_t *length) {
    // With no record nothing can be printed, so the length becomes 0.
    if (!record) {
        if (length) *length = 0;
        return;
    }
    const WView name = FieldOf(record->name);
    StreamBuilder stream;
    stream.text(WString{STX} + u"L\rN\r");
    if (FieldOf(record->type) == u"Bitmap Font") {
        // A font test prints the name, the fixed 4-digit fields 10 and 120, and the caller's test
        // text, or none if print is null.
        stream.text(u"3911").text(name).text(FixedDecimal(10, 4)).text(FixedDecimal(120, 4));
        stream.text(print ? ViewOf(print->testText) : WView()).text(u"\r");
    } else {
        stream.text(u"1Y11000").text(FixedDecimal(10, 4)).text(FixedDecimal(120, 4)).text(name).text(u"\r");
    }
    stream.text(u"Q0001\rE\r");
    // If the command does not fit, the length reports 0 rather than a partial command.
    if (!stream.commit(out, length, KDX_COMMAND_CAPACITY) && length) *length = 0;
}

}  // extern "C"
