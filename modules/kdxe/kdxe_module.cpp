// KDXE: short command lines ("N", "P1") and quoted object names; bitmap fonts as one record per
// character; FLASH only for queries.
#include "kdx/module_abi.h"
#include "modules/common/module_support.h"
#include "modules/common/selected_characters.h"
#include "modules/common/stream_builder.h"
#include "modules/common/z_family.h"

using namespace kdx;

namespace {

// (cell bytes + 3) per character, plus the two name lines and three bytes: 17 for a one-letter
// name, two bytes more for each further name byte.
int64_t fontBound(const CodeRange &range, const FontSetting &font) {
    // With an 8x16 cell (16 bytes), 95 characters and a one-letter name, the bound is 19 * 95 + 17
    // = 1822. The 3 bytes per character are the code, width and row-byte fields written before
    // each glyph.
    if (font.cellWidth < 0 || font.cellHeight < 0 || range.charCount < 0) return -1;
    const int64_t cell = (int64_t(font.cellWidth) + 7) / 8 * font.cellHeight;
    const int64_t name = int64_t(AnsiLength(ViewOf(font.fontName)));
    return (cell + 3) * range.charCount + 17 + 2 * (name > 1 ? name - 1 : 0);
}

int64_t graphicBound(const char16_t *name, int32_t payloadSize) {
    // The two header lines hold the name twice and the size: 23 bytes around them.
    const int64_t header = 23 + 2 * int64_t(AnsiLength(ViewOf(name)));
    // A 4-byte name needs 31 header bytes, which are raised to 100 before the payload is added.
    return int64_t(payloadSize) + (header > 100 ? header : 100);
}

WString quoted(WView name) { return u"\"" + WString(name) + u"\""; }

}  // namespace

