/*
 * Builds reference material for the rasteriser tests. RenderReference opens a font with its own
 * FreeType library, renders one glyph in monochrome and unpacks its bits into a ReferenceGlyph.
 * ReferenceCell then places that glyph in a CellBitmap below a chosen baseline, and Picture turns
 * a cell into text for failure messages. TempFolder creates a unique temporary directory and
 * removes it with everything inside when destroyed. WriteWithoutOs2 rebuilds a TrueType file from
 * its table directory, leaving out the OS/2 table and patching the ascender and descender in hhea.
 * No FreeType state outlives a call, so calls need no order.
 */
#include "tests/fonts/font_fixtures.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "fonts/installed_fonts.h"

namespace fonts_test {

// Each call starts and ends its own FreeType library. When the face cannot be opened, the library
// is released before the throw.
ReferenceGlyph RenderReference(const std::filesystem::path &file, int faceIndex, int ppem,
                               char32_t character, bool byGlyphIndex) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType does not start");
    if (FT_New_Face(library, file.c_str(), faceIndex, &face) != 0) {
        FT_Done_FreeType(library);
        throw std::runtime_error("cannot open " + file.string());
    }
    // A width of 0 makes the horizontal size follow the height, ppem pixels per em.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem));
    // With byGlyphIndex the character value is used directly as the glyph index, with no charmap
    // lookup.
    const FT_UInt glyph = byGlyphIndex ? character : FT_Get_Char_Index(face, character);
    ReferenceGlyph result;
    // If loading or rendering fails, the result keeps its zero size and empty ink, so at() reports
    // no ink anywhere.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_MONO | FT_LOAD_NO_AUTOHINT) == 0 &&
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) == 0) {
        const FT_Bitmap &bitmap = face->glyph->bitmap;
        result.left = face->glyph->bitmap_left;
        result.top = face->glyph->bitmap_top;
        result.width = static_cast<int>(bitmap.width);
        result.rows = static_cast<int>(bitmap.rows);
        // The advance is in 1/64 pixel; adding 63 rounds it up to whole dots, so 600/64 = 9.375
        // becomes 10.
        result.advance = static_cast<int>((face->glyph->advance.x + 63) / 64);
        for (unsigned y = 0; y < bitmap.rows; ++y) {
            for (unsigned x = 0; x < bitmap.width; ++x) {
                // Mono bitmaps pack eight pixels per byte with the most significant bit first, and
                // rows are `pitch` bytes apart. Pixel x = 10 therefore reads byte 1 of its row
                // with mask 0x20.
                const unsigned char byte = bitmap.buffer[y * static_cast<unsigned>(bitmap.pitch) + x / 8];
                result.ink.push_back((byte & (0x80u >> (x % 8))) != 0);
            }
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return result;
}

// bitmap_top counts rows above the baseline, so glyph row 0 lands on cell row ascent - top; ascent
// 10 and top 8 put it on row 2. Ink that falls outside the glyph's own box, or outside the cell,
// is never set.
fonts::CellBitmap ReferenceCell(const ReferenceGlyph &glyph, int ascent, int width, int height) {
    fonts::CellBitmap cell;
    cell.reset(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (glyph.at(x - glyph.left, y - (ascent - glyph.top))) cell.setInk(x, y);
        }
    }
    return cell;
}

std::filesystem::path InstalledFile(const std::string &family) {
    return fonts::ResolveInstalledFace(family, fonts::FontStyle::Regular).file;
}

// The leading newline starts the first row on a fresh line under the assertion message.
std::string Picture(const fonts::CellBitmap &cell) {
    std::string text = "\n";
    for (int y = 0; y < cell.height(); ++y) {
        for (int x = 0; x < cell.width(); ++x) text += cell.ink(x, y) ? '#' : '.';
        text += '\n';
    }
    return text;
}

// mkdtemp replaces the trailing XXXXXX in the buffer and creates the directory, so path_ is taken
// from the changed string.
TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kdx-fonts-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

