/*
 * Builds the "~DY" download streams for bitmap fonts, TrueType files and BMP/PCX graphics, plus
 * the "^HW" directory query, and reads free memory and file records back out of its reply. Each
 * download pairs a bound function with a data function, and the data function commits with that
 * bound as its room, so a stream longer than the reported length is refused. Replies are converted
 * from ANSI text before they are searched.
 */
#include "modules/common/z_family.h"

#include "modules/common/indexed_payload.h"
#include "modules/common/module_support.h"
#include "modules/common/stream_builder.h"

namespace kdx::zfamily {
namespace {

WView dirMarker(uint8_t memory) { return memory == 0 ? u"DIR R:*.*" : u"DIR E:*.*"; }

StreamBuilder bitmapHeader(bool ram, WView name, WView size) {
    StreamBuilder stream;
    stream.text(ram ? u"~DYR:" : u"~DYE:").text(name).text(u",B,T,").text(size).text(u",10,");
    return stream;
}

}  // namespace

int64_t BitmapFontBound(const CodeRange &range, const FontSetting &font) {
    const int64_t payload = IndexedPayloadBound(range, font);
    if (payload < 0) return -1;
    // The size field from FixedDecimal is always ten digits, and "~DYE:" is as long as "~DYR:", so
    // measuring with a placeholder gives the exact header length.
    return int64_t(bitmapHeader(false, ViewOf(font.fontName), u"0000000000").size()) + payload;
}

bool BitmapFontData(const CodeRange &range, const FontSetting &font, const WidthTable *widths,
                    const uint8_t *glyphs, int32_t glyphLength, uint8_t *out, int32_t *length) {
    const bool ram = font.memory == 0;
    StreamBuilder payload;
    if (!AppendIndexedPayload(payload, range, font, widths, glyphs, glyphLength)) return false;
    // The payload is built first because the header carries its exact size.
    StreamBuilder stream = bitmapHeader(ram, ViewOf(font.fontName), FixedDecimal(int64_t(payload.size()), 10));
    stream.bytes(payload.data(), payload.size());
    return stream.commit(out, length, ReportableLength(BitmapFontBound(range, font)));
}

int64_t TrueTypeLength(const char16_t *name, int32_t fileSize) {
    StreamBuilder header;
    header.text(u"~DYE:").text(ViewOf(name)).text(u",b,T,").text(Decimal(fileSize)).text(u",,");
    return int64_t(header.size()) + fileSize;
}

void TrueTypeData(const char16_t *name, uint8_t memory, const uint8_t *file, int32_t fileSize,
                  uint8_t *out, int32_t *length) {
    if (fileSize < 0 || (fileSize > 0 && !file)) {
        // A failed call reports length 0 because commit leaves length unchanged when it refuses.
        if (length) *length = 0;
        return;
    }
    StreamBuilder stream;
    stream.text(memory == 0 ? u"~DYR:" : u"~DYE:").text(ViewOf(name)).text(u",b,T,");
    stream.text(Decimal(fileSize)).text(u",,").bytes(file, size_t(fileSize));
    if (!stream.commit(out, length, ReportableLength(TrueTypeLength(name, fileSize))) && length)
        *length = 0;
}

int64_t GraphicLengthBound(const char16_t *name, int32_t payloadSize) {
    // 100 covers every header for names of up to 61 bytes; longer names get their own room.
    // The longest header is the PNG one: 39 bytes around the name.
    const int64_t header = 39 + int64_t(AnsiLength(ViewOf(name)));
    // A 10-byte name needs 49 header bytes and still gets 100; a 70-byte name gets 109.
    return int64_t(payloadSize) + (header > 100 ? header : 100);
}

bool FileGraphicData(const char16_t *name, WView format, uint8_t memory, const uint8_t *payload,
                     int32_t payloadSize, uint8_t *out, int32_t *length) {
    StreamBuilder stream;
    stream.text(memory == 0 ? u"~DYR:" : u"~DYE:").text(ViewOf(name));
    // Only the exact text "BMP" selects the BMP form; any other format is sent as PCX.
    stream.text(format == u"BMP" ? u",B,B," : u",B,X,").text(Decimal(payloadSize)).text(u",,");
    stream.bytes(payload, size_t(payloadSize));
    return stream.commit(out, length, ReportableLength(GraphicLengthBound(name, payloadSize)));
}

bool DirectoryCommand(uint8_t memory, uint8_t *out, int32_t *length) {
    if (memory > 1) return false;
    StreamBuilder stream;
    stream.text(u"^XA").text(CRLF).text(memory == 0 ? u"^HWR:*.*" : u"^HWE:*.*").text(CRLF).text(u"^XZ");
    return stream.commit(out, length, KDX_COMMAND_CAPACITY);
}

bool FreeBytes(uint8_t memory, const char *reply, WView dash, int64_t *freeBytesOut) {
    if (memory > 1 || !reply || !freeBytesOut) return false;
    const WString text = ReplyText(reply);
    const WView all(text);
    if (all.find(dirMarker(memory)) == WView::npos) return false;
    const size_t dashAt = all.find(dash);
    if (dashAt == WView::npos) return false;
    // The dash is searched from the start of the reply, not from the marker onward.
    const WView after = all.substr(dashAt + dash.size());
    // The number is the text between the dash and "bytes free", and NumberOf drops spaces, so " 1
    // 234 567 " reads 1234567; text without digits gives 0 and still counts as found.
    const size_t freeAt = after.find(u"bytes free");
    if (freeAt == WView::npos) return false;
    *freeBytesOut = NumberOf(after.substr(0, freeAt));
    return true;
}

bool FileList(uint8_t memory, uint8_t kind, const char *reply, TypeTable types,
              FileRecord *records, int32_t *count) {
    if (memory > 1 || kind != 0 || !reply || !records || !count) return false;
    const WString whole = ReplyText(reply);
    WView text(whole);
    if (text.find(dirMarker(memory)) == WView::npos) return false;
    const WView entryMarker = memory == 0 ? u"* R:" : u"* E:";

    // Entries of other kinds are passed over without taking room: a printer that holds a
    // hundred stored formats still lists the graphics and fonts behind them.
    int32_t filled = 0;
    // Entries past KDX_RECORD_CAPACITY are left unread, and any return false inside the loop
    // leaves count unwritten.
    while (filled < KDX_RECORD_CAPACITY) {
        const size_t at = text.find(entryMarker);
        if (at == WView::npos) break;
        text = text.substr(at + entryMarker.size());
        const size_t dot = text.find(u'.');
        if (dot == WView::npos) return false;
        const size_t end = dot + 4;  // the end of a three-letter extension
        // The extension includes its dot. For "* R:LOGO.GRF  12345" CRLF this gives ".GRF" and the
        // name "LOGO.GRF"; after one skipped character, LeadingNumber reads the size 12345.
        const WView extension = LeftOf(FromPos(text, dot), 4);
        const WView *type = nullptr;
        // The loop does not stop at a match, so a repeated extension takes the last type listed.
        for (const auto &entry : types)
            if (entry.first == extension) type = &entry.second;
        const WView name = Trim(LeftOf(text, end));
        text = FromPos(text, end + 1);
        if (!type) continue;
        const size_t lineEnd = text.find(CRLF);
        if (lineEnd == WView::npos) return false;
        FileRecord &record = records[filled];
        FillRecord(record, MemoryName(memory), name, *type, Decimal(LeadingNumber(text.substr(0, lineEnd))));
        ++filled;
    }
    *count = filled;
    return true;
}

}  // namespace kdx::zfamily
