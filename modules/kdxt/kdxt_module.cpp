// KDXT: the downloads and directory queries of the "^"/"~" family, with its own plain-text
// file management and test-print lines ("KILL ", "PUT", "PRINT 1").
#include "kdx/module_abi.h"
#include "modules/common/module_support.h"
#include "modules/common/stream_builder.h"
#include "platform/text_codec.h"
#include "modules/common/z_family.h"

using namespace kdx;

namespace {

// RAM records are deleted with "KILL "; every other memory uses "KILL F,".
WView killPrefix(const FileRecord &record) { return IsRam(record) ? u"KILL " : u"KILL F,"; }

// The code page a font test print announces, chosen by the system's language.
WView codePageText(int languageId) {
    // Any language not listed uses "437".
    switch (languageId) {
        case 2052: return u"936";
        case 1028: return u"950";
        case 1041: return u"932";
        case 1042: return u"949";
        default: return u"437";
    }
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
    WriteFormats(formats, count, u"BMP;PCX;", 2);
}

KDX_EXPORT void GetBmpFontLength(const CodeRange *range, const FontSetting *font, int32_t *length) {
    Report(length, range && font ? zfamily::BitmapFontBound(*range, *font) : 0);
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
                               const uint8_t *payload, int32_t payloadSize, int32_t, int32_t,
                               uint8_t *out, int32_t *length) {
    const WView kind = ViewOf(format);
    if (ViewOf(name).empty() || (kind != u"BMP" && kind != u"PCX") || memory > 1 || !payload || payloadSize < 1)
        return false;
    return zfamily::FileGraphicData(name, kind, memory, payload, payloadSize, out, length);
}

KDX_EXPORT bool GetModuleMemCmd(uint8_t memory, uint8_t *out, int32_t *length) {
    // Neither call checks memory here; the shared code receives it unchanged, with the marker "-
    // ".
    return zfamily::DirectoryCommand(memory, out, length);
}

KDX_EXPORT bool GetModuleMemLen(uint8_t memory, const char *reply, int64_t *freeBytes) {
    return zfamily::FreeBytes(memory, reply, u"-  ", freeBytes);
}

KDX_EXPORT bool GetFileQueryCmd(uint8_t memory, uint8_t kind, uint8_t *out, int32_t *length) {
    // Only kind 0 is accepted; files are listed by the directory command.
    if (kind != 0) return false;
    return zfamily::DirectoryCommand(memory, out, length);
}

KDX_EXPORT bool GetFileQueryResult(uint8_t memory, uint8_t kind, const char *reply, FileRecord *records,
                                   int32_t *count) {
    // The extension table decides which files are listed. ".TTF" entries get the type "Font",
    // which GetFilePrintCmd tests for.
    return zfamily::FileList(memory, kind, reply,
                             {{u".BMP", u"Graphic"}, {u".PCX", u"Graphic"}, {u".TTF", u"Font"}}, records,
                             count);
}

KDX_EXPORT bool GetFileDelCmd(const FileRecord *records, int32_t count, uint8_t *out, int32_t *length) {
    if (!records || count < 1) return false;
    StreamBuilder stream;
    for (int32_t i = 0; i < count; ++i) {
        // Each name is quoted after its memory's KILL prefix.
        stream.text(killPrefix(records[i])).text(u"\"").text(FieldOf(records[i].name)).text(u"\"").text(CRLF);
        if (stream.size() > KDX_COMMAND_CAPACITY) return false;
    }
    return stream.commit(out, length, KDX_COMMAND_CAPACITY);
}

KDX_EXPORT bool GetFileFormatCmd(const FileRecord *records, int32_t count, uint8_t *out, int32_t *length) {
    if (!records || count < 1) return false;
    StreamBuilder stream;
    // Formatting deletes everything by wildcard in the first record's memory only.
    stream.text(killPrefix(records[0])).text(u"\"*\"").text(CRLF);
    return stream.commit(out, length, KDX_COMMAND_CAPACITY);
}

KDX_EXPORT void GetFilePrintCmd(const FileRecord *record, const PrintSetting *print, uint8_t *out,
                                int32_t *length) {
    auto fail = [length] {
        if (length) *length = 0;
    };
    if (!record) return fail();
    const WString x = Decimal(NumberOf(print ? ViewOf(print->x) : WView()));
    const WString y = Decimal(NumberOf(print ? ViewOf(print->y) : WView()));
    const WView name = FieldOf(record->name);
    // The extension is taken after the first dot and uppercased; a name with no dot gets an empty
    // extension.
    const size_t dot = name.find(u'.');
    const WString extension = dot == WView::npos ? WString() : ToUpperAscii(name.substr(dot + 1));
    const bool font = FieldOf(record->type) == u"Font";
    // Non-font records need a BMP or PCX extension, which becomes the PUT suffix: "LOGO.PCX" gives
    // "PUTPCX".
    if (!font && extension != u"BMP" && extension != u"PCX") return fail();

    StreamBuilder stream;
    if (font) {
        // The code page is chosen from the system language when the command is built.
        stream.text(u"CODEPAGE ").text(codePageText(platform::SystemLanguageId())).text(CRLF);
        stream.text(u"CLS").text(CRLF);
        stream.text(u"TEXT ").text(x).text(u",").text(y).text(u",\"").text(name).text(u"\",0,1,1,\"");
        stream.text(print ? ViewOf(print->testText) : WView()).text(u"\"").text(CRLF);
    } else {
        stream.text(u"CLS").text(CRLF);
        stream.text(u"PUT").text(extension).text(u" ").text(x).text(u",").text(y).text(u",\"").text(name);
        stream.text(u"\"").text(CRLF);
    }
    stream.text(u"PRINT 1").text(CRLF);
    // A command that does not fit reports a length of 0.
    if (!stream.commit(out, length, KDX_COMMAND_CAPACITY)) fail();
}

}  // extern "C"
