// KDXZ: commands that begin with "^" or "~"; bitmap fonts as the indexed payload behind "~DY".
#include "kdx/module_abi.h"
#include "modules/common/module_support.h"
#include "modules/common/stream_builder.h"
#include "modules/common/z_family.h"

using namespace kdx;

namespace {

// The record type of a listed data file; a data file has no test label.
constexpr const char16_t *kDataFileType = u"Data File";

// Only these four upper-case names are accepted; any other spelling makes GetGraphicData refuse
// the request.
bool isGraphicFormat(WView format) {
    return format == u"BMP" || format == u"PCX" || format == u"GRF" || format == u"PNG";
}

// ^XA, one ^ID line per record, ^XZ.
bool deleteCommand(const FileRecord *records, int32_t count, uint8_t *out, int32_t *length) {
    // A null list or a count below 1 fails. Each record adds "^ID", the drive text, the name and
    // "^FS".
    if (!records || count < 1) return false;
    StreamBuilder stream;
    stream.text(u"^XA").text(CRLF);
    for (int32_t i = 0; i < count; ++i) {
        stream.text(u"^ID").text(zfamily::Drive(IsRam(records[i]))).text(FieldOf(records[i].name));
        stream.text(u"^FS").text(CRLF);
        // Size is checked after each record, so an oversized list fails before commit is reached.
        if (stream.size() > KDX_COMMAND_CAPACITY) return false;
    }
    stream.text(u"^XZ").text(CRLF);
    return stream.commit(out, length, KDX_COMMAND_CAPACITY);
}

}  // namespace

extern "C" {

// The designated initializer replaces the whole structure, so any member it does not name is
// value-initialized.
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
    // BMP, GRF and PNG are offered, with 3 as their count; PCX, which GetGraphicData accepts, is
    // not in this list.
    WriteFormats(formats, count, u"BMP;GRF;PNG;", 3);
}

KDX_EXPORT void GetBmpFontLength(const CodeRange *range, const FontSetting *font, int32_t *length) {
    // A null range or font reports 0, so length is always written.
    if (range && font) Report(length, zfamily::BitmapFontBound(*range, *font));
    else Report(length, 0);
}

KDX_EXPORT bool GetBmpFontData(const CodeRange *range, const FontSetting *font, const WidthTable *widths,
                               const uint8_t *glyphs, int32_t glyphLength, uint8_t *out, int32_t *length) {
    if (!range || !font) return false;
    return zfamily::BitmapFontData(*range, *font, widths, glyphs, glyphLength, out, length);
}

KDX_EXPORT void GetTtfFontLength(const char16_t *name, int32_t fileSize, int32_t *length) {
    Report(length, zfamily::TrueTypeLength(name, fileSize));
}

KDX_EXPORT void GetTtfFontData(const char16_t *name, uint8_t memory, const uint8_t *file, int32_t fileSize,
                               uint8_t *out, int32_t *length) {
    zfamily::TrueTypeData(name, memory, file, fileSize, out, length);
}

KDX_EXPORT void GetGraphicDataLength(const char16_t *name, int32_t payloadSize, int32_t *length) {
    Report(length, zfamily::GraphicLengthBound(name, payloadSize));
}

KDX_EXPORT bool GetGraphicData(const char16_t *name, const char16_t *format, uint8_t memory,
                               const uint8_t *payload, int32_t payloadSize, int32_t imageBytes,
                               int32_t rowBytes, uint8_t *out, int32_t *length) {
    const WView kind = ViewOf(format);
    // The request must have a non-empty name, one of the four formats, memory 0 or 1, and a
    // non-null, non-empty payload.
    if (ViewOf(name).empty() || !isGraphicFormat(kind) || memory > 1 || !payload || payloadSize < 1)
        return false;
    // BMP and PCX are handed whole to FileGraphicData; only GRF and PNG are framed here.
    if (kind == u"BMP" || kind == u"PCX")
        return zfamily::FileGraphicData(name, kind, memory, payload, payloadSize, out, length);
    // Memory 0 chooses the "R:" prefix and 1 chooses "E:". Example: GRF, name LOGO, memory 0, 800
    // and 10 gives "~DGR:LOGO.GRF,800,10," followed by the payload.
    const bool ram = memory == 0;
    StreamBuilder stream;
    if (kind == u"GRF") {
        stream.text(ram ? u"~DGR:" : u"~DGE:").text(ViewOf(name)).text(u".GRF,");
        stream.text(Decimal(imageBytes)).text(u",").text(Decimal(rowBytes)).text(u",");
    } else {
        // ":B64:" is written before the payload as it was passed in; nothing here encodes it.
        stream.text(ram ? u"~DYR:" : u"~DYE:").text(ViewOf(name)).text(u",P,P,");
        stream.text(Decimal(imageBytes)).text(u",").text(Decimal(rowBytes)).text(u",:B64:");
    }
    stream.bytes(payload, size_t(payloadSize));
    // The limit comes from the same GraphicLengthBound that GetGraphicDataLength reports, so both
    // use one size.
    return stream.commit(out, length, ReportableLength(zfamily::GraphicLengthBound(name, payloadSize)));
}

