// KDXC: command lines beginning with "! "; every download is one file frame (name, size in
// hexadecimal, 16-bit checksum, data). FLASH only.
#include <optional>

#include "kdx/module_abi.h"
#include "modules/common/indexed_payload.h"
#include "modules/common/module_support.h"
#include "modules/common/stream_builder.h"

using namespace kdx;

namespace {

// Frame text around a file named `fileName`: 31 bytes plus the name. 100 covers names of up to
// 69 bytes; longer names get their own room.
int64_t frameRoom(WView fileName) {
    // A name of 8 bytes such as "LOGO.PCX" needs 39 bytes and is raised to 100.
    const int64_t frame = 31 + int64_t(AnsiLength(fileName));
    return frame > 100 ? frame : 100;
}

uint16_t checksum(const uint8_t *data, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i < size; ++i) sum += data[i];
    // The checksum is the two's complement of the 16-bit byte sum, so the sum plus the checksum is
    // 0 mod 0x10000. For bytes 0x01 and 0x02 the sum is 3 and the checksum 0xFFFD; empty data
    // gives 0x10000, which the cast turns into 0.
    return static_cast<uint16_t>(0x10000 - (sum & 0xFFFF));
}

StreamBuilder frameText(WView fileName, int64_t dataSize, uint16_t sum) {
    StreamBuilder stream;
    stream.text(u"! CISDF").text(CRLF).text(fileName).text(CRLF);
    // The data size goes out as 8 hex digits and the checksum as 4.
    stream.text(FixedHex(static_cast<uint32_t>(dataSize), 8, true)).text(CRLF);
    stream.text(FixedHex(sum, 4, true)).text(CRLF);
    return stream;
}

bool writeFrame(WView fileName, const uint8_t *data, size_t size, int64_t room, uint8_t *out, int32_t *length) {
    // The checksum covers exactly the bytes that follow the frame text.
    StreamBuilder stream = frameText(fileName, int64_t(size), checksum(data, size));
    stream.bytes(data, size);
    return stream.commit(out, length, ReportableLength(room));
}

// The extension is always appended, even when the name already has one.
WString withExtension(const char16_t *name, WView extension) { return WString(ViewOf(name)) + WString(extension); }

int64_t fileFrameLength(const char16_t *name, WView extension, int32_t size) {
    return frameRoom(withExtension(name, extension)) + size;
}

std::optional<WView> listedType(WView extension) {
    // Only the exact uppercase extensions match, so ".pcx" is not listed.
    if (extension == u".PCX") return u"Graphic";
    if (extension == u".TTF") return u"True Type Font";
    if (extension == u".FNT") return u"Bitmap Font";
    return std::nullopt;
}

}  // namespace

