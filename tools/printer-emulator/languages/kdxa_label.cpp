// KDXA labels, from the records between STX "L" and "E":
//
// - A field record is a rotation digit, a type, two factors, a name, the row and column
//   (four digits each) and the data. Type '9' is text in a stored font, whose name follows
//   the factors (the longest stored font name that eight digits follow, else three
//   characters, as the printer's own names are); type 'Y' is a stored graphic, after "000", named by the
//   data. Other types are the printer's own fonts and bar codes, which are not drawn.
// - Rows count up from the label's bottom edge to the lower side of the field's box, columns
//   from the left edge to its left side; the box keeps that corner whatever the rotation.
//   Rotation '1' is none, '2' a quarter turn counter-clockwise, '3' a half turn, '4' three
//   quarters.
// - The factors magnify across and down: '1' to '9', then 'A' to 'O' for 10 to 24; they
//   magnify bitmap fonts and graphics alike.
// - Text bytes are the font's codes: single bytes, or pairs the font holds (GB2312 sets).
// - "Qnnnn" prints that many copies. "N" and the set-up records "D", "H", "S" draw nothing
//   and are left be; other records are not drawn.
#include <algorithm>
#include <cctype>

#include "tools/printer-emulator/byte_text.h"
#include "tools/printer-emulator/languages/labels.h"

namespace emulator::labels {
namespace {

bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

std::optional<uint32_t> factor(char c) {
    if (c >= '1' && c <= '9') return uint32_t(c - '0');
    if (c >= 'A' && c <= 'O') return uint32_t(c - 'A' + 10);
    return std::nullopt;
}

std::optional<Turn> rotation(char c) {
    switch (c) {
        case '1': return Turn::None;
        case '2': return Turn::ThreeQuarters;
        case '3': return Turn::Half;
        case '4': return Turn::Quarter;
        default: return std::nullopt;
    }
}

// The font's name, and what follows it, in the record's rest after the factors.
std::optional<std::pair<std::string, std::string_view>> fontAndPosition(std::string_view rest,
                                                                         const std::vector<std::string> &fontNames) {
    std::vector<std::string> names = fontNames;
    std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) { return a.size() > b.size(); });
    for (const std::string &name : names)
        if (rest.starts_with(name) && rest.size() >= name.size() + 8 && allDigits(rest.substr(name.size(), 8)))
            return std::pair{name, rest.substr(name.size())};
    // A font the printer does not hold is named by the record's three characters.
    if (rest.size() >= 11 && allDigits(rest.substr(3, 8))) return std::pair{std::string(rest.substr(0, 3)), rest.substr(3)};
    for (size_t at = 1; at + 8 <= rest.size(); ++at)
        if (allDigits(rest.substr(at, 8))) return std::pair{std::string(rest.substr(0, at)), rest.substr(at)};
    return std::nullopt;
}

class Label {
public:
    explicit Label(const std::vector<std::string> &fontNames) : fontNames_(fontNames) {}

    void apply(std::string_view record) {
        if (record.empty() || record == "N") return;
        if (record[0] == 'Q' && record.size() > 1 && allDigits(record.substr(1))) {
            job_.copies = uint32_t(std::min<uint64_t>(decimalValue(record.substr(1)).value_or(1), 9999));
            return;
        }
        if (record[0] == 'D' || record[0] == 'H' || record[0] == 'S') return;
        const auto turn = rotation(record[0]);
        if (!turn || record.size() < 4) return problem("the record \"" + std::string(record) + "\" is not drawn");
        const auto across = factor(record[2]), down = factor(record[3]);
        if (!across || !down) return problem("the record \"" + std::string(record) + "\" has no factors");
        if (record[1] == '9') return text(record, *turn, Scale{*across, *down});
        if (record[1] == 'Y') return graphic(record, *turn, Scale{*across, *down});
        problem("the record \"" + std::string(record) + "\" draws one of the printer's own fonts or bar codes, which are not drawn");
    }

    LabelJob take() { return std::move(job_); }

private:
    void problem(std::string text) { job_.problems.push_back(std::move(text)); }

    static Placement placement(std::string_view position, Turn turn) {
        return Placement{int64_t(*decimalValue(position.substr(4, 4))), int64_t(*decimalValue(position.substr(0, 4))), true, turn};
    }

    void text(std::string_view record, Turn turn, Scale scale) {
        const auto found = fontAndPosition(record.substr(4), fontNames_);
        if (!found) return problem("the record \"" + std::string(record) + "\" has no row and column");
        TextField field;
        field.font = found->first;
        field.text = std::string(found->second.substr(8));
        field.factor = scale;
        field.at = placement(found->second, turn);
        job_.fields.push_back(std::move(field));
    }

    void graphic(std::string_view record, Turn turn, Scale scale) {
        if (record.size() < 15 || !allDigits(record.substr(7, 8)))
            return problem("the record \"" + std::string(record) + "\" has no row and column");
        GraphicField field;
        field.name = std::string(record.substr(15));
        field.factor = scale;
        field.at = placement(record.substr(7, 8), turn);
        job_.fields.push_back(std::move(field));
    }

    const std::vector<std::string> &fontNames_;
    LabelJob job_;
};

}  // namespace

LabelJob kdxa(const std::vector<std::string_view> &records, const std::vector<std::string> &fontNames) {
    Label label(fontNames);
    for (std::string_view record : records) label.apply(record);
    return label.take();
}

}  // namespace emulator::labels