KDX_EXPORT bool GetModuleMemCmd(uint8_t memory, uint8_t *out, int32_t *length) {
    return zfamily::DirectoryCommand(memory, out, length);
}

KDX_EXPORT bool GetModuleMemLen(uint8_t memory, const char *reply, int64_t *freeBytes) {
    return zfamily::FreeBytes(memory, reply, u"-  ", freeBytes);
}

KDX_EXPORT bool GetFileQueryCmd(uint8_t memory, uint8_t kind, uint8_t *out, int32_t *length) {
    // Only kind 0 is answered; it sends the same directory command as GetModuleMemCmd.
    if (kind != 0) return false;
    return zfamily::DirectoryCommand(memory, out, length);
}

// Each extension maps to a record type. ".DAT" gets kDataFileType, which GetFilePrintCmd then
// refuses to print.
KDX_EXPORT bool GetFileQueryResult(uint8_t memory, uint8_t kind, const char *reply, FileRecord *records,
                                   int32_t *count) {
    // Data files are listed too, so that the ones Glyphmill downloads can be seen and deleted.
    return zfamily::FileList(memory, kind, reply,
                             {{u".BMP", u"Graphic"}, {u".GRF", u"Graphic"}, {u".PNG", u"Graphic"},
                              {u".TTF", u"Font"}, {u".DAT", kDataFileType}},
                             records, count);
}

KDX_EXPORT bool GetFileDelCmd(const FileRecord *records, int32_t count, uint8_t *out, int32_t *length) {
    return deleteCommand(records, count, out, length);
}

KDX_EXPORT bool GetFileFormatCmd(const FileRecord *records, int32_t count, uint8_t *out, int32_t *length) {
    if (!records || count < 1) return false;
    // The first record alone decides. A RAM record turns formatting into deleting each listed
    // record; otherwise a single "^JBE" label is sent.
    if (IsRam(records[0])) return deleteCommand(records, count, out, length);
    StreamBuilder stream;
    stream.text(u"^XA").text(CRLF).text(u"^JBE").text(CRLF).text(u"^XZ");
    return stream.commit(out, length, KDX_COMMAND_CAPACITY);
}

KDX_EXPORT void GetFilePrintCmd(const FileRecord *record, const PrintSetting *print, uint8_t *out,
                                int32_t *length) {
    // A null record or a data file reports length 0 and writes nothing.
    if (!record || FieldOf(record->type) == kDataFileType) {
        if (length) *length = 0;
        return;
    }
    const WView drive = zfamily::Drive(IsRam(*record));
    const WView name = FieldOf(record->name);
    StreamBuilder stream;
    stream.text(u"^XA").text(CRLF);
    if (FieldOf(record->type) == u"Font") {
        // Without print settings the font prints an empty field.
        const WView testText = print ? ViewOf(print->testText) : WView();
        StreamBuilder text;
        text.utf8(testText);
        // The limit counts UTF-8 bytes, the form the text is sent in. Text that is too long
        // reports length 0.
        if (text.size() > KDX_TEST_TEXT_UTF8_LIMIT) {
            if (length) *length = 0;
            return;
        }
        // "^CW" binds the stored font file to letter J, and "^CFJ,16,16" then makes J the font for
        // the field below.
        stream.text(u"^CWJ,").text(drive).text(name).text(CRLF);
        stream.text(u"^CI28").text(CRLF).text(u"^CFJ,16,16").text(CRLF);
        // Both branches place their field at origin 20,150.
        stream.text(u"^FO").text(Decimal(20)).text(u",").text(Decimal(150)).text(CRLF);
        stream.text(u"^FD").bytes(text.data(), text.size()).text(u"^FS").text(CRLF).text(u"^XZ").text(CRLF);
    } else {
        stream.text(u"^FO").text(Decimal(20)).text(u",").text(Decimal(150)).text(CRLF);
        stream.text(u"^IM").text(drive).text(name).text(u"^FS").text(CRLF).text(u"^XZ").text(CRLF);
    }
    // A command over capacity reports length 0, never a partial command.
    if (!stream.commit(out, length, KDX_COMMAND_CAPACITY) && length) *length = 0;
}

}  // extern "C"
