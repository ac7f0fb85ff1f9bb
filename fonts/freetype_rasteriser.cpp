#include "fonts/freetype_rasteriser.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fonts/font_error.h"

namespace fonts {
namespace {

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryPtr = std::unique_ptr<FT_LibraryRec_, LibraryDeleter>;
using FacePtr = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

// A horizontal band of the cell: underline or strikeout.
struct LineRows {
    int top = 0;
    int rows = 0;
};

std::string Reason(FT_Error error) {
    if (const char *text = FT_Error_String(error)) return text;
    char code[32];
    std::snprintf(code, sizeof code, "FreeType error 0x%02X", static_cast<unsigned>(error));
    return code;
}

std::string CharacterName(char32_t character) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
    return name;
}

// The Windows ascent and descent of the OS/2 table; the face's ascender and descender when it has
// no such table (Type 1 fonts, some old TrueType fonts) or the table states no extent.
FaceExtent ExtentOf(FT_Face face) {
    FaceExtent extent;
    extent.unitsPerEm = face->units_per_EM;
    const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF) {
        // Some faces store the descent as a negative 16-bit number; its size is what counts.
        extent.ascent = os2->usWinAscent;
        extent.descent = std::abs(static_cast<std::int16_t>(os2->usWinDescent));
    }
    if (extent.ascent + extent.descent <= 0) {
        extent.ascent = face->ascender;
        extent.descent = std::abs(face->descender);
    }
    return extent;
}

// A line of thicknessUnits centred positionUnits above the baseline, kept inside the font's cell.
LineRows PlaceLine(int positionUnits, int thicknessUnits, int unitsPerEm,
                   const TextMetrics &metrics) {
    LineRows line;
    line.rows = std::max(1, ScaleRounded(thicknessUnits, metrics.ppem, unitsPerEm));
    const int centre = metrics.ascent - ScaleRounded(positionUnits, metrics.ppem, unitsPerEm);
    line.top = std::clamp(centre - line.rows / 2, 0, std::max(0, metrics.height - line.rows));
    return line;
}

LineRows UnderlineOf(FT_Face face, const TextMetrics &metrics) {
    int position = face->underline_position;
    int thickness = face->underline_thickness;
    // The post table states the line's centre, which is where the desktop draws it.
    if (const auto *post = static_cast<const TT_Postscript *>(FT_Get_Sfnt_Table(face, FT_SFNT_POST))) {
        position = post->underlinePosition;
        thickness = post->underlineThickness;
    }
    if (thickness <= 0) thickness = face->units_per_EM / 20;
    return PlaceLine(position, thickness, face->units_per_EM, metrics);
}

LineRows StrikeoutOf(FT_Face face, const TextMetrics &metrics) {
    const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
        return PlaceLine(os2->yStrikeoutPosition, os2->yStrikeoutSize, face->units_per_EM, metrics);
    }
    // Without the table: a quarter of the em above the baseline, as thick as the underline.
    const int thickness = face->underline_thickness > 0 ? face->underline_thickness
                                                        : face->units_per_EM / 20;
    return PlaceLine(face->units_per_EM / 4, thickness, face->units_per_EM, metrics);
}

// A dot of a grey or colour bitmap (embedded bitmaps) is ink from half its darkness on.
bool InkAt(const FT_Bitmap &bitmap, const unsigned char *row, unsigned column) {
    switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_GRAY: return row[column] * 2 >= std::max(2, static_cast<int>(bitmap.num_grays));
    case FT_PIXEL_MODE_BGRA: return row[column * 4 + 3] >= 128;
    default: return false;
    }
}

bool Inked(const FT_Bitmap &bitmap, const unsigned char *row, unsigned column) {
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return (row[column / 8] >> (7 - column % 8)) & 1u;
    return InkAt(bitmap, row, column);
}

