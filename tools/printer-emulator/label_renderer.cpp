/*
 * Draws a label's fields onto a blank picture of the requested size, one field at a time in job
 * order. Fonts and graphics are looked up through the caller's finder. Text becomes a small
 * picture: TrueType text is drawn at the field's em, and bitmap text is laid glyph by glyph and
 * then magnified by whole factors. The field's picture is turned and placed at its box. Everything
 * that cannot be drawn is collected as a problem, together with the interpreter's own problems, in
 * the returned label.
 */
#include "tools/printer-emulator/label_renderer.h"

#include <algorithm>
#include <cstring>

#include "tools/printer-emulator/bitmap_face.h"
#include "tools/printer-emulator/graphic_decoding.h"
#include "tools/printer-emulator/picture_ops.h"
#include "tools/printer-emulator/text_codes.h"
#include "tools/printer-emulator/truetype_text.h"

namespace emulator {
namespace {

// Gives " in " and the memory's name when the field names a memory, or nothing when it does not,
// so the problem's wording follows what the job asked.
std::string where(std::optional<Memory> memory) {
    return memory ? " in " + std::string(memoryName(*memory)) : std::string();
}

// The text in a bitmap font: glyphs side by side at their widths, one cell high.
Picture bitmapText(const BitmapFace &face, const std::vector<uint32_t> &codes, const std::string &font,
                   std::vector<LabelProblem> &problems) {
    // Two passes are used. The first keeps the glyphs the face holds and adds up their widths,
    // reporting and skipping any missing code. The second paints them left to right.
    std::vector<GlyphView> glyphs;
    uint64_t width = 0;
    for (uint32_t code : codes) {
        if (const std::optional<GlyphView> glyph = face.glyph(code)) {
            glyphs.push_back(*glyph);
            width += glyph->width;
        } else {
            problems.push_back({font, "the font has no character " + describeCode(code, face.unicode())});
        }
    }
    // The summed width is 64-bit and clamped into the picture's 32-bit width.
    Picture text(uint32_t(std::min<uint64_t>(width, UINT32_MAX)), face.cellHeight());
    uint32_t pen = 0;
    for (const GlyphView &glyph : glyphs) {
        for (uint32_t y = 0; y < face.cellHeight(); ++y)
            for (uint32_t x = 0; x < glyph.width; ++x)
                if (static_cast<uint8_t>(glyph.rows[size_t(y) * glyph.stride + x / 8]) & (0x80 >> (x % 8)))
                    text.set(pen + x, y);
        pen += glyph.width;
    }
    return text;
}

class Renderer {
public:
    Renderer(uint32_t width, uint32_t height, const ObjectFinder &find) : find_(find) {
        label_.picture = Picture(width, height);
    }

    void draw(const TextField &field) {
        // A memory named by the field restricts the search to it; otherwise the finder looks in
        // RAM, then FLASH.
        const std::optional<StoredObject> font = find_(field.font, ObjectGroup::Fonts, field.memory);
        if (!font) return problem(field.font, "the label names a font that is not stored" + where(field.memory));
        Picture text;
        if (font->kind == ObjectKind::TrueTypeFont) {
            if (!field.dots) return problem(field.font, "the command gives the TrueType font no size");
            TextCodes codes = unicodeCodes(field.text, field.coding, field.codePage);
            report(field.font, codes.problems);
            // An em without its width is as wide as it is high.
            const Scale em{field.dots->across == 0 ? field.dots->down : field.dots->across, field.dots->down};
            TrueTypeText drawn = drawTrueType(font->data, codes.codes, em);
            for (uint32_t missing : drawn.missing)
                problem(field.font, "the font has no character " + describeCode(missing, true));
            text = std::move(drawn.picture);
        } else {
            const std::unique_ptr<BitmapFace> face = readBitmapFace(*font);
            // Unicode faces get Unicode codes. Other faces get byte codes, where the predicate
            // lets a double-byte code be taken only when the face holds a glyph for it.
            TextCodes codes = face->unicode() ? unicodeCodes(field.text, field.coding, field.codePage)
                                              : byteCodes(field.text, field.coding,
                                                          [&](uint32_t code) { return face->glyph(code).has_value(); });
            report(field.font, codes.problems);
            text = bitmapText(*face, codes.codes, field.font, label_.problems);
            Scale factor = field.factor.value_or(Scale{});
            if (!field.factor && field.dots) {
                // The factor is the requested dots divided by the cell, rounded down and at least
                // 1: 60 dots down on a 24-dot cell gives 2, and 20 dots gives 1. The inner max
                // keeps a zero cell from dividing by zero.
                factor.down = std::max<uint32_t>(1, field.dots->down / std::max<uint32_t>(1, face->cellHeight()));
                factor.across = field.dots->across == 0
                                    ? factor.down
                                    : std::max<uint32_t>(1, field.dots->across / std::max<uint32_t>(1, face->cellWidth()));
            }
            text = magnified(text, factor.across, factor.down);
        }
        // Inverting after magnifying reverses the whole field's box, not only the glyphs' dots.
        if (field.reverse) invert(text);
        place(text, field.at);
    }

