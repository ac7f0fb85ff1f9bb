// KDXC labels, from the lines of a label from "! offset hres vres height quantity" to
// "PRINT":
//
// - "T font size x y text" (also "TEXT"; "T90", "T180", "T270" turn it counter-clockwise):
//   the text's box has its top left corner x dots from the left edge, plus the label's
//   offset, and y from the top; the font is a stored font's name. The size field chooses
//   among the sizes of the printer's own fonts and leaves a stored bitmap font at its cell.
// - "ST font width height x y text" (also "SCALE-TEXT"): text in a stored TrueType font
//   with an em of width × height points (1 point is 203/72 dots, rounded).
// - "PCX x y !<NAME": a stored graphic with its top left corner at x,y.
// - "ENCODING UTF-8" reads the text as UTF-8; "ENCODING ASCII" as single bytes (the
//   default); GB18030, GBK, BIG5 and the like as those code pages.
// - The quantity of the first line is the number of copies.
// Other lines are not drawn.
#include <algorithm>

#include "tools/printer-emulator/byte_text.h"
#include "tools/printer-emulator/languages/labels.h"
#include "tools/printer-emulator/text_codes.h"

namespace emulator::labels {
namespace {

// The line's words after the command: `count` single words, then the rest of the line.
std::optional<std::vector<std::string_view>> words(std::string_view line, size_t count) {
    std::vector<std::string_view> result;
    for (size_t i = 0; i < count; ++i) {
        line = line.substr(std::min(line.size(), line.find_first_not_of(' ')));
        const size_t end = line.find(' ');
        if (line.empty()) return std::nullopt;
        result.push_back(line.substr(0, end));
        line = end == std::string_view::npos ? std::string_view() : line.substr(end + 1);
    }
    result.push_back(line);
    return result;
}

class Label {
public:
    void apply(std::string_view line, bool first) {
        const std::string_view command = line.substr(0, line.find(' '));
        const std::string_view rest = line.substr(command.size() < line.size() ? command.size() + 1 : line.size());
        if (first) return start(rest);
        if (command == "T" || command == "TEXT") text(rest, Turn::None, line);
        else if (command == "T90" || command == "TEXT90") text(rest, Turn::ThreeQuarters, line);
        else if (command == "T180" || command == "TEXT180") text(rest, Turn::Half, line);
        else if (command == "T270" || command == "TEXT270") text(rest, Turn::Quarter, line);
        else if (command == "ST" || command == "SCALE-TEXT") scaled(rest, line);
        else if (command == "PCX") graphic(rest, line);
        else if (command == "ENCODING") encoding(trimmed(rest));
        else if (command != "PRINT" && !line.empty()) job_.problems.push_back("\"" + std::string(line) + "\" is not drawn");
    }

    LabelJob take() { return std::move(job_); }

private:
    void bad(std::string_view line) { job_.problems.push_back("\"" + std::string(line) + "\" cannot be read"); }

    // "! offset hres vres height quantity" (the "!" is the command).
    void start(std::string_view rest) {
        const auto fields = words(rest, 5);
        if (!fields) return;
        offset_ = dots((*fields)[0]).value_or(0);
        job_.copies = uint32_t(std::min<uint64_t>(decimalValue((*fields)[4]).value_or(1), 1024));
    }

    void text(std::string_view rest, Turn turn, std::string_view line) {
        const auto fields = words(rest, 4);
        const auto x = fields ? dots((*fields)[2]) : std::nullopt;
        const auto y = fields ? dots((*fields)[3]) : std::nullopt;
        if (!x || !y) return bad(line);
        TextField field = textField((*fields)[0], (*fields)[4], *x, *y, turn);
        field.factor = Scale{};
        job_.fields.push_back(std::move(field));
    }

    void scaled(std::string_view rest, std::string_view line) {
        const auto fields = words(rest, 5);
        const auto across = fields ? decimalValue((*fields)[1]) : std::nullopt;
        const auto down = fields ? decimalValue((*fields)[2]) : std::nullopt;
        const auto x = fields ? dots((*fields)[3]) : std::nullopt;
        const auto y = fields ? dots((*fields)[4]) : std::nullopt;
        if (!across || !down || !x || !y || *across == 0 || *down == 0) return bad(line);
        TextField field = textField((*fields)[0], (*fields)[5], *x, *y, Turn::None);
        field.dots = Scale{pointsToDots(*across), pointsToDots(*down)};
        job_.fields.push_back(std::move(field));
    }

    TextField textField(std::string_view font, std::string_view text, int64_t x, int64_t y, Turn turn) const {
        TextField field;
        field.font = std::string(font);
        field.text = std::string(text);
        field.coding = coding_;
        field.codePage = codePage_;
        field.at = Placement{offset_ + x, y, false, turn};
        return field;
    }

    void graphic(std::string_view rest, std::string_view line) {
        const auto fields = words(rest, 2);
        const auto x = fields ? dots((*fields)[0]) : std::nullopt;
        const auto y = fields ? dots((*fields)[1]) : std::nullopt;
        const std::string_view name = fields ? trimmed((*fields)[2]) : std::string_view();
        if (!x || !y || !name.starts_with("!<") || name.size() < 3) return bad(line);
        GraphicField field;
        field.name = std::string(trimmed(name.substr(2)));
        field.at = Placement{offset_ + *x, *y, false, Turn::None};
        job_.fields.push_back(std::move(field));
    }

    void encoding(std::string_view name) {
        if (name == "ASCII") {
            coding_ = TextCoding::Bytes;
            return;
        }
        codePage_ = codePageName(name);
        coding_ = codePage_ == "UTF-8" ? TextCoding::Utf8 : codePage_.empty() ? TextCoding::Bytes : TextCoding::CodePage;
        if (codePage_.empty()) job_.problems.push_back("the encoding \"" + std::string(name) + "\" is not known");
    }

    LabelJob job_;
    int64_t offset_ = 0;
    TextCoding coding_ = TextCoding::Bytes;
    std::string codePage_;
};

}  // namespace

LabelJob kdxc(const std::vector<std::string_view> &lines) {
    Label label;
    for (size_t i = 0; i < lines.size(); ++i) label.apply(trimmed(lines[i]), i == 0);
    return label.take();
}

}  // namespace emulator::labels