// How far the ink of a glyph bitmap whose top-left dot lies at (left, top) reaches beyond a
// cell of width x height dots.
void MeasureCut(const FT_Bitmap &bitmap, int left, int top, int width, int height, DrawnGlyph &drawn) {
    if (left >= 0 && top >= 0 && left + static_cast<int>(bitmap.width) <= width &&
        top + static_cast<int>(bitmap.rows) <= height)
        return;  // the whole box lies inside
    const unsigned stride = static_cast<unsigned>(std::abs(bitmap.pitch));
    for (unsigned r = 0; r < bitmap.rows; ++r) {
        const unsigned stored = bitmap.pitch >= 0 ? r : bitmap.rows - 1 - r;
        const unsigned char *row = bitmap.buffer + static_cast<std::size_t>(stored) * stride;
        const int y = top + static_cast<int>(r);
        for (unsigned c = 0; c < bitmap.width; ++c) {
            if (!Inked(bitmap, row, c)) continue;
            const int x = left + static_cast<int>(c);
            drawn.beyondLeft = std::max(drawn.beyondLeft, -x);
            drawn.beyondTop = std::max(drawn.beyondTop, -y);
            drawn.beyondRight = std::max(drawn.beyondRight, x + 1 - width);
            drawn.beyondBottom = std::max(drawn.beyondBottom, y + 1 - height);
        }
    }
}

// Copies the ink of a glyph bitmap whose top-left dot lies at (left, top) of the cell.
void CopyInk(const FT_Bitmap &bitmap, int left, int top, CellBitmap &cell) {
    const unsigned stride = static_cast<unsigned>(std::abs(bitmap.pitch));
    for (unsigned r = 0; r < bitmap.rows; ++r) {
        const int y = top + static_cast<int>(r);
        if (y < 0) continue;
        if (y >= cell.height()) break;
        // A negative pitch stores the rows bottom first.
        const unsigned stored = bitmap.pitch >= 0 ? r : bitmap.rows - 1 - r;
        const unsigned char *row = bitmap.buffer + static_cast<std::size_t>(stored) * stride;
        // Monochrome rows are packed like the cell's: laid in a byte at a time.
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            cell.inkRow(y, left, row, static_cast<int>(bitmap.width));
            continue;
        }
        for (unsigned c = 0; c < bitmap.width; ++c) {
            const int x = left + static_cast<int>(c);
            if (x < 0) continue;
            if (x >= cell.width()) break;
            if (InkAt(bitmap, row, c)) cell.setInk(x, y);
        }
    }
}

class FreeTypeRasteriser final : public GlyphRasteriser {
public:
    explicit FreeTypeRasteriser(const RasterRequest &request);

    TextMetrics metrics() const override { return metrics_; }
    int advance(char32_t character) override;
    DrawnGlyph draw(char32_t character, CellBitmap &cell) override;

private:
    FT_GlyphSlot load(char32_t character, bool *missing = nullptr);
    int wholeAdvance(FT_GlyphSlot slot) const;
    void imitateStyles(FT_GlyphSlot slot) const;
    void fail(const std::string &what, FT_Error error) const;

    RasterRequest request_;
    LibraryPtr library_;
    FacePtr face_;
    TextMetrics metrics_;
    LineRows underline_;
    LineRows strikeout_;
    FT_Int32 loadFlags_ = FT_LOAD_TARGET_MONO | FT_LOAD_NO_AUTOHINT;
    FT_Pos boldStrength_ = 0;  // 26.6 dots
};

FreeTypeRasteriser::FreeTypeRasteriser(const RasterRequest &request) : request_(request) {
    if (request.pixelHeight < 1 || request.pixelHeight > kMaxPixelHeight) {
        throw FontError("a font must be 1 to " + std::to_string(kMaxPixelHeight) +
                        " dots high, not " + std::to_string(request.pixelHeight));
    }
    FT_Library library = nullptr;
    if (FT_Error error = FT_Init_FreeType(&library)) {
        throw FontError("the font engine cannot start: " + Reason(error));
    }
    library_.reset(library);
    FT_Face face = nullptr;
    if (FT_Error error = FT_New_Face(library, request.face.file.c_str(), request.face.index, &face)) {
        fail("cannot be opened", error);
    }
    face_.reset(face);
    if (!FT_IS_SCALABLE(face)) fail("has only fixed-size bitmaps", 0);

    metrics_ = ScaleToCellHeight(ExtentOf(face), request.pixelHeight);
    if (FT_Error error = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(metrics_.ppem))) {
        fail("cannot be set to " + std::to_string(metrics_.ppem) + " pixels per em", error);
    }
    underline_ = UnderlineOf(face, metrics_);
    strikeout_ = StrikeoutOf(face, metrics_);
    // ppem / 24 dots, but at least one: below 24 pixels per em a fraction of a dot would leave
    // most monochrome glyphs as they are, and the advance grows by a whole dot anyway.
    boldStrength_ = std::max<FT_Pos>(64, static_cast<FT_Pos>(metrics_.ppem) * 64 / 24);
    // Embedded bitmaps cannot be widened or leaned: imitated styles always draw the outlines.
    if (request.face.syntheticBold || request.face.syntheticItalic) loadFlags_ |= FT_LOAD_NO_BITMAP;
}

