#include "printer/font_file_finding.h"

#include <algorithm>
#include <optional>

#include "kdx/indexed_payload_layout.h"

namespace printer {
namespace {

using namespace kdx::payload;

uint32_t u32At(std::span<const uint8_t> bytes, std::size_t at) {
    return bytes[at] | (uint32_t(bytes[at + 1]) << 8) | (uint32_t(bytes[at + 2]) << 16) | (uint32_t(bytes[at + 3]) << 24);
}

// Reads a file's header from its start, field by field; every read fails past the end.
class HeaderReader {
public:
    explicit HeaderReader(std::span<const uint8_t> file) : file_(file) {}

    std::size_t at() const { return at_; }
    std::size_t left() const { return file_.size() - at_; }
    std::span<const uint8_t> rest() const { return file_.subspan(at_); }

    bool literal(std::string_view text) {
        if (left() < text.size() || !std::equal(text.begin(), text.end(), file_.begin() + at_)) return false;
        at_ += text.size();
        return true;
    }
    // Any bytes up to `end`, which is passed; at most `limit` of them.
    std::optional<std::string> until(char end, std::size_t limit) {
        for (std::size_t i = at_; i < file_.size() && i - at_ <= limit; ++i) {
            if (file_[i] != uint8_t(end)) continue;
            std::string text(file_.begin() + at_, file_.begin() + i);
            at_ = i + 1;
            return text;
        }
        return std::nullopt;
    }
    std::optional<uint64_t> number(std::size_t digits, int base) {
        if (left() < digits) return std::nullopt;
        uint64_t value = 0;
        for (std::size_t i = 0; i < digits; ++i) {
            const char c = char(file_[at_ + i]);
            int digit = -1;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            if (digit < 0) return std::nullopt;
            value = value * uint64_t(base) + uint64_t(digit);
        }
        at_ += digits;
        return value;
    }
    std::optional<uint8_t> byte() {
        if (left() < 1) return std::nullopt;
        return file_[at_++];
    }
    bool skip(uint64_t bytes) {
        if (bytes > left()) return false;
        at_ += std::size_t(bytes);
        return true;
    }

private:
    std::span<const uint8_t> file_;
    std::size_t at_ = 0;
};

// The header of an indexed payload, as far as the file holds it: its stated size, or nothing
// when the bytes are no such header.
std::optional<uint64_t> PayloadSizeStated(std::span<const uint8_t> payload) {
    if (payload.size() < kHeaderSize || payload[0] != kHeaderSize || payload[kEncoding] > 1 ||
        payload[kFixedPitch] > 1 || (payload[kIndexWords] != 1 && payload[kIndexWords] != 2) ||
        u32At(payload, kVersion) != 1)
        return std::nullopt;
    return u32At(payload, kPayloadSize);
}

FontFileFinding Saved(std::vector<std::string> languages, uint64_t length, uint64_t expected, bool whole) {
    FontFileFinding finding;
    finding.kind = FontFileKind::SavedFont;
    finding.languages = std::move(languages);
    finding.length = length;
    finding.expected = expected;
    finding.complete = whole && length == expected;
    return finding;
}

// A saved font whose command carries an indexed payload of `stated` bytes from the reader on:
// whole when the file ends with the payload and the payload's own header agrees.
FontFileFinding SavedWithPayload(std::vector<std::string> languages, const HeaderReader &reader, uint64_t stated,
                                 uint64_t length) {
    const std::optional<uint64_t> own = PayloadSizeStated(reader.rest());
    const bool whole = reader.left() < kHeaderSize ? true : own == stated;
    return Saved(std::move(languages), length, reader.at() + stated, whole);
}

// The finding with the name its printers list the font under, the extension aside.
FontFileFinding Named(FontFileFinding finding, const std::string &name) {
    finding.name = name.substr(0, name.rfind('.'));
    return finding;
}

// KDXZ and KDXT: "~DYR:" or "~DYE:", the name, ",B,T,", the payload's size in ten digits,
// ",10,", the payload.
std::optional<FontFileFinding> ZFamilyFont(std::span<const uint8_t> file) {
    HeaderReader reader(file);
    if (!reader.literal("~DYR:") && !reader.literal("~DYE:")) return std::nullopt;
    const std::optional<std::string> name = reader.until(',', 64);
    if (!name || !reader.literal("B,T,")) return std::nullopt;
    const std::optional<uint64_t> size = reader.number(10, 10);
    if (!size || !reader.literal(",10,")) return std::nullopt;
    return Named(SavedWithPayload({"KDXZ", "KDXT"}, reader, *size, file.size()), *name);
}

// KDXC: "! CISDF", the file name ending in ".FNT", the data's size in eight and its checksum in
// four hexadecimal digits, each line ended by CR LF, then the payload.
std::optional<FontFileFinding> KdxcFont(std::span<const uint8_t> file) {
    HeaderReader reader(file);
    if (!reader.literal("! CISDF\r\n")) return std::nullopt;
    const std::optional<std::string> name = reader.until('\r', 64);
    if (!name || name->size() < 4 || name->substr(name->size() - 4) != ".FNT" || !reader.literal("\n"))
        return std::nullopt;
    const std::optional<uint64_t> size = reader.number(8, 16);
    if (!size || !reader.literal("\r\n")) return std::nullopt;
    const std::optional<uint64_t> sum = reader.number(4, 16);
    if (!sum || !reader.literal("\r\n")) return std::nullopt;
    FontFileFinding finding = Named(SavedWithPayload({"KDXC"}, reader, *size, file.size()), *name);
    if (finding.complete) {
        uint32_t total = 0;
        for (uint8_t b : reader.rest()) total += b;
        finding.complete = uint16_t(0x10000 - (total & 0xFFFF)) == *sum;
    }
    return finding;
}

// KDXA: SOH "D" CR LF STX "b", the module letter, the set's code, the font number in two digits,
// the name and CR, cell width and height in four digits each, the range field (eight
// characters ending in the cell count: four digits for the single-byte and the 2-byte grid
// sets 0, 1, 6 and 7, six for the others), then the cells.
std::optional<FontFileFinding> KdxaFont(std::span<const uint8_t> file) {
    HeaderReader reader(file);
    if (!reader.literal("\x01" "D\r\n\x02" "b")) return std::nullopt;
    const std::optional<uint8_t> letter = reader.byte();
    if (letter != 'A' && letter != 'B') return std::nullopt;
    const std::optional<uint64_t> set = reader.number(1, 10);
    const std::size_t numberAt = reader.at();
    if (!set || !reader.number(2, 10) || !reader.until('\r', 64)) return std::nullopt;
    // Its printers list a font as "A" and its number.
    const std::string name = "A" + std::string(file.begin() + std::ptrdiff_t(numberAt), file.begin() + std::ptrdiff_t(numberAt + 2));
    const std::optional<uint64_t> width = reader.number(4, 10), height = reader.number(4, 10);
    if (!width || !height) return std::nullopt;
    const bool shortCount = *set == 0 || *set == 1 || *set == 6 || *set == 7;
    if (!reader.skip(shortCount ? 4 : 2)) return std::nullopt;
    const std::optional<uint64_t> cells = reader.number(shortCount ? 4 : 6, 10);
    if (!cells) return std::nullopt;
    const uint64_t cellBytes = (*width + 7) / 8 * *height;
    return Named(Saved({"KDXA"}, file.size(), reader.at() + *cells * cellBytes, true), name);
}

// KDXE: CR LF "EK", the quoted name, CR LF "ES", the quoted name, the record count, 0 and the
// cell height; then per character its code, width, bytes per row and rows.
std::optional<FontFileFinding> KdxeFont(std::span<const uint8_t> file) {
    HeaderReader reader(file);
    if (!reader.literal("\r\nEK\"")) return std::nullopt;
    const std::optional<std::string> name = reader.until('"', 16);
    if (!name || !reader.literal("\r\nES\"") || !reader.until('"', 16)) return std::nullopt;
    const std::optional<uint8_t> count = reader.byte(), zero = reader.byte(), height = reader.byte();
    if (!count || zero != 0 || !height) {
        if (!height && reader.left() == 0) return Named(Saved({"KDXE"}, file.size(), 0, false), *name);  // ends in its header
        return std::nullopt;
    }
    uint64_t records = 0;
    while (reader.left() > 0) {
        reader.byte();  // the character's code
        const std::optional<uint8_t> width = reader.byte(), rowBytes = reader.byte();
        if (rowBytes && *rowBytes != (*width + 7) / 8) return std::nullopt;  // no record of this language
        if (!rowBytes || !reader.skip(uint64_t(*rowBytes) * *height))
            return Named(Saved({"KDXE"}, file.size(), 0, false), *name);  // the last record is cut
        ++records;
    }
    if (records > *count) return std::nullopt;
    return Named(Saved({"KDXE"}, file.size(), records == *count ? file.size() : 0, records == *count), *name);
}

bool TrueTypeSignature(std::span<const uint8_t> file) {
    if (file.size() < 4) return false;
    const std::string_view start(reinterpret_cast<const char *>(file.data()), 4);
    return start == std::string_view("\0\1\0\0", 4) || start == "OTTO" || start == "true" || start == "ttcf";
}

}  // namespace

bool FontFileFinding::savedFor(std::string_view language) const {
    return kind == FontFileKind::SavedFont && std::find(languages.begin(), languages.end(), language) != languages.end();
}

bool FontFileFinding::carriesImage() const {
    return kind == FontFileKind::FontImage || savedFor("KDXZ") || savedFor("KDXT") || savedFor("KDXC");
}

std::string FontFileFinding::describe() const {
    std::string text;
    switch (kind) {
        case FontFileKind::SavedFont: {
            text = "a bitmap font saved for ";
            for (std::size_t i = 0; i < languages.size(); ++i) text += (i == 0 ? "" : " or ") + languages[i];
            break;
        }
        case FontFileKind::FontImage: text = "a font image (glyphs and their index without a printer command)"; break;
        case FontFileKind::RawGlyphs:
            return "not a font saved for a printer language nor a font image; it looks like raw glyphs";
        case FontFileKind::TrueType: return "a TrueType or OpenType font, not a bitmap font";
        case FontFileKind::Other:
            return "not a bitmap font: neither a font saved for a printer language, nor a font image, nor raw glyphs";
    }
    if (complete) return text;
    if (expected > length)
        return text + ", cut short (it has " + std::to_string(length) + " of its " + std::to_string(expected) + " bytes)";
    if (expected != 0 && expected < length)
        return text + ", with " + std::to_string(length - expected) + " bytes after its end";
    return text + ", cut short or damaged";
}

FontFileFinding ClassifyFontFile(std::span<const uint8_t> file) {
    for (auto reader : {ZFamilyFont, KdxcFont, KdxaFont, KdxeFont})
        if (std::optional<FontFileFinding> saved = reader(file)) return *saved;

    FontFileFinding finding;
    finding.length = file.size();
    if (const std::optional<uint64_t> stated = PayloadSizeStated(file)) {
        finding.kind = FontFileKind::FontImage;
        finding.expected = *stated;
        finding.complete = *stated == file.size();
        return finding;
    }
    if (TrueTypeSignature(file)) {
        finding.kind = FontFileKind::TrueType;
        return finding;
    }
    const auto zeros = std::count(file.begin(), file.end(), uint8_t{0});
    finding.kind = !file.empty() && uint64_t(zeros) * 4 >= file.size() ? FontFileKind::RawGlyphs : FontFileKind::Other;
    return finding;
}

}  // namespace printer