extern "C" {

KDX_EXPORT void GetCmdUIProp(CmdUIProp *prop) {
    if (!prop) return;
    *prop = CmdUIProp{
        .encodingSupport = 1,     // Unicode only
        .setSizeSupport = 2,      // sets of any size
        .tableVariant = 1,        // the first table set
        .widthMode = 2,           // fixed or proportional pitch
        .fontIdSupport = 0,       // fonts go by name
        .maxNameLength = 8        // names of up to 8 bytes
    };
}

KDX_EXPORT void GetExportImgForm(char16_t *formats, int32_t *count) {
    WriteFormats(formats, count, u"PCX;", 1);
}

KDX_EXPORT void GetBmpFontLength(const CodeRange *range, const FontSetting *font, int32_t *length) {
    // A missing range or font reports 0.
    if (!range || !font) return Report(length, 0);
    const int64_t payload = IndexedPayloadBound(*range, *font);
    // A negative payload bound is reported as -1 rather than being added to the frame room.
    Report(length, payload < 0 ? -1 : frameRoom(withExtension(font->fontName, u".FNT")) + payload);
}

KDX_EXPORT bool GetBmpFontData(const CodeRange *range, const FontSetting *font, const WidthTable *widths,
                               const uint8_t *glyphs, int32_t glyphLength, uint8_t *out, int32_t *length) {
    // Only FLASH (memory 1) is accepted.
    if (!range || !font || font->memory != 1) return false;
    StreamBuilder payload;
    // The payload is built completely first so that the frame's size and checksum describe all of
    // it.
    if (!AppendIndexedPayload(payload, *range, *font, widths, glyphs, glyphLength)) return false;
    const int64_t room = frameRoom(withExtension(font->fontName, u".FNT")) + IndexedPayloadBound(*range, *font);
    return writeFrame(withExtension(font->fontName, u".FNT"), payload.data(), payload.size(), room, out, length);
}

KDX_EXPORT void GetTtfFontLength(const char16_t *name, int32_t fileSize, int32_t *length) {
    Report(length, fileFrameLength(name, u".TTF", fileSize));
}

KDX_EXPORT void GetTtfFontData(const char16_t *name, uint8_t, const uint8_t *file, int32_t fileSize,
                               uint8_t *out, int32_t *length) {
    // A negative size, or a null file with a positive size, reports a length of 0, and so does a
    // frame that does not fit.
    if (fileSize < 0 || (fileSize > 0 && !file) ||
        !writeFrame(withExtension(name, u".TTF"), file, size_t(fileSize), fileFrameLength(name, u".TTF", fileSize),
                    out, length)) {
        if (length) *length = 0;
    }
}

KDX_EXPORT void GetGraphicDataLength(const char16_t *name, int32_t payloadSize, int32_t *length) {
    Report(length, fileFrameLength(name, u".PCX", payloadSize));
}

KDX_EXPORT bool GetGraphicData(const char16_t *name, const char16_t *format, uint8_t, const uint8_t *payload,
                               int32_t payloadSize, int32_t, int32_t, uint8_t *out, int32_t *length) {
    // Only "PCX" is accepted, and the name gets ".PCX" added in the frame.
    if (ViewOf(name).empty() || ViewOf(format) != u"PCX" || !payload || payloadSize < 1) return false;
    return writeFrame(withExtension(name, u".PCX"), payload, size_t(payloadSize),
                      fileFrameLength(name, u".PCX", payloadSize), out, length);
}

KDX_EXPORT bool GetModuleMemCmd(uint8_t memory, uint8_t *out, int32_t *length) {
    // The directory command exists only for FLASH.
    if (memory != 1) return false;
    StreamBuilder stream;
    stream.text(u"! U1 DIR").text(CRLF);
    return stream.commit(out, length, KDX_COMMAND_CAPACITY);
}

KDX_EXPORT bool GetModuleMemLen(uint8_t memory, const char *reply, int64_t *freeBytes) {
    if (memory != 1 || !reply || !freeBytes) return false;
    const WString whole = ReplyText(reply);
    const WView text(whole);
    // The free count is the text between the last LF before "Bytes Free" and the marker; in "\r\n
    // 123456 Bytes Free" that is " 123456 ".
    const size_t marker = text.find(u"Bytes Free");
    if (marker == WView::npos) return false;
    const WView before = text.substr(0, marker);
    const size_t lf = before.rfind(LF);
    if (lf == WView::npos) return false;
    *freeBytes = NumberOf(before.substr(lf + 1));
    return true;
}

KDX_EXPORT bool GetFileQueryCmd(uint8_t memory, uint8_t kind, uint8_t *out, int32_t *length) {
    // Only kind 0 is accepted, and it sends the same directory command as the memory query.
    if (kind != 0) return false;
    return GetModuleMemCmd(memory, out, length);
}

KDX_EXPORT bool GetFileQueryResult(uint8_t memory, uint8_t kind, const char *reply, FileRecord *records,
                                   int32_t *count) {
    if (memory != 1 || kind != 0 || !reply || !records || !count) return false;
    const WString whole = ReplyText(reply);
    WView text(whole);
    // A reply without the free-space marker is not taken as a directory listing.
    if (text.find(u"Bytes Free") == WView::npos) return false;

    // Lines of other kinds (the directory's own lines, unlisted extensions) take no room.
    int32_t filled = 0;
    while (filled < KDX_RECORD_CAPACITY) {
        const size_t end = text.find(CRLF);
        if (end == WView::npos) break;
        const WView line = text.substr(0, end);
        text = text.substr(end + 2);
        const size_t dot = line.find(u'.');
        // Skips lines with no dot and lines with a '*' right after their first dot.
        if (dot == WView::npos || (dot + 1 < line.size() && line[dot + 1] == u'*')) continue;
        // The four characters from the dot give the type. In "LOGO.PCX 1234", ".PCX" makes it a
        // Graphic, the name is the trimmed "LOGO.PCX", and 1234 is the leading number after the
        // extension, stored as decimal text.
        const std::optional<WView> type = listedType(LeftOf(line.substr(dot), 4));
        if (!type) continue;
        const WView name = Trim(LeftOf(line, dot + 4));
        FillRecord(records[filled++], u"FLASH", name, *type, Decimal(LeadingNumber(FromPos(line, dot + 4))));
    }
    *count = filled;
    return true;
}

KDX_EXPORT bool GetFileDelCmd(const FileRecord *records, int32_t count, uint8_t *out, int32_t *length) {
    // Deletion writes one "DEL" line per record and checks the size after each one.
    if (!records || count < 1) return false;
    StreamBuilder stream;
    for (int32_t i = 0; i < count; ++i) {
        stream.text(u"! U1 DEL ").text(FieldOf(records[i].name)).text(CRLF);
        if (stream.size() > KDX_COMMAND_CAPACITY) return false;
    }
    return stream.commit(out, length, KDX_COMMAND_CAPACITY);
}

KDX_EXPORT bool GetFileFormatCmd(const FileRecord *records, int32_t count, uint8_t *out, int32_t *length) {
    // Formatting deletes exactly the records passed in.
    return GetFileDelCmd(records, count, out, length);
}

KDX_EXPORT void GetFilePrintCmd(const FileRecord *record, const PrintSetting *print, uint8_t *out,
                                int32_t *length) {
    auto fail = [length] {
        if (length) *length = 0;
    };
    if (!record) return fail();
    const WView name = FieldOf(record->name);
    const WView type = FieldOf(record->type);
    StreamBuilder stream;
    // The command opens with a blank line and then a fixed header line.
    stream.text(CRLF).text(u"! 0 200 200 300 1").text(CRLF);
    if (type == u"Graphic") {
        // x and y are parsed as numbers and rewritten in decimal, so text that is not a number
        // gives whatever NumberOf returns.
        const WString x = Decimal(NumberOf(print ? ViewOf(print->x) : WView()));
        const WString y = Decimal(NumberOf(print ? ViewOf(print->y) : WView()));
        stream.text(u"PCX ").text(x).text(u" ").text(y).text(u" !<").text(name).text(CRLF);
    } else {
        StreamBuilder text;
        // The test text is encoded to UTF-8 in a separate builder so its length can be checked
        // before anything is added to the command.
        text.utf8(print ? ViewOf(print->testText) : WView());
        if (text.size() > KDX_TEST_TEXT_UTF8_LIMIT) return fail();
        stream.text(u"ENCODING UTF-8").text(CRLF);
        // "ST" and its four numbers are used only for "True Type Font". Bitmap fonts, and any type
        // other than Graphic, get "T".
        stream.text(type == u"True Type Font" ? u"ST " : u"T ").text(name);
        stream.text(type == u"True Type Font" ? u" 10 10 50 50 " : u" 00 50 50 ");
        stream.bytes(text.data(), text.size()).text(CRLF);
    }
    stream.text(u"PRINT").text(CRLF);
    // A command that does not fit reports a length of 0.
    if (!stream.commit(out, length, KDX_COMMAND_CAPACITY)) fail();
}

}  // extern "C"