void FreeTypeRasteriser::fail(const std::string &what, FT_Error error) const {
    std::string message = "font file '" + request_.face.file.string() + "' " + what;
    if (error) message += ": " + Reason(error);
    throw FontError(message);
}

FT_GlyphSlot FreeTypeRasteriser::load(char32_t character, bool *missing) {
    // Glyph 0, the missing-character glyph, when the face lacks the character.
    const FT_UInt glyph = FT_Get_Char_Index(face_.get(), character);
    if (missing) *missing = glyph == 0;
    if (FT_Error error = FT_Load_Glyph(face_.get(), glyph, loadFlags_)) {
        fail("cannot load the glyph of " + CharacterName(character), error);
    }
    return face_->glyph;
}

int FreeTypeRasteriser::wholeAdvance(FT_GlyphSlot slot) const {
    const FT_Pos advance = slot->advance.x;
    int dots = static_cast<int>(advance >= 0 ? (advance + 63) / 64 : -(-advance / 64));
    if (request_.face.syntheticBold) ++dots;
    return dots;
}

int FreeTypeRasteriser::advance(char32_t character) { return wholeAdvance(load(character)); }

void FreeTypeRasteriser::imitateStyles(FT_GlyphSlot slot) const {
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return;
    if (request_.face.syntheticItalic) {
        const FT_Matrix shear{0x10000, 0x4000, 0, 0x10000};  // x += y / 4
        FT_Outline_Transform(&slot->outline, &shear);
    }
    if (request_.face.syntheticBold) {
        // Widens the strokes towards the right, into the extra dot of the advance; the height
        // stays, as on the desktop.
        FT_Outline_EmboldenXY(&slot->outline, boldStrength_, 0);
    }
}

DrawnGlyph FreeTypeRasteriser::draw(char32_t character, CellBitmap &cell) {
    cell.clear();
    DrawnGlyph drawn;
    FT_GlyphSlot slot = load(character, &drawn.missing);
    const int advance = wholeAdvance(slot);
    imitateStyles(slot);
    if (slot->format != FT_GLYPH_FORMAT_BITMAP) {
        if (FT_Error error = FT_Render_Glyph(slot, FT_RENDER_MODE_MONO)) {
            fail("cannot draw the glyph of " + CharacterName(character), error);
        }
    }
    const int top = metrics_.ascent - slot->bitmap_top;
    CopyInk(slot->bitmap, slot->bitmap_left, top, cell);
    MeasureCut(slot->bitmap, slot->bitmap_left, top, cell.width(), cell.height(), drawn);
    if (request_.underline) cell.fillRows(underline_.top, underline_.rows, advance);
    if (request_.strikeout) cell.fillRows(strikeout_.top, strikeout_.rows, advance);
    return drawn;
}

}  // namespace

std::unique_ptr<GlyphRasteriser> OpenFreeTypeRasteriser(const RasterRequest &request) {
    return std::make_unique<FreeTypeRasteriser>(request);
}

std::unique_ptr<GlyphRasteriser> OpenInstalledFont(const FontChoice &choice) {
    RasterRequest request;
    request.pixelHeight = choice.pixelHeight();
    request.face = ResolveInstalledFace(choice.family, choice.style);
    request.underline = choice.underline;
    request.strikeout = choice.strikeout;
    return OpenFreeTypeRasteriser(request);
}

}  // namespace fonts
