// KDXZ: "~" commands act at once (downloads, "~HS" status); "^" commands come in label formats
// from "^XA" to "^XZ" (directory listing "^HW", delete "^ID", format "^JB", test prints).
#include <array>

#include "tools/printer-emulator/byte_text.h"
#include "tools/printer-emulator/languages/caret_family.h"
#include "tools/printer-emulator/languages/labels.h"

namespace emulator {
namespace {

// The status reply: three framed lines, 82 characters, with a "1" flag at fixed positions.
std::string statusReply(const PrinterState &state) {
    // Each line is STX, the fields, ETX and CRLF, and the flag positions count from the reply's
    // first byte, so changing the length of any earlier field moves every flag after it.
    std::string reply = std::string(1, STX) + "030,0,0,0800,000,0,0,0,000,0,0,0" + ETX + CRLF.data() +
                        std::string(1, STX) + "000,0,0,0,0,0,0,0,00000000,0,000" + ETX + CRLF.data() +
                        std::string(1, STX) + "0000,0" + ETX + CRLF.data();
    // For example, 43 lands in the second line: the first line takes 36 bytes (STX, 32 characters,
    // ETX, CRLF), so that line's STX is at 36 and its third field "0" is at 43.
    const std::array<std::pair<Condition, size_t>, 5> flags = {{
        {Condition::PaperOut, 5}, {Condition::Paused, 7}, {Condition::BufferFull, 18},
        {Condition::HeadOpen, 43}, {Condition::LabelWaiting, 53},
    }};
    // The flags are set independently, so several conditions can show at once; these are the same
    // five that canReport accepts.
    for (const auto &[condition, position] : flags)
        if (state.has(condition)) reply[position] = '1';
    return reply;
}

// Applies the host commands of one label format; a format that holds a field is a label.
void runFormat(std::string_view block, Device &device) {
    // Host commands run in the order they appear in the block, and the label is printed only after
    // all of them have run.
    const std::vector<caret::Command> commands = caret::commands(block);
    bool label = false;
    for (const caret::Command &command : commands) {
        const std::string_view params = trimmed(command.params);
        if (command.code == "HW") {
            device.reply(caret::directoryReply(params, device, "  "));
        } else if (command.code == "ID") {
            // A drive letter that names no memory leaves path.memory empty, and the delete is then
            // ignored without a reply.
            const caret::DrivePath path = caret::splitDrive(params);
            if (path.memory) device.remove(*path.memory, path.name, ObjectGroup::Any);
        } else if (command.code == "JB") {
            // Only the first character of the parameter is read as the drive; an empty parameter
            // or an unknown letter formats nothing.
            if (const auto memory = params.empty() ? std::nullopt : caret::driveMemory(params[0]))
                device.format(*memory);
        } else if (command.code == "FD" || command.code == "IM" || command.code == "XG") {
            // Only these codes make the block a label, so a format holding only host commands
            // prints nothing.
            label = true;
        }
    }
    // labels::kdxz gets every command, host ones included, and skips those itself.
    if (label) printLabel(device, block, labels::kdxz(commands));
}

class Kdxz : public Language {
public:
    std::string_view name() const override { return "KDXZ"; }
    std::string_view fontFormat() const override { return "INDEXED"; }

    bool canReport(Condition condition) const override {
        switch (condition) {
            case Condition::PaperOut:
            case Condition::Paused:
            case Condition::BufferFull:
            case Condition::HeadOpen:
            case Condition::LabelWaiting: return true;
            default: return false;
        }
    }

    // The checks run in a fixed order: blanks, then the immediate "~HS", then downloads, then
    // "^XA"…"^XZ" formats, and anything else goes to caret::noise.
    Parsed parse(std::string_view input, bool endOfStream, Device &device) const override {
        if (const size_t blank = blankPrefix(input)) return Parsed::took(blank);
        switch (matchAt(input, "~HS")) {
            case Match::Yes:
                device.reply(statusReply(device.state()));
                return Parsed::took(3);
            // The input is a prefix of "~HS" that was split across reads; waiting here keeps it
            // from being taken as noise.
            case Match::Partial: return Parsed::wait(3);
            case Match::No: break;
        }
        if (const auto download = caret::download(input, endOfStream, device)) return *download;
        if (const auto format = caret::labelFormat(input)) {
            // A format still waiting for its end is not run, so no command is applied from an
            // incomplete block.
            if (!format->parsed.waiting()) runFormat(format->block, device);
            return format->parsed;
        }
        return caret::noise(input);
    }
};

}  // namespace

std::unique_ptr<Language> makeKdxzLanguage() { return std::make_unique<Kdxz>(); }

}  // namespace emulator
