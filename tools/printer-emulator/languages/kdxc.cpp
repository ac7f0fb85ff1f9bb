// KDXC: command lines beginning with "! ". Downloads are file frames ("! CISDF", name, size
// in hexadecimal, checksum, data); "! U1 DIR" lists, "! U1 DEL" deletes; labels run from
// "! 0 ..." to "PRINT"; ESC "h" ESC "i" asks for the status. Everything is kept in FLASH.
#include <algorithm>

#include "tools/printer-emulator/byte_text.h"
#include "tools/printer-emulator/language.h"
#include "tools/printer-emulator/languages/labels.h"
#include "tools/printer-emulator/payload_codecs.h"

namespace emulator {
namespace {

// A line still without its end past this many bytes is given up: waitForLine then consumes all the
// input instead of waiting.
constexpr size_t kLongestLine = 1 << 16;
// Every download, listing and delete in this language uses this one memory.
constexpr Memory kMemory = Memory::Flash;

// Two status bytes of flags.
std::string statusReply(const PrinterState &state) {
    // Bits are set one per condition, so several can combine: PaperOut with RibbonOut gives the
    // bytes 0x02 and 0x80, and a clear state gives two zero bytes.
    unsigned first = 0, second = 0;
    if (state.has(Condition::PrinterReset)) first |= 0x10;
    if (state.has(Condition::LowBattery)) first |= 0x08;
    if (state.has(Condition::HeadOpen)) first |= 0x04;
    if (state.has(Condition::PaperOut)) first |= 0x02;
    if (state.has(Condition::Busy)) first |= 0x01;
    if (state.has(Condition::RibbonOut)) second |= 0x80;
    if (state.has(Condition::PaperLow)) second |= 0x40;
    if (state.has(Condition::LabelWaiting)) second |= 0x20;
    if (state.has(Condition::PaperJam)) second |= 0x10;
    return {static_cast<char>(first), static_cast<char>(second)};
}

// Only ASCII letters change and every other byte is left as it is, so the result does not depend
// on the locale.
std::string upper(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return result;
}

// A stored file's kind and format from its extension.
std::pair<ObjectKind, std::string> kindOf(std::string_view fileName) {
    // The last dot decides and case is ignored, so "logo.v2.pcx" is a PCX graphic, while a name
    // with no dot or an unknown extension is a data file.
    const size_t dot = fileName.rfind('.');
    const std::string extension = dot == std::string_view::npos ? "" : upper(fileName.substr(dot + 1));
    if (extension == "FNT") return {ObjectKind::BitmapFont, ""};
    if (extension == "TTF") return {ObjectKind::TrueTypeFont, ""};
    if (extension == "PCX" || extension == "BMP") return {ObjectKind::Graphic, extension};
    return {ObjectKind::DataFile, ""};
}

// The listing: one line per file with its size, a blank line and "N Bytes Free".
std::string directoryReply(const Device &device) {
    std::string reply = "\r\n";
    for (const ListedObject &object : device.list(kMemory)) {
        // Names shorter than 13 characters are padded so the size starts in column 16; "A.PCX"
        // gets 11 spaces. Longer names get three spaces.
        reply += object.name + std::string(object.name.size() < 13 ? 16 - object.name.size() : 3, ' ');
        reply += std::to_string(object.size) + "\r\n";
    }
    reply += "\r\n" + std::to_string(device.freeBytes(kMemory)) + " Bytes Free\r\n";
    return reply;
}

Parsed waitForLine(std::string_view input) {
    // Asking for one more byte than is buffered makes the caller come back once more data arrives.
    return input.size() > kLongestLine ? Parsed::took(input.size()) : Parsed::wait(input.size() + 1);
}

// "! CISDF", the file name, eight hex digits of size and four of checksum, each on its line,
// then the data. The checksum added to the sum of the data bytes gives 0 modulo 65,536.
Parsed fileFrame(std::string_view input, size_t afterCommand, Device &device) {
    // Each line is looked for only after the one before it is found, so nothing is read until all
    // three header lines are complete.
    const auto nameLine = lineAt(input, afterCommand);
    const auto sizeLine = nameLine ? lineAt(input, nameLine->next) : std::nullopt;
    const auto sumLine = sizeLine ? lineAt(input, sizeLine->next) : std::nullopt;
    if (!sumLine) return waitForLine(input);
    const std::string name(trimmed(nameLine->text));
    const std::optional<uint64_t> size = hexValue(trimmed(sizeLine->text));
    const std::optional<uint64_t> checksum = hexValue(trimmed(sumLine->text));
    const size_t start = sumLine->next;
    // Only the header lines are consumed here, so whatever follows is parsed again as commands.
    if (!size || !checksum || name.empty()) {
        device.reject(name, "the file frame cannot be read");
        return Parsed::took(start);
    }
    const auto [kind, format] = kindOf(name);
    // The size is checked against the room before any data is awaited, so an oversized file is
    // rejected as soon as its header is read.
    if (*size > device.room(kMemory, name, kind)) {
        device.reject(name, "it does not fit in " + std::string(memoryName(kMemory)));
        return Parsed::took(start, *size);
    }
    // start never exceeds input.size() because the checksum line was found, so this subtraction
    // cannot wrap.
    if (input.size() - start < *size) return Parsed::wait(start + *size);
    const std::string_view data = input.substr(start, *size);
    uint32_t sum = 0;
    for (char byte : data) sum += static_cast<unsigned char>(byte);
    // Data bytes 0x01 and 0x02 sum to 3, so the checksum must be 0xFFFD: 3 + 0xFFFD = 0x10000,
    // whose low 16 bits are 0.
    if (((sum + *checksum) & 0xFFFF) != 0) {
        device.reject(name, "bad checksum");
        return Parsed::took(start + *size);
    }
    // Fonts must also pass the indexed-font check; a failed frame still consumes its data.
    if (kind == ObjectKind::BitmapFont) {
        if (const auto problem = indexedFontProblem(data)) {
            device.reject(name, *problem);
            return Parsed::took(start + *size);
        }
    }
    StoredObject object{name, kind, format, std::string(data), {}};
    // Fonts get the same format name that fontFormat reports.
    if (kind == ObjectKind::BitmapFont) object.format = "INDEXED";
    if (kind == ObjectKind::Graphic) storeGraphic(device, kMemory, std::move(object));
    else device.store(kMemory, std::move(object));
    return Parsed::took(start + *size);
}

// A label: "! 0 ..." up to "PRINT".
Parsed label(std::string_view input, Device &device) {
    std::vector<std::string_view> lines;
    size_t at = 0;
    while (true) {
        // The status query comes without a line end.
        if (at > 0 && input.substr(at + blankPrefix(input.substr(at))).starts_with(ESC)) return Parsed::took(lineAt(input)->next);
        const auto line = lineAt(input, at);
        if (!line) return waitForLine(input);
        const std::string_view text = trimmed(line->text);
        // Another "! " command also abandons the unfinished label the same way.
        if (at > 0 && (text.starts_with("! ") || text.starts_with(ESC))) return Parsed::took(lineAt(input)->next);
        at = line->next;
        lines.push_back(text);
        // Only the first word is compared, so "PRINT" with arguments ends the label too, and that
        // line is kept among the lines.
        if (text.substr(0, text.find(' ')) == "PRINT") break;
    }
    printLabel(device, input.substr(0, at), labels::kdxc(lines));
    return Parsed::took(at);
}

class Kdxc : public Language {
public:
    std::string_view name() const override { return "KDXC"; }
    std::string_view fontFormat() const override { return "INDEXED"; }