extern "C" {

KDX_EXPORT void GetCmdUIProp(CmdUIProp *prop) {
    if (!prop) return;
    *prop = CmdUIProp{
        .encodingSupport = 0,     // MBCS only
        .setSizeSupport = 0,      // sets of up to 256 characters
        .tableVariant = 0,        // the second table set
        .widthMode = 2,           // fixed or proportional pitch
        .fontIdSupport = 0,       // fonts go by name
        .maxNameLength = 1        // names of one letter
    };
}

KDX_EXPORT void GetExportImgForm(char16_t *formats, int32_t *count) {
    WriteFormats(formats, count, u"PCX;", 1);
}

KDX_EXPORT void GetBmpFontLength(const CodeRange *range, const FontSetting *font, int32_t *length) {
    Report(length, range && font ? fontBound(*range, *font) : 0);
}

KDX_EXPORT bool GetBmpFontData(const CodeRange *range, const FontSetting *font, const WidthTable *widths,
                               const uint8_t *glyphs, int32_t glyphLength, uint8_t *out, int32_t *length) {
    if (!range || !font || !glyphs || glyphLength < 1 || font->cellWidth < 1 || font->cellHeight < 1)
        return false;
    const bool fixed = IsFixedPitch(*font);
    // Proportional pitch needs a width table, and the set may hold at most 65536 characters.
    if (!fixed && (!widths || range->charCount > 65536)) return false;
    const auto runs = SelectedRuns(*range, font->encoding);
    if (!runs) return false;

    const WView name = ViewOf(font->fontName);
    StreamBuilder stream;
    // The stream first sends the same "EK" line that GetFileDelCmd uses for this font name, then
    // "ES" with the name.
    stream.text(CRLF).text(u"EK").text(quoted(name)).text(CRLF).text(u"ES").text(quoted(name));
    const bool startsAtZero = (range->firstCode & 0xFFFF) == 0;
    // The count byte leaves out one character when the range starts at a code with low byte 0,
    // because such codes are skipped below; 256 characters from code 0 give 255.
    stream.byte(static_cast<uint8_t>(range->charCount - (startsAtZero ? 1 : 0)));
    stream.byte(0).byte(static_cast<uint8_t>(font->cellHeight));

    int64_t read = 0;
    bool covered = true;
    ForEachCharacter(*runs, [&](uint32_t code, int64_t index) {
        if (!covered) return;
        // In fixed pitch every glyph is cellWidth wide; otherwise its width comes from the table
        // by character index.
        const int64_t width = fixed ? font->cellWidth : widths->widths[index];
        const int64_t rowBytes = (width + 7) / 8;
        const int64_t size = rowBytes * font->cellHeight;
        // read counts the glyph bytes used so far, and running past glyphLength fails the whole
        // font.
        if (read + size > glyphLength) {
            covered = false;
            return;
        }
        // Codes whose low byte is 0 write nothing, but their glyph bytes are still counted in read
        // so that later glyphs stay aligned.
        if (code % 256 != 0) {
            // Each character record holds the code's low byte, its width, its bytes per row, and
            // then its rows.
            stream.byte(static_cast<uint8_t>(code)).byte(static_cast<uint8_t>(width)).byte(static_cast<uint8_t>(rowBytes));
            stream.bytes(glyphs + read, size_t(size));
        }
        read += size;
    });
    if (!covered) return false;
    return stream.commit(out, length, ReportableLength(fontBound(*range, *font)));
}

KDX_EXPORT void GetTtfFontLength(const char16_t *, int32_t, int32_t *length) {
    if (length) *length = 0;
}

KDX_EXPORT void GetTtfFontData(const char16_t *, uint8_t, const uint8_t *, int32_t, uint8_t *, int32_t *length) {
    if (length) *length = 0;
}

KDX_EXPORT void GetGraphicDataLength(const char16_t *name, int32_t payloadSize, int32_t *length) {
    Report(length, graphicBound(name, payloadSize));
}

KDX_EXPORT bool GetGraphicData(const char16_t *name, const char16_t *format, uint8_t, const uint8_t *payload,
                               int32_t payloadSize, int32_t, int32_t, uint8_t *out, int32_t *length) {
    const WView graphic = ViewOf(name);
    if (graphic.empty() || ViewOf(format) != u"PCX" || !payload || payloadSize < 1) return false;
    StreamBuilder stream;
    // The graphic is first sent the same "GK" line used to delete it, then "GM" with the quoted
    // name, the decimal size and the payload.
    stream.text(u"GK").text(quoted(graphic)).text(CRLF);
    stream.text(u"GM").text(quoted(graphic)).text(Decimal(payloadSize)).text(CRLF);
    stream.bytes(payload, size_t(payloadSize));
    return stream.commit(out, length, ReportableLength(graphicBound(name, payloadSize)));
}

KDX_EXPORT bool GetModuleMemCmd(uint8_t memory, uint8_t *out, int32_t *length) {
    // Only FLASH is accepted before the shared directory command is used.
    if (memory != 1) return false;
    return zfamily::DirectoryCommand(memory, out, length);
}

KDX_EXPORT bool GetModuleMemLen(uint8_t memory, const char *reply, int64_t *freeBytes) {
    if (memory != 1) return false;
    return zfamily::FreeBytes(memory, reply, u"-   ", freeBytes);
}

KDX_EXPORT bool GetFileQueryCmd(uint8_t memory, uint8_t kind, uint8_t *out, int32_t *length) {
    if (memory != 1 || (kind != 1 && kind != 2)) return false;
    StreamBuilder stream;
    // "UE" lists fonts and "UG" lists graphics.
    stream.text(kind == 1 ? u"UE" : u"UG").text(CRLF);
    return stream.commit(out, length, KDX_COMMAND_CAPACITY);
}

// The reply announces its entry count on its first line; fonts list one entry per line with
// the name before the first ",", graphics one name per line.
KDX_EXPORT bool GetFileQueryResult(uint8_t memory, uint8_t kind, const char *reply, FileRecord *records,
                                   int32_t *count) {
    // count is set from the clamped announced number before any entry is read, so a reply that
    // ends early returns false with count already written.
    if (memory != 1 || (kind != 1 && kind != 2) || !reply || !records || !count) return false;
    const WString whole = ReplyText(reply);
    WView text(whole);
    const WView type = kind == 1 ? u"Bitmap Font" : u"Graphic";
    const WView separator = kind == 1 ? u"," : CRLF;

    const size_t firstLine = text.find(CRLF);
    if (firstLine == WView::npos) return false;
    const int64_t announced = NumberOf(text.substr(0, firstLine));
    // The announced number is clamped to the range 0..KDX_RECORD_CAPACITY.
    const int32_t entries = announced < 0 ? 0 : announced > KDX_RECORD_CAPACITY ? KDX_RECORD_CAPACITY : int32_t(announced);
    *count = entries;
    for (int32_t i = 0; i < entries; ++i) {
        const size_t lineEnd = text.find(CRLF);
        if (lineEnd == WView::npos) return false;
        // Each pass first skips one line, so the first pass skips the count line. For
        // "2\r\nA,…\r\nB,…\r\n" the records are A and B, each read up to "," for fonts or up to
        // CRLF for graphics.
        text = text.substr(lineEnd + 2);
        const size_t end = text.find(separator);
        if (end == WView::npos) return false;
        FillRecord(records[i], u"FLASH", Trim(text.substr(0, end)), type, u"");
    }
    return true;
}

KDX_EXPORT bool GetFileDelCmd(const FileRecord *records, int32_t count, uint8_t *out, int32_t *length) {
    if (!records || count < 1) return false;
    StreamBuilder stream;
    for (int32_t i = 0; i < count; ++i) {
        // Each record is deleted with "EK" if it is a bitmap font, otherwise "GK".
        stream.text(FieldOf(records[i].type) == u"Bitmap Font" ? u"EK" : u"GK");
        stream.text(quoted(FieldOf(records[i].name))).text(CRLF);
        if (stream.size() > KDX_COMMAND_CAPACITY) return false;
    }
    return stream.commit(out, length, KDX_COMMAND_CAPACITY);
}

KDX_EXPORT bool GetFileFormatCmd(const FileRecord *records, int32_t count, uint8_t *out, int32_t *length) {
    if (!records || count < 1) return false;
    StreamBuilder stream;
    // Formatting deletes every font and graphic by wildcard; the records are only checked to be
    // present.
    stream.text(u"EK\"*\"").text(CRLF).text(u"GK\"*\"").text(CRLF);
    return stream.commit(out, length, KDX_COMMAND_CAPACITY);
}

KDX_EXPORT void GetFilePrintCmd(const FileRecord *record, const PrintSetting *print, uint8_t *out,
                                int32_t *length) {
    if (!record) {
        if (length) *length = 0;
        return;
    }
    const WView name = FieldOf(record->name);
    StreamBuilder stream;
    stream.text(u"N").text(CRLF);
    if (FieldOf(record->type) == u"Bitmap Font") {
        // The rotation in degrees is divided by 90, so 270 gives 3, and a missing print setting
        // gives NumberOf of empty text.
        const int64_t rotation = NumberOf(print ? ViewOf(print->rotation) : WView()) / 90;
        stream.text(u"A").text(Decimal(120)).text(u",").text(Decimal(300)).text(u",").text(Decimal(rotation));
        stream.text(u",").text(name).text(u",1,1,N,\"").text(print ? ViewOf(print->testText) : WView());
        stream.text(u"\"").text(CRLF);
    } else {
        stream.text(u"GG").text(Decimal(120)).text(u",").text(Decimal(300)).text(u",").text(quoted(name)).text(CRLF);
    }
    // "N" at the start and "P1" at the end wrap either test line.
    stream.text(u"P1").text(CRLF);
    if (!stream.commit(out, length, KDX_COMMAND_CAPACITY) && length) *length = 0;
}

}  // extern "C"
