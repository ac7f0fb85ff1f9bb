/*
 * Measures a character set into a width table and renders it into one packed glyph block.
 * MeasureGlyphs fills the table from the rasteriser's advances. RenderGlyphs sizes the block
 * before drawing, using the same CellWidths rule that later sets each cell's width, so every
 * glyph's packed rows land at a running offset inside it. It reuses one CellBitmap for every
 * character. Progress reports and fit notes are optional side channels of the render loop.
 */
#include "fonts/glyph_block.h"

#include <algorithm>
#include <limits>
#include <string>

#include "fonts/font_error.h"

namespace fonts {
namespace {

// Modules take the glyph block's length as a signed 32-bit count.
constexpr std::size_t kMaxBlockBytes = std::numeric_limits<std::int32_t>::max();

// Both callers run this first, so a rejected list leaves the table and everything else untouched.
void CheckCharacterCount(std::size_t count) {
    if (count == 0) throw FontError("the character set holds no characters");
    if (count > kMaxCharacters) {
        throw FontError("a bitmap font holds at most 65536 characters, not " +
                        std::to_string(count));
    }
}

// Table fields are 16-bit, so values are clamped rather than wrapped: -3 becomes 0, and an advance
// of 70000 becomes 65535.
std::uint16_t ClampToTable(int value) {
    return static_cast<std::uint16_t>(std::clamp(value, 0, 0xFFFF));
}

// Bytes per packed row, rounded up to whole bytes: width 9 gives 2, width 8 gives 1, and a width
// of 0 or less gives 0.
std::size_t RowBytes(int width) { return static_cast<std::size_t>(std::max(0, width) + 7) / 8; }

// The cell width of each glyph.
class CellWidths {
public:
    // Decides once whether every glyph takes setting.cellWidth or its own entry of widths.widths.
    // It keeps a reference to the table, so the table must outlive this object.
    CellWidths(const FontSetting &setting, const WidthTable &widths)
        : fixed_(IsFixedPitch(setting)), cellWidth_(setting.cellWidth), widths_(widths) {}

    // The index is not checked here; it must be valid for widths.widths.
    int operator()(std::size_t index) const { return fixed_ ? cellWidth_ : widths_.widths[index]; }

private:
    bool fixed_;
    int cellWidth_;
    const WidthTable &widths_;
};

// The running total is checked after every glyph, so the 2 GiB limit is caught long before a
// size_t could wrap. For example, widths 9 and 16 at cellHeight 12 give 2*12 + 2*12 = 48 bytes.
std::size_t BlockBytes(std::size_t count, const CellWidths &widthOf, int cellHeight) {
    std::size_t total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        total += RowBytes(widthOf(i)) * static_cast<std::size_t>(cellHeight);
        if (total > kMaxBlockBytes) {
            throw FontError("the glyphs would take more than 2 GiB; choose a smaller cell or "
                            "fewer characters");
        }
    }
    return total;
}

}  // namespace

std::optional<CellSize> MeasureGlyphs(GlyphRasteriser &rasteriser,
                                      std::span<const char32_t> characters, bool fixedPitch,
                                      WidthTable &table) {
    CheckCharacterCount(characters.size());
    const TextMetrics metrics = rasteriser.metrics();
    table.ascent = ClampToTable(metrics.ascent);
    table.height = 0;
    table.width = 0;
    std::fill(std::begin(table.widths), std::end(table.widths), std::uint16_t{0});
    // Only the ascent survives in fixed pitch; height, width and every advance stay 0.
    if (fixedPitch) return std::nullopt;

    table.height = ClampToTable(metrics.height);
    int widest = 1;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // A grid code without a character is a blank as wide as a space.
        const char32_t measured = characters[i] == kNoCharacter ? U' ' : characters[i];
        // An advance of 0 or less becomes 1, so a combining mark still gets a one-dot proportional
        // cell.
        const int advance = std::max(1, rasteriser.advance(measured));
        table.widths[i] = ClampToTable(advance);
        widest = std::max(widest, advance);
    }
    // widest holds the unclamped maximum; the returned size is read back from the clamped table
    // fields.
    table.width = ClampToTable(widest);
    return CellSize{table.width, table.height};
}

namespace {

// C0 controls, DEL and the C1 controls.
bool IsControl(char32_t character) { return character < 0x20 || (character >= 0x7F && character <= 0x9F); }

// reach keeps the maximum on each edge separately, so its four values may come from four different
// characters.
void NoteFit(char32_t character, const DrawnGlyph &drawn, GlyphFit &fit) {
    if (drawn.missing && !IsControl(character)) fit.missing.push_back(character);
    if (!drawn.cut()) return;
    fit.cut.push_back(character);
    fit.reach.beyondLeft = std::max(fit.reach.beyondLeft, drawn.beyondLeft);
    fit.reach.beyondTop = std::max(fit.reach.beyondTop, drawn.beyondTop);
    fit.reach.beyondRight = std::max(fit.reach.beyondRight, drawn.beyondRight);
    fit.reach.beyondBottom = std::max(fit.reach.beyondBottom, drawn.beyondBottom);
}

}  // namespace

std::optional<GlyphBlock> RenderGlyphs(GlyphRasteriser &rasteriser,
                                       std::span<const char32_t> characters,
                                       const FontSetting &setting, const WidthTable &widths,
                                       const RenderProgress &progress, GlyphFit *fit) {
    CheckCharacterCount(characters.size());
    const bool fixed = IsFixedPitch(setting);
    // In proportional pitch cellWidth is not checked, because each cell's width comes from the
    // table.
    if (setting.cellHeight < 1 || (fixed && setting.cellWidth < 1)) {
        throw FontError("a glyph cell of " + std::to_string(setting.cellWidth) + " x " +
                        std::to_string(setting.cellHeight) + " dots holds nothing");
    }
    const CellWidths widthOf(setting, widths);
    const std::size_t count = characters.size();
    // The whole block is allocated and zero-filled before any glyph is drawn.
    GlyphBlock block(BlockBytes(count, widthOf, setting.cellHeight));
    const std::span<std::uint8_t> out(block);

    // For example, 1055 characters give a step of 10: progress hears of 10, 20, … 1050, and then
    // 1055 through the done == count case.
    const std::size_t step = std::max<std::size_t>(1, count / 100);
    CellBitmap cell;
    std::size_t offset = 0;
    for (std::size_t i = 0; i < count; ++i) {
        cell.reset(widthOf(i), setting.cellHeight);
        // A grid code with no character is cleared without asking the rasteriser, so it is never
        // recorded as missing or cut.
        if (characters[i] == kNoCharacter) {
            cell.clear();
        } else {
            const DrawnGlyph drawn = rasteriser.draw(characters[i], cell);
            if (fit) NoteFit(characters[i], drawn, *fit);
        }
        offset += PackRows(cell, out.subspan(offset));
        const std::size_t done = i + 1;
        if (progress && (done % step == 0 || done == count) && !progress(done, count)) {
            // Cancelling discards the partly filled block.
            return std::nullopt;
        }
    }
    return block;
}

std::size_t PackRows(const CellBitmap &cell, std::span<std::uint8_t> out) {
    const std::span<const std::uint8_t> rows = cell.packedRows();
    // Throws rather than writing past the end of out.
    if (out.size() < rows.size()) {
        throw FontError("a glyph of " + std::to_string(rows.size()) + " bytes does not fit in " +
                        std::to_string(out.size()));
    }
    std::copy(rows.begin(), rows.end(), out.begin());
    return rows.size();
}

}  // namespace fonts