    bool canReport(Condition condition) const override {
        switch (condition) {
            case Condition::PrinterReset:
            case Condition::LowBattery:
            case Condition::HeadOpen:
            case Condition::PaperOut:
            case Condition::Busy:
            case Condition::RibbonOut:
            case Condition::PaperLow:
            case Condition::LabelWaiting:
            case Condition::PaperJam: return true;
            default: return false;
        }
    }

    Parsed parse(std::string_view input, bool, Device &device) const override {
        if (const size_t blank = blankPrefix(input)) return Parsed::took(blank);
        if (input[0] == ESC) {
            // A partial match waits for all four bytes; any other ESC is skipped one byte at a
            // time.
            switch (matchAt(input, "\x1bh\x1bi")) {
                case Match::Yes:
                    device.reply(statusReply(device.state()));
                    return Parsed::took(4);
                case Match::Partial: return Parsed::wait(4);
                case Match::No: return Parsed::took(1);
            }
        }
        const auto line = lineAt(input);
        if (!line) return waitForLine(input);
        const std::string_view text = trimmed(line->text);
        if (text == "! CISDF") return fileFrame(input, line->next, device);
        if (text == "! U1 DIR") {
            device.reply(directoryReply(device));
        } else if (text.starts_with("! U1 DEL ")) {
            device.remove(kMemory, trimmed(text.substr(9)), ObjectGroup::Any);
        } else if (text.size() > 2 && text.starts_with("! ") && text[2] >= '0' && text[2] <= '9') {
            return label(input, device);
        }
        return Parsed::took(line->next);
    }
};

}  // namespace

std::unique_ptr<Language> makeKdxcLanguage() { return std::make_unique<Kdxc>(); }

}  // namespace emulator