    void draw(const GraphicField &field) {
        const std::optional<StoredObject> graphic = find_(field.name, ObjectGroup::Graphics, field.memory);
        if (!graphic) return problem(field.name, "the label names a graphic that is not stored" + where(field.memory));
        if (!field.format.empty() && graphic->format != field.format)
            return problem(field.name, "the command draws " + field.format + " graphics, this one is " + graphic->format);
        // A graphic stored without a picture is decoded again at every draw. A decoding error
        // propagates to renderLabel, which records it against the graphic.
        if (!graphic->picture) {
            // Only a graphic put in by hand may lack its picture.
            const Picture picture = graphicPicture(graphic->format, graphic->data);
            return place(magnified(picture, field.factor.across, field.factor.down), field.at);
        }
        place(magnified(*graphic->picture, field.factor.across, field.factor.down), field.at);
    }

    // Fields without an object, such as the interpreter's own problems, pass an empty name.
    void problem(const std::string &object, std::string reason) { label_.problems.push_back({object, std::move(reason)}); }

    // Moves the label out, so it is called once, after the last draw.
    RenderedLabel take() { return std::move(label_); }

private:
    void report(const std::string &object, const std::vector<std::string> &reasons) {
        for (const std::string &reason : reasons) problem(object, reason);
    }

    void place(const Picture &field, const Placement &at) {
        const Picture box = turned(field, at.turn);
        // With fromBottom, y measures to the box's lower side: on an 800-dot label, y 10 and a
        // 50-dot box give a top of 740. The box is measured after turning, so a turn changes where
        // its top lands.
        const int64_t top = at.fromBottom ? int64_t(label_.picture.height()) - at.y - int64_t(box.height()) : at.y;
        drawOnto(label_.picture, box, at.x, top);
    }

    const ObjectFinder &find_;
    RenderedLabel label_;
};

}  // namespace

RenderedLabel renderLabel(const LabelJob &job, uint32_t width, uint32_t height, const ObjectFinder &find) {
    Renderer renderer(width, height, find);
    // The interpreter's problems come first and name no object.
    for (const std::string &problem : job.problems) renderer.problem("", problem);
    for (const LabelField &field : job.fields) {
        // The object's name is taken before drawing so that a failure thrown mid-draw can still be
        // recorded against it.
        const std::string object = std::visit([](const auto &each) {
            if constexpr (std::is_same_v<std::decay_t<decltype(each)>, TextField>) return each.font;
            else return each.name;
        }, field);
        // A failing field adds a problem and the loop goes on, so one bad field never stops the
        // rest of the label.
        try {
            std::visit([&](const auto &each) { renderer.draw(each); }, field);
        } catch (const EmulatorError &error) {
            renderer.problem(object, error.what());
        }
    }
    return renderer.take();
}

}  // namespace emulator
