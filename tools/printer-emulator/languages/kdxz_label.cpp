// KDXZ labels, from the commands of a format:
//
// - "^FO x,y": the next fields' origin, x dots from the left edge and y from the top (0,0
//   until one is given); it is the top left corner of the field's box, turned or not.
// - "^CW f,d:NAME": the font letter f stands for the stored font NAME on drive d ("R:" RAM,
//   "E:" FLASH). A letter no "^CW" named is one of the printer's own fonts, which the
//   emulator does not draw.
// - "^CF f,h,w": font f, h dots high and w wide, for the fields after it; "^Afo,h,w" for the
//   next field only, turned by o (N none, R a quarter turn clockwise, I half, B three
//   quarters); "^A@o,h,w,d:NAME" names a stored font directly. Sizes left out keep the
//   default's.
// - Sizes: a bitmap font is magnified by h / its cell height and w / its cell width, each
//   rounded down and at least 1 (a width left out or 0 takes the height's factor); a
//   TrueType font is drawn with an em of w × h dots (w left out or 0: h).
// - "^CI28" reads the text as UTF-8, "^CI27" as code page 1252; other values as single
//   bytes, which is also the default.
// - "^FD text" is the field's text, "^FS" ends the field. "^IMd:NAME" draws a stored graphic
//   at the origin; "^XGd:NAME,mx,my" magnified mx across and my down.
// - A format is a label when it holds a field (text or graphic).
#include <algorithm>
#include <map>

#include "tools/printer-emulator/byte_text.h"
#include "tools/printer-emulator/languages/labels.h"

namespace emulator::labels {
namespace {

struct FontName {
    std::string name;
    std::optional<Memory> memory;
    std::string problem;  // why the name cannot be used
};

FontName storedName(std::string_view path) {
    const caret::DrivePath where = caret::splitDrive(trimmed(path));
    if (!where.memory) return {std::string(where.name), std::nullopt, "there is no drive " + std::string(1, where.drive) + ":"};
    return {std::string(where.name), where.memory, ""};
}

std::optional<uint32_t> number(std::string_view text) {
    const std::optional<int64_t> value = dots(text);
    return value ? std::optional(uint32_t(*value)) : std::nullopt;
}

std::optional<Turn> orientation(std::string_view text) {
    text = trimmed(text);
    if (text.empty() || text == "N") return Turn::None;
    if (text == "R") return Turn::Quarter;
    if (text == "I") return Turn::Half;
    if (text == "B") return Turn::ThreeQuarters;
    return std::nullopt;
}

// A font as a field uses it: a letter, or a name with "^A@".
struct FontUse {
    char letter = '0';
    std::optional<FontName> named;
    std::optional<uint32_t> height, width;
    Turn turn = Turn::None;
};

class Format {
public:
    LabelJob take() { return std::move(job_); }

    void apply(const caret::Command &command) {
        const std::string &code = command.code;
        const std::vector<std::string> fields = commaFields(command.params);
        auto field = [&](size_t i) { return i < fields.size() ? std::string_view(fields[i]) : std::string_view(); };
        if (code == "XA" || code == "XZ" || code == "HW" || code == "ID" || code == "JB") {
            // Markers, and host commands the language applies at once.
        } else if (code == "FO") {
            x_ = number(field(0)).value_or(0);
            y_ = number(field(1)).value_or(0);
        } else if (code == "CW") {
            const std::string_view letter = trimmed(field(0));
            if (letter.size() == 1) fonts_[letter[0]] = storedName(field(1));
        } else if (code == "CF") {
            if (!trimmed(field(0)).empty()) default_.letter = trimmed(field(0))[0];
            if (const auto height = number(field(1))) default_.height = height;
            if (const auto width = number(field(2))) default_.width = width;
        } else if (code.size() == 2 && code[0] == 'A') {
            FontUse use = default_;
            use.letter = code[1];
            use.turn = orientation(field(0)).value_or(Turn::None);
            if (!orientation(field(0))) problem("^A" + std::string(1, code[1]) + ": no orientation \"" + std::string(field(0)) + "\"");
            if (const auto height = number(field(1))) use.height = height;
            if (const auto width = number(field(2))) use.width = width;
            if (code[1] == '@') use.named = storedName(field(3));
            fieldFont_ = use;
        } else if (code == "CI") {
            const std::optional<uint32_t> set = number(field(0));
            coding_ = set == 28u ? TextCoding::Utf8 : set == 27u ? TextCoding::CodePage : TextCoding::Bytes;
        } else if (code == "FD") {
            text_ = std::string(command.params);
        } else if (code == "FS") {
            endField();
        } else if (code == "IM" || code == "XG") {
            graphic(fields, code == "XG");
        } else {
            problem("^" + code + " is not drawn");
        }
    }

    void finish() {
        if (text_) endField();
    }

private:
    void problem(std::string text) { job_.problems.push_back(std::move(text)); }

    void endField() {
        const FontUse use = fieldFont_.value_or(default_);
        fieldFont_.reset();
        if (!text_) return;
        TextField field;
        field.text = std::move(*text_);
        text_.reset();
        field.coding = coding_;
        field.codePage = coding_ == TextCoding::CodePage ? "CP1252" : "";
        FontName font;
        if (use.named) font = *use.named;
        else if (const auto assigned = fonts_.find(use.letter); assigned != fonts_.end()) font = assigned->second;
        else font.problem = "font " + std::string(1, use.letter) + " is one of the printer's own, which are not drawn";
        if (!font.problem.empty()) return problem(font.problem);
        field.font = font.name;
        field.memory = font.memory;
        // Without a height the width stands for both; without either a bitmap font keeps its cell.
        const uint32_t height = use.height.value_or(0) != 0 ? *use.height : use.width.value_or(0);
        if (height != 0) field.dots = Scale{use.width.value_or(0), height};
        field.at = Placement{x_, y_, false, use.turn};
        job_.fields.push_back(std::move(field));
    }

    void graphic(const std::vector<std::string> &fields, bool magnified) {
        const FontName where = storedName(fields.empty() ? "" : fields[0]);
        if (!where.problem.empty()) return problem(where.problem);
        GraphicField graphic;
        graphic.name = where.name;
        graphic.memory = where.memory;
        if (magnified) {
            graphic.factor.across = std::clamp<uint32_t>(fields.size() > 1 ? number(fields[1]).value_or(1) : 1, 1, 10);
            graphic.factor.down = std::clamp<uint32_t>(fields.size() > 2 ? number(fields[2]).value_or(1) : 1, 1, 10);
        }
        graphic.at = Placement{x_, y_, false, Turn::None};
        job_.fields.push_back(std::move(graphic));
    }

    LabelJob job_;
    int64_t x_ = 0, y_ = 0;
    std::map<char, FontName> fonts_;
    FontUse default_;
    std::optional<FontUse> fieldFont_;
    std::optional<std::string> text_;
    TextCoding coding_ = TextCoding::Bytes;
};

}  // namespace

LabelJob kdxz(const std::vector<caret::Command> &commands) {
    Format format;
    for (const caret::Command &command : commands) format.apply(command);
    format.finish();
    return format.take();
}

}  // namespace emulator::labels
