// KDXT labels, from the lines of a job up to "PRINT":
//
// - "TEXT x,y,"FONT",rotation,xm,ym,"text"": the text's box has its top left corner x dots
//   from the left edge and y from the top; rotation 0, 90, 180 or 270 degrees clockwise
//   turns the text within it. A bitmap font is magnified xm across and ym down (1 to 10); a
//   TrueType font is drawn with an em of xm × ym points (1 point is 203/72 dots, rounded).
// - "PUTBMP x,y,"NAME"" and "PUTPCX x,y,"NAME"": a stored BMP or PCX graphic with its top
//   left corner at x,y.
// - "CODEPAGE n": the code page of the text (437, 850, ..., 1250 to 1258, 932, 936, 949,
//   950, UTF-8); without it each byte of the text is a code.
// - "CLS" clears the label (a job starts clear); "PRINT m[,n]" prints m × n copies.
// Other lines are not drawn.
#include <algorithm>

#include "tools/printer-emulator/byte_text.h"
#include "tools/printer-emulator/languages/labels.h"
#include "tools/printer-emulator/text_codes.h"

namespace emulator::labels {
namespace {

std::optional<Turn> rotation(std::string_view text) {
    text = trimmed(text);
    if (text == "0") return Turn::None;
    if (text == "90") return Turn::Quarter;
    if (text == "180") return Turn::Half;
    if (text == "270") return Turn::ThreeQuarters;
    return std::nullopt;
}

class Job {
public:
    void apply(std::string_view line) {
        const std::string_view word = line.substr(0, line.find_first_of(" \t"));
        const std::string_view rest = trimmed(line.substr(word.size()));
        if (word == "TEXT") text(rest, line);
        else if (word == "PUTBMP" || word == "PUTPCX") graphic(rest, word == "PUTBMP" ? "BMP" : "PCX", line);
        else if (word == "CODEPAGE") codePage(rest);
        else if (word == "PRINT") copies(rest);
        else if (word != "CLS" && !line.empty()) job_.problems.push_back("\"" + std::string(line) + "\" is not drawn");
    }

    LabelJob take() { return std::move(job_); }

private:
    void bad(std::string_view line) { job_.problems.push_back("\"" + std::string(line) + "\" cannot be read"); }

    void text(std::string_view rest, std::string_view line) {
        const std::vector<std::string> fields = commaFields(rest);
        if (fields.size() < 7) return bad(line);
        const auto x = dots(fields[0]), y = dots(fields[1]);
        const auto turn = rotation(fields[3]);
        const auto across = decimalValue(trimmed(fields[4])), down = decimalValue(trimmed(fields[5]));
        if (!x || !y || !turn || !across || !down || *across < 1 || *down < 1 || *across > 10 || *down > 10) return bad(line);
        TextField field;
        field.font = std::string(trimmed(fields[2]));
        field.text = fields.back();
        field.coding = coding_;
        field.codePage = codePage_;
        field.factor = Scale{uint32_t(*across), uint32_t(*down)};
        field.dots = Scale{pointsToDots(uint32_t(*across)), pointsToDots(uint32_t(*down))};
        field.at = Placement{*x, *y, false, *turn};
        job_.fields.push_back(std::move(field));
    }

    void graphic(std::string_view rest, const char *format, std::string_view line) {
        const std::vector<std::string> fields = commaFields(rest);
        const auto x = fields.size() == 3 ? dots(fields[0]) : std::nullopt;
        const auto y = fields.size() == 3 ? dots(fields[1]) : std::nullopt;
        if (!x || !y) return bad(line);
        GraphicField field;
        field.name = std::string(trimmed(fields[2]));
        field.format = format;
        field.at = Placement{*x, *y, false, Turn::None};
        job_.fields.push_back(std::move(field));
    }

    void codePage(std::string_view name) {
        codePage_ = codePageName(name);
        coding_ = codePage_ == "UTF-8" ? TextCoding::Utf8 : codePage_.empty() ? TextCoding::Bytes : TextCoding::CodePage;
        if (codePage_.empty()) job_.problems.push_back("the code page \"" + std::string(name) + "\" is not known");
    }

    void copies(std::string_view rest) {
        const std::vector<std::string> fields = commaFields(rest);
        uint64_t count = 1;
        for (const std::string &field : fields)
            if (const auto value = decimalValue(trimmed(field))) count *= std::min<uint64_t>(*value, 1'000'000);
        job_.copies = uint32_t(std::min<uint64_t>(count, UINT32_MAX));
    }

    LabelJob job_;
    TextCoding coding_ = TextCoding::Bytes;
    std::string codePage_;
};

}  // namespace

LabelJob kdxt(const std::vector<std::string_view> &lines) {
    Job job;
    for (std::string_view line : lines) job.apply(trimmed(line));
    return job.take();
}

}  // namespace emulator::labels