// The error_code overload keeps a failed removal from throwing out of the destructor.
TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

namespace {

// TrueType numbers are big-endian. at() throws std::out_of_range when the file is too short for
// the field.
std::uint32_t Read32(const std::vector<char> &data, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(data.at(at + i));
    return value;
}

std::uint16_t Read16(const std::vector<char> &data, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(data.at(at)) << 8 |
                                      static_cast<std::uint8_t>(data.at(at + 1)));
}

// Unlike the readers, the writers use operator[] with no bounds check, so callers must write
// inside the sized vector.
void Put32(std::vector<char> &data, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) data[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

void Put16(std::vector<char> &data, std::size_t at, std::uint16_t value) {
    data[at] = static_cast<char>(value >> 8);
    data[at + 1] = static_cast<char>(value);
}

struct Table {
    std::array<char, 4> tag;
    std::vector<char> bytes;
};

}  // namespace

// The whole font is read into memory. numTables sits at byte 4, and its 16-byte table records
// start at byte 12 and hold tag, checksum, offset and length.
void WriteWithoutOs2(const std::filesystem::path &source, const std::filesystem::path &target,
                     int ascender, int descender) {
    std::ifstream in(source, std::ios::binary);
    const std::vector<char> font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::uint16_t count = Read16(font, 4);
    std::vector<Table> tables;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t record = 12 + 16 * i;
        Table table;
        std::memcpy(table.tag.data(), font.data() + record, 4);
        // OS/2 is skipped before its offset is read, so its bytes are never copied.
        if (std::memcmp(table.tag.data(), "OS/2", 4) == 0) continue;
        const std::uint32_t offset = Read32(font, record + 8), length = Read32(font, record + 12);
        table.bytes.assign(font.begin() + offset, font.begin() + offset + length);
        if (std::memcmp(table.tag.data(), "hhea", 4) == 0) {
            // In hhea the ascender sits at byte 4 and the descender at byte 6. The cast stores a
            // negative descender in two's complement, so -200 is written as 0xFF38.
            Put16(table.bytes, 4, static_cast<std::uint16_t>(ascender));
            Put16(table.bytes, 6, static_cast<std::uint16_t>(descender));
        }
        tables.push_back(std::move(table));
    }
    // The output starts zeroed, sized for the 12-byte header and one record per kept table; table
    // data is appended after them.
    std::vector<char> out(12 + 16 * tables.size());
    std::memcpy(out.data(), font.data(), 4);
    // The search fields follow from the largest power of two not above the table count. With 13
    // tables: power 8, log 3, searchRange 128 and rangeShift 208 - 128 = 80.
    std::uint16_t power = 1, log = 0;
    while (power * 2 <= tables.size()) power *= 2, ++log;
    Put16(out, 4, static_cast<std::uint16_t>(tables.size()));
    Put16(out, 6, static_cast<std::uint16_t>(power * 16));
    Put16(out, 8, log);
    Put16(out, 10, static_cast<std::uint16_t>(tables.size() * 16 - power * 16));
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const std::size_t record = 12 + 16 * i;
        std::memcpy(out.data() + record, tables[i].tag.data(), 4);
        // Each table's offset is the output size just before its bytes are appended. Padding to a
        // multiple of four keeps the next table aligned: 54 bytes appended at 300 reach 354,
        // padded to 356.
        Put32(out, record + 8, static_cast<std::uint32_t>(out.size()));
        Put32(out, record + 12, static_cast<std::uint32_t>(tables[i].bytes.size()));
        out.insert(out.end(), tables[i].bytes.begin(), tables[i].bytes.end());
        out.resize((out.size() + 3) / 4 * 4, 0);
    }
    // The temporary stream is written and then closed at the end of this statement.
    std::ofstream(target, std::ios::binary).write(out.data(), static_cast<std::streamsize>(out.size()));
}

}  // namespace fonts_test
