/*
 * Reads the download commands ~DY, ~DG and ~DE of a caret-and-tilde printer language, with helpers
 * for label formats between ^XA and ^XZ, their commands, drive letters and directory replies. A
 * download first reads its comma-ended header. It then checks name, size, drive and room, waits
 * until its data has arrived, and stores the object or rejects it through the Device. A rejection
 * decided from the header alone consumes the header and tells the caller how many data bytes to
 * skip. Incomplete input returns Parsed::wait, and the caller calls again with more bytes from the
 * same start.
 */
#include "tools/printer-emulator/languages/caret_family.h"

#include <algorithm>
#include <cctype>

#include "tools/printer-emulator/byte_text.h"
#include "tools/printer-emulator/graphic_decoding.h"
#include "tools/printer-emulator/payload_codecs.h"

namespace emulator::caret {
namespace {

// A header whose fields do not end within this many bytes is treated as broken rather than awaited
// forever.
constexpr size_t kLongestHeader = 1024;

// The header of a download: the fields between the three command letters and the data,
// each ended by ",". Waits until all `count` commas have arrived.
struct Header {
    // The views point into the input and are valid only while it is.
    std::vector<std::string_view> fields;
    size_t end = 0;  // where the data starts
};
enum class HeaderStatus { Ready, Wait, Broken };

HeaderStatus readHeader(std::string_view input, size_t count, Header &header) {
    // Fields start after the three command letters, such as "~DY".
    size_t at = 3;
    header.fields.clear();
    while (header.fields.size() < count) {
        const size_t comma = input.find(',', at);
        // A comma beyond the limit counts as missing. Once the input is longer than the limit the
        // header can never complete, so it is Broken; before that it may still arrive, so it is
        // Wait.
        if (comma == std::string_view::npos || comma > kLongestHeader)
            return input.size() > kLongestHeader ? HeaderStatus::Broken : HeaderStatus::Wait;
        header.fields.push_back(input.substr(at, comma - at));
        at = comma + 1;
    }
    header.end = at;
    return HeaderStatus::Ready;
}

// A name that already has a dot keeps it: "LOGO.PNG" stays as it is, while "LOGO" with "GRF"
// becomes "LOGO.GRF".
std::string nameWithExtension(std::string_view name, std::string_view extension) {
    if (name.find('.') != std::string_view::npos) return std::string(name);
    return std::string(name) + "." + std::string(extension);
}

// What a "~DY" download holds, told by its format and extension letters.
struct DyKind {
    ObjectKind kind;
    std::string_view extension;
    std::string_view format;
};
// The extension letter picks the kind. Only for "T" does the format letter matter, "b" meaning a
// TrueType font and "B" a bitmap font. Fonts get an empty format here, and bitmap fonts are set to
// "INDEXED" once checked.
std::optional<DyKind> dyKind(std::string_view format, std::string_view extension) {
    if (extension == "T") {
        if (format == "b") return DyKind{ObjectKind::TrueTypeFont, "TTF", ""};
        if (format == "B") return DyKind{ObjectKind::BitmapFont, "TTF", ""};
        return std::nullopt;
    }
    if (extension == "B") return DyKind{ObjectKind::Graphic, "BMP", "BMP"};
    if (extension == "X") return DyKind{ObjectKind::Graphic, "PCX", "PCX"};
    if (extension == "P") return DyKind{ObjectKind::Graphic, "PNG", "PNG"};
    if (extension == "G") return DyKind{ObjectKind::Graphic, "GRF", "GRF"};
    return std::nullopt;
}

// Consumes only the header; `skip` tells the caller to drop that many data bytes unread as they
// arrive.
Parsed rejectHeader(Device &device, std::string name, std::string reason, size_t headerEnd, uint64_t skip = 0) {
    device.reject(std::move(name), std::move(reason));
    return Parsed::took(headerEnd, skip);
}

// ":B64:" Base64 text, then ":" and the four hexadecimal digits of the text's CRC-16.
// `announced` is the PNG file's length, `rowBytes` the bytes a row of its dots takes.
Parsed base64Download(std::string_view input, size_t start, bool endOfStream, Device &device, Memory memory,
                      StoredObject object, uint64_t announced, std::optional<uint64_t> rowBytes) {
    // Starts after the five characters of ":B64:" and scans over Base64 characters and line ends.
    size_t at = start + 5;
    while (at < input.size() && (isBase64Char(input[at]) || input[at] == CR || input[at] == LF)) ++at;
    // Text that runs to the end of the input may go on, so reading resumes with at least one more
    // byte.
    if (at == input.size() && !endOfStream) return Parsed::wait(input.size() + 1);
    if (at < input.size() && input[at] == ':') {
        // Up to four hexadecimal digits after ":" are taken. Input that ends among them waits
        // unless the stream has ended; then the short CRC goes to the decoder, which judges it.
        size_t digits = 0;
        while (at + 1 + digits < input.size() && digits < 4 && std::isxdigit(static_cast<unsigned char>(input[at + 1 + digits])))
            ++digits;
        if (digits < 4 && at + 1 + digits == input.size() && !endOfStream) return Parsed::wait(input.size() + 1);
        at += 1 + digits;
    }
    std::string bytes;
    try {
        // The slice runs from the text to the CRC digits, ":" included, as the decoder expects.
        bytes = decodeBase64WithCrc(input.substr(start + 5, at - start - 5));
    } catch (const GraphicError &error) {
        return rejectHeader(device, object.name, error.what(), at);
    }
    // `announced` counts decoded PNG bytes, not Base64 text. A mismatch consumes the whole text,
    // so none of it is read again as commands.
    if (bytes.size() != announced)
        return rejectHeader(device, object.name,
                            "the Base64 text holds " + std::to_string(bytes.size()) + " bytes, the header announces " +
                                std::to_string(announced),
                            at);
    object.data = std::move(bytes);
    try {
        object.picture = pngPicture(object.data);
    } catch (const GraphicError &error) {
        return rejectHeader(device, object.name, error.what(), at);
    }
    // A row-bytes field, when given, must agree with the decoded picture's stride. The check comes
    // before storing, so a mismatch leaves nothing stored.
    if (rowBytes && *rowBytes != object.picture->stride())
        return rejectHeader(device, object.name,
                            "the header gives " + std::to_string(*rowBytes) + " bytes a row, the PNG file's " +
                                std::to_string(object.picture->width()) + " dots take " +
                                std::to_string(object.picture->stride()),
                            at);
    // A store that does not fit records its own rejection, so its result is not needed here.
    device.store(memory, std::move(object));
    return Parsed::took(at);
}

Parsed dyDownload(std::string_view input, bool endOfStream, Device &device) {
    Header header;
    // The five fields are path, format letter, extension letter, size and row bytes.
    const HeaderStatus status = readHeader(input, 5, header);
    if (status == HeaderStatus::Wait) return Parsed::wait(input.size() + 1);
    if (status == HeaderStatus::Broken) return noise(input);
    const DrivePath path = splitDrive(header.fields[0]);
    const std::optional<DyKind> kind = dyKind(header.fields[1], header.fields[2]);
    const std::optional<uint64_t> size = decimalValue(header.fields[3]);
    const std::string name = kind ? nameWithExtension(path.name, kind->extension) : std::string(path.name);
    // Without a known kind or size no data length can be trusted, so only the header is consumed.
    // Later rejections can skip the announced bytes.
    if (!kind) return rejectHeader(device, name, "unknown object type in the download header", header.end);
    if (!size) return rejectHeader(device, name, "the download header has no size", header.end);
    if (path.name.empty()) return rejectHeader(device, name, "the download has no name", header.end, *size);
    if (!path.memory) return rejectHeader(device, name, "there is no drive " + std::string(1, path.drive) + ":", header.end, *size);

    // PNG graphics may come as Base64 text behind ":B64:"; the size is then the decoded one.
    constexpr std::string_view kBase64 = ":B64:";
    // For a format field of "P", reading waits until enough bytes are there to tell whether
    // ":B64:" follows the header.
    if (header.fields[1] == "P" && input.size() < header.end + kBase64.size() && !endOfStream)
        return Parsed::wait(header.end + kBase64.size());
    const bool base64 = input.substr(header.end).starts_with(kBase64);
    StoredObject object{name, kind->kind, std::string(kind->format), {}};
    // For Base64 data the size counts decoded bytes, not text, so nothing is skipped and the text
    // is left to be read as noise.
    if (*size > device.room(*path.memory, name, kind->kind))
        return rejectHeader(device, name, "it does not fit in " + std::string(memoryName(*path.memory)), header.end,
                            base64 ? 0 : *size);
    if (base64) {
        const std::optional<uint64_t> rowBytes = header.fields[4].empty() ? std::nullopt : decimalValue(header.fields[4]);
        return base64Download(input, header.end, endOfStream, device, *path.memory, std::move(object), *size, rowBytes);
    }
    // Raw data must be all there before anything is stored: a 500-byte object after a 30-byte
    // header waits for 530 bytes.
    if (input.size() - header.end < *size) return Parsed::wait(header.end + *size);
    object.data = std::string(input.substr(header.end, *size));
    // A bitmap font that fails the indexed check is rejected, and its data is consumed with the
    // header.
    if (object.kind == ObjectKind::BitmapFont) {
        if (const auto problem = indexedFontProblem(object.data))
            return rejectHeader(device, name, *problem, header.end + *size);
        object.format = "INDEXED";
    }
    // Graphics go through storeGraphic, which decodes them first and rejects what does not decode.
    if (object.kind == ObjectKind::Graphic) storeGraphic(device, *path.memory, std::move(object));
    else device.store(*path.memory, std::move(object));
    return Parsed::took(header.end + *size);
}

Parsed dgDownload(std::string_view input, bool endOfStream, Device &device) {
    Header header;
    // The three fields are path, total decompressed bytes and bytes per row.
    const HeaderStatus status = readHeader(input, 3, header);
    if (status == HeaderStatus::Wait) return Parsed::wait(input.size() + 1);
    if (status == HeaderStatus::Broken) return noise(input);
    const DrivePath path = splitDrive(header.fields[0]);
    const std::string name = nameWithExtension(path.name, "GRF");
    const std::optional<uint64_t> total = decimalValue(header.fields[1]);
    const std::optional<uint64_t> rowBytes = decimalValue(header.fields[2]);
    // A rejected graphic's data is skipped as noise up to the next command.
    if (!total || !rowBytes) return rejectHeader(device, name, "the graphic header has no size", header.end);
    if (path.name.empty()) return rejectHeader(device, name, "the graphic has no name", header.end);
    if (!path.memory) return rejectHeader(device, name, "there is no drive " + std::string(1, path.drive) + ":", header.end);
    if (*total > device.room(*path.memory, name, ObjectKind::Graphic))
        return rejectHeader(device, name, "it does not fit in " + std::string(memoryName(*path.memory)), header.end);

    // The decoder sees everything after the header and reports how much text it used.
    GrfDecoding rows = decodeGrf(input.substr(header.end), *total, *rowBytes, endOfStream);
    switch (rows.status) {
        case GrfDecoding::Status::NeedMore: return Parsed::wait(input.size() + 1);
        case GrfDecoding::Status::Bad: return rejectHeader(device, name, rows.problem, header.end);
        case GrfDecoding::Status::Complete: break;
    }
    // Data that goes on past the announced size makes the header wrong: the graphic is not kept.
    const size_t end = header.end + rows.consumed;
    // An empty result means it cannot yet tell whether more data follows, so reading waits for
    // another byte.
    const std::optional<bool> more = grfDataFollows(input.substr(end), endOfStream);
    if (!more) return Parsed::wait(input.size() + 1);
    // The rejection consumes the graphic's text up to the announced size, and what follows is read
    // as the next command.
    if (*more) return rejectHeader(device, name, "the graphic data goes on past its " + std::to_string(*total) + " bytes", end);
    // The stored data is the decompressed rows, and their width in bytes goes with them for
    // decoding.
    storeGraphic(device, *path.memory, StoredObject{name, ObjectKind::Graphic, "GRF", std::move(rows.rows), {}}, *rowBytes);
    return Parsed::took(end);
}

// A data file: its size, then twice as many hexadecimal digits.
Parsed deDownload(std::string_view input, Device &device) {
    Header header;
    const HeaderStatus status = readHeader(input, 2, header);
    if (status == HeaderStatus::Wait) return Parsed::wait(input.size() + 1);
    if (status == HeaderStatus::Broken) return noise(input);
    const DrivePath path = splitDrive(header.fields[0]);
    const std::string name = nameWithExtension(path.name, "DAT");
    const std::optional<uint64_t> size = decimalValue(header.fields[1]);
    // Sizes above 2^40 are refused like a missing one, which keeps `digits` far from overflowing.
    if (!size || *size > (uint64_t(1) << 40)) return rejectHeader(device, name, "the data file header has no size", header.end);
    const uint64_t digits = *size * 2;
    if (path.name.empty()) return rejectHeader(device, name, "the data file has no name", header.end, digits);
    if (!path.memory) return rejectHeader(device, name, "there is no drive " + std::string(1, path.drive) + ":", header.end, digits);
    if (*size > device.room(*path.memory, name, ObjectKind::DataFile))
        return rejectHeader(device, name, "it does not fit in " + std::string(memoryName(*path.memory)), header.end, digits);
    // Each byte is two digits: a size of 4 waits for 8 digits after the header.
    if (input.size() - header.end < digits) return Parsed::wait(header.end + digits);
    std::optional<std::string> bytes = decodeHex(input.substr(header.end, digits));
    // Text that is not hexadecimal is rejected, and its digits are consumed.
    if (!bytes) return rejectHeader(device, name, "the data file is not hexadecimal text", header.end + digits);
    device.store(*path.memory, StoredObject{name, ObjectKind::DataFile, "", std::move(*bytes)});
    return Parsed::took(header.end + digits);
}

}  // namespace

// Only drives R and E map to a memory; every other letter has none.
std::optional<Memory> driveMemory(char letter) {
    switch (letter) {
        case 'R': return Memory::Ram;
        case 'E': return Memory::Flash;
        default: return std::nullopt;
    }
}

// "e:LOGO.GRF" gives FLASH, drive 'E' and name "LOGO.GRF". "B:X" gives drive 'B' with no memory. A
// path without a drive is in RAM under drive 'R', whole.
DrivePath splitDrive(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':') {
        const char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
        return DrivePath{driveMemory(drive), drive, path.substr(2)};
    }
    return DrivePath{Memory::Ram, 'R', path};
}

