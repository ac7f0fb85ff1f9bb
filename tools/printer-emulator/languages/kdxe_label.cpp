// KDXE labels, from the lines of a job from "N" (which clears the label) to "P":
//
// - "A x,y,r,font,h,v,N,"text"": the text's box has its top left corner x dots from the left
//   edge and y from the top; r turns the text clockwise by quarters (0 to 3); the font is a
//   stored font's name (the printer's own fonts, "1" to "5", are not drawn); a bitmap font
//   is magnified h across and v down (1 to 8); "R" instead of "N" prints white on black.
// - "GG x,y,"NAME"": a stored graphic with its top left corner at x,y.
// - "Pn" prints n copies.
// The text's bytes are the font's codes. Other lines are not drawn.
#include <algorithm>

#include "tools/printer-emulator/byte_text.h"
#include "tools/printer-emulator/languages/labels.h"

namespace emulator::labels {
namespace {

class Job {
public:
    void apply(std::string_view line) {
        if (line == "N" || line.empty()) return;
        if (line[0] == 'P' && line.size() > 1 && decimalValue(line.substr(1)))
            job_.copies = uint32_t(std::min<uint64_t>(*decimalValue(line.substr(1)), 9999));
        else if (line.starts_with("GG")) graphic(line.substr(2), line);
        else if (line[0] == 'A') text(line.substr(1), line);
        else job_.problems.push_back("\"" + std::string(line) + "\" is not drawn");
    }

    LabelJob take() { return std::move(job_); }

private:
    void bad(std::string_view line) { job_.problems.push_back("\"" + std::string(line) + "\" cannot be read"); }

    void text(std::string_view rest, std::string_view line) {
        const std::vector<std::string> fields = commaFields(rest);
        if (fields.size() != 8) return bad(line);
        const auto x = dots(fields[0]), y = dots(fields[1]);
        const auto turn = decimalValue(trimmed(fields[2]));
        const auto across = decimalValue(trimmed(fields[4])), down = decimalValue(trimmed(fields[5]));
        const std::string_view mode = trimmed(fields[6]);
        if (!x || !y || !turn || *turn > 3 || !across || !down || *across < 1 || *down < 1 || *across > 8 ||
            *down > 9 || (mode != "N" && mode != "R"))
            return bad(line);
        const std::string_view font = trimmed(fields[3]);
        if (font.size() == 1 && font[0] >= '1' && font[0] <= '5')
            return job_.problems.push_back("font " + std::string(font) + " is one of the printer's own, which are not drawn");
        TextField field;
        field.font = std::string(font);
        field.text = fields[7];
        field.factor = Scale{uint32_t(*across), uint32_t(*down)};
        field.reverse = mode == "R";
        field.at = Placement{*x, *y, false, static_cast<Turn>(*turn)};
        job_.fields.push_back(std::move(field));
    }

    void graphic(std::string_view rest, std::string_view line) {
        const std::vector<std::string> fields = commaFields(rest);
        const auto x = fields.size() == 3 ? dots(fields[0]) : std::nullopt;
        const auto y = fields.size() == 3 ? dots(fields[1]) : std::nullopt;
        if (!x || !y) return bad(line);
        GraphicField field;
        field.name = fields[2];
        field.at = Placement{*x, *y, false, Turn::None};
        job_.fields.push_back(std::move(field));
    }

    LabelJob job_;
};

}  // namespace

LabelJob kdxe(const std::vector<std::string_view> &lines) {
    Job job;
    for (std::string_view line : lines) job.apply(trimmed(line));
    return job.take();
}

}  // namespace emulator::labels