std::optional<Parsed> download(std::string_view input, bool endOfStream, Device &device) {
    // A partial "~D" or exactly "~D" cannot name its command yet, so reading waits for three
    // bytes. Empty means the input is no download, and the caller tries other commands.
    if (matchAt(input, "~D") == Match::Partial || input == "~D") return Parsed::wait(3);
    if (input.starts_with("~DY")) return dyDownload(input, endOfStream, device);
    if (input.starts_with("~DG")) return dgDownload(input, endOfStream, device);
    if (input.starts_with("~DE")) return deDownload(input, device);
    return std::nullopt;
}

// The format runs from ^XA to the first ^XZ after it, both included. The search starts at 3 so ^XZ
// cannot overlap ^XA.
std::optional<LabelFormat> labelFormat(std::string_view input) {
    const Match start = matchAt(input, "^XA");
    if (start == Match::Partial) return LabelFormat{Parsed::wait(3), {}};
    if (start == Match::No) return std::nullopt;
    const size_t end = input.find("^XZ", 3);
    if (end == std::string_view::npos) return LabelFormat{Parsed::wait(input.size() + 1), {}};
    return LabelFormat{Parsed::took(end + 3), input.substr(0, end + 3)};
}

// Splits at every "^". The code is the next two characters in upper case, and the arguments are
// the rest up to the next "^". Text before the first "^" is dropped. "^fo10,20^FDHi" gives {"FO",
// "10,20"} and {"FD", "Hi"}, and a "^" inside field text starts a new command too.
std::vector<Command> commands(std::string_view block) {
    std::vector<Command> list;
    size_t at = block.find('^');
    while (at != std::string_view::npos) {
        const size_t next = block.find('^', at + 1);
        const std::string_view text = block.substr(at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1);
        std::string code(text.substr(0, 2));
        std::transform(code.begin(), code.end(), code.begin(), [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
        list.push_back(Command{std::move(code), text.substr(std::min<size_t>(2, text.size()))});
        at = next;
    }
    return list;
}

// The pattern defaults to "*". Names under 13 characters are padded to 16 columns, so "LOGO.GRF"
// gets 8 spaces, while longer names get 3. A drive with no memory lists nothing and reports 0
// bytes free.
std::string directoryReply(std::string_view path, const Device &device, std::string_view dash) {
    path = trimmed(path);
    const DrivePath where = splitDrive(path);
    const std::string_view pattern = where.name.empty() ? std::string_view("*") : where.name;
    std::string reply = "\r\n- DIR " + std::string(path) + "\r\n";
    uint64_t free = 0;
    if (where.memory) {
        for (const ListedObject &object : device.list(*where.memory)) {
            if (!wildcardMatch(pattern, object.name)) continue;
            reply += "* " + std::string(1, where.drive) + ":" + object.name;
            reply += std::string(object.name.size() < 13 ? 16 - object.name.size() : 3, ' ');
            reply += std::to_string(object.size) + "\r\n";
        }
        free = device.freeBytes(*where.memory);
    }
    reply += "-" + std::string(dash) + std::to_string(free) + " bytes free\r\n";
    return reply;
}

// The search starts at 1, so at least one byte is consumed and the result is never taken for
// waiting.
Parsed noise(std::string_view input) {
    const size_t next = input.find_first_of("^~", 1);
    return Parsed::took(next == std::string_view::npos ? input.size() : next);
}

}  // namespace emulator::caret
