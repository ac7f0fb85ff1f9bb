// Font images and raw glyph files: what counts as an image, reading one back through and
// through, and every flaw refused before anything is read past the file.
#include "fonts/font_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "fonts/character_walk.h"
#include "fonts/font_file_error.h"
#include "fonts/raw_glyph_file.h"
#include "modules/common/indexed_payload.h"
#include "tests/fonts/fonts_test_support.h"

namespace fonts {
namespace {

using namespace fonts::test;

// The payload the modules put behind their text headers, for a selection of ISO 8859-1 in a
// 9 x 12 cell, each glyph filled with its character's code.
struct Payload {
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> glyphs;
    std::unique_ptr<WidthTable> widths = std::make_unique<WidthTable>();
};

// Narrows ISO 8859-1 to first..last. Fixed pitch gives every glyph cellWidth, and proportional
// pitch gives 3 + code % 5, that is 3 to 7. A glyph takes (width + 7) / 8 bytes per row for 12
// rows: 12 bytes at width 7, 24 at width 9.
Payload payload(uint8_t first, uint8_t last, bool fixed, int cellWidth = 9) {
    CodeRange range = BuildCodeRange(kIso, 0, CodeMode::Mbcs, kBothSizes, shippedSettings());
    range = NarrowCodeRange(range, CodeMode::Mbcs, first, last);
    FontSetting setting{};
    setting.encoding = 0;
    setting.fixedWidth = fixed ? 1 : 0;
    setting.cellWidth = cellWidth;
    setting.cellHeight = 12;
    setting.fontName = u"IMAGE";
    Payload p;
    p.widths->ascent = 10;
    int32_t index = 0;
    ForEachCharacter(range, CodeMode::Mbcs, [&](const Character &c) {
        const int width = fixed ? cellWidth : 3 + int(c.code % 5);
        // Widths are indexed by position in the walk, not by code, so 0x41 is entry 0 of the 0x41
        // to 0x5A range.
        p.widths->widths[index++] = uint16_t(width);
        p.glyphs.insert(p.glyphs.end(), std::size_t((width + 7) / 8 * 12), uint8_t(c.code));
    });
    kdx::StreamBuilder stream;
    // EXPECT_TRUE works outside a TEST body; a failure marks the calling test failed and the
    // payload is still returned.
    EXPECT_TRUE(kdx::AppendIndexedPayload(stream, range, setting, p.widths.get(), p.glyphs.data(),
                                          int32_t(p.glyphs.size())));
    p.bytes = stream.contents();
    return p;
}

void put32(std::vector<uint8_t> &bytes, std::size_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); }

TEST(FontImage, ModulePayloadReadsBackWithItsRangesWidthsAndGlyphs) {
    const Payload p = payload(0x41, 0x5A, false);
    ASSERT_TRUE(IsFontImage(p.bytes).isImage);
    const FontImage image = FontImage::Read(p.bytes);
    EXPECT_EQ(image.mode(), CodeMode::Mbcs);
    EXPECT_FALSE(image.fixedPitch());
    EXPECT_EQ(image.cellWidth(), 9);
    EXPECT_EQ(image.cellHeight(), 12);
    EXPECT_EQ(image.ascent(), 10);
    // 0x41 to 0x5A make a single run of 26 codes beginning at 0x41.
    EXPECT_EQ(image.runTable(), (std::vector<uint16_t>{0x41, 0, 26}));
    const CodeRange range = image.range();
    EXPECT_EQ(range.charCount, 26);
    EXPECT_EQ(range.firstCode, 0x41);
    EXPECT_EQ(range.lastCode, 0x5A);
    EXPECT_EQ(image.glyphs(), p.glyphs);
    for (int i = 0; i < 26; ++i) EXPECT_EQ(image.widths()[std::size_t(i)], p.widths->widths[i]) << i;
    auto table = std::make_unique<WidthTable>();
    image.fillWidths(*table);
    EXPECT_EQ(table->ascent, 10);
    EXPECT_EQ(table->widths[25], p.widths->widths[25]);
}

// Each case spoils one field, or the length, of a valid payload. `ok` stays true because the bytes
// could still be checked, while isImage turns false and Read throws FontFileError.
TEST(FontImage, HeaderChecksDecideImageOrRawFile) {
    const std::vector<uint8_t> good = payload(0x20, 0x7E, true).bytes;
    struct Case {
        const char *what;
        std::function<void(std::vector<uint8_t> &)> spoil;
    };
    const Case cases[] = {
        {"header size", [](auto &b) { b[0] = 57; }},
        {"encoding", [](auto &b) { b[1] = 2; }},
        {"fixed pitch", [](auto &b) { b[2] = 2; }},
        {"a Unicode mark on an MBCS image", [](auto &b) { b[36] = 2; }},
        {"an MBCS mark on a Unicode image", [](auto &b) { b[1] = 1; }},
        {"8-byte index entries", [](auto &b) { b[39] = 2; }},
        {"the constant 1", [](auto &b) { b[48] = 0; }},
        {"the stored size one byte off", [](auto &b) { b.push_back(0); }},
    };
    EXPECT_TRUE(IsFontImage(good).isImage);
    for (const Case &c : cases) {
        std::vector<uint8_t> bytes = good;
        c.spoil(bytes);
        EXPECT_TRUE(IsFontImage(bytes).ok) << c.what;
        EXPECT_FALSE(IsFontImage(bytes).isImage) << c.what;
        EXPECT_THROW(FontImage::Read(bytes), FontFileError) << c.what;
    }
    // Empty input cannot even be checked, so `ok` is false.
    EXPECT_FALSE(IsFontImage({}).ok);
    // 68 bytes or less are never an image, whatever they say.
    std::vector<uint8_t> small(good.begin(), good.begin() + 68);
    // The stored size at byte 52 is made to match the 68-byte length, so only the length floor
    // refuses it.
    put32(small, 52, 68);
    EXPECT_FALSE(IsFontImage(small).isImage);
}

TEST(FontImage, SavedFontFilesCarryTheirImageAtTheEnd) {
    const std::vector<uint8_t> image = payload(0x20, 0x7E, true).bytes;
    // A text header followed by the image; FindFontImage must return exactly the bytes after the
    // header.
    std::vector<uint8_t> saved{'~', 'D', 'Y', 'E', ':', 'F', ',', 'B', ',', 'T', ',', '1', '0', ','};
    saved.insert(saved.end(), image.begin(), image.end());
    const auto found = FindFontImage(saved);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(std::vector<uint8_t>(found->begin(), found->end()), image);
    // A bare image, with no header in front, is found whole.
    EXPECT_EQ(FindFontImage(image)->size(), image.size());
    // Anything after the payload, or a header beyond the limit, and the file is raw glyphs.
    std::vector<uint8_t> trailing = saved;
    trailing.push_back('\n');
    EXPECT_FALSE(FindFontImage(trailing).has_value());
    std::vector<uint8_t> longHeader(kSavedHeaderLimit + 1, 'x');
    longHeader.insert(longHeader.end(), image.begin(), image.end());
    EXPECT_FALSE(FindFontImage(longHeader).has_value());
    // 8192 bytes are 256 glyphs of a 16 × 16 raw file, and no image may be found in them.
    EXPECT_FALSE(FindFontImage(std::vector<uint8_t>(8192, 56)).has_value());
}

// Each case points a count, offset or index past the data, or breaks the ranges or the cell. Read
// must throw FontFileError for each one, never read outside the buffer.
TEST(FontImage, FlawsInsideTheFileAreRefusedNotReadPast) {
    const std::vector<uint8_t> good = payload(0x20, 0x7E, true).bytes;
    struct Case {
        const char *what;
        std::function<void(std::vector<uint8_t> &)> spoil;
    };
    const Case cases[] = {
        {"ranges past the end", [](auto &b) { put32(b, 32, 1000000); }},
        {"range table offset past the end", [](auto &b) { put32(b, 16, uint32_t(b.size())); }},
        {"glyph area past the end", [](auto &b) { put32(b, 20, uint32_t(b.size()) + 1); }},
        {"no ranges", [](auto &b) { put32(b, 32, 0); }},
        {"a range that runs backwards", [](auto &b) { b[58] = 0x10; b[59] = 0; }},
        {"an index past the end", [](auto &b) { put32(b, 60, uint32_t(b.size()) - 8); }},
        {"a glyph past the end", [](auto &b) { put32(b, 64, (9u << 26) | 0x3FFFFFF); }},
        {"an empty cell", [](auto &b) { b[8] = 0; b[9] = 0; }},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> bytes = good;
        c.spoil(bytes);
        EXPECT_THROW(FontImage::Read(bytes), FontFileError) << c.what;
    }
}

TEST(FontImage, OverlappingRangesAreRefused) {
    // Two ranges, 0x20-0x50 and 0x41-0x7E, that both claim 0x41 to 0x50.
    std::vector<uint8_t> b = payload(0x20, 0x7E, true).bytes;
    put32(b, 32, 2);
    b[56] = 0x20; b[57] = 0; b[58] = 0x50; b[59] = 0;
    b[64] = 0x41; b[65] = 0; b[66] = 0x7E; b[67] = 0;
    // try/catch lets the message be inspected; any other exception type escapes and fails the
    // test.
    try {
        FontImage::Read(b);
        ADD_FAILURE() << "overlapping ranges were read";
    } catch (const FontFileError &error) {
        EXPECT_NE(std::string(error.what()).find("overlap"), std::string::npos) << error.what();
    }
}

// A 9-dot row takes 2 bytes, so a 9 × 12 glyph is 24 bytes, and 8192 / (2 × 16) = 256 glyphs. A
// zero width is refused.
TEST(RawGlyphFile, LengthMustBeWholeGlyphsOfTheCell) {
    EXPECT_EQ(RawGlyphCount(8192, 16, 16), 256);
    EXPECT_EQ(RawGlyphBytes(9, 12), 24);
    EXPECT_THROW(RawGlyphCount(3000, 16, 16), FontFileError);  // 3,000 is no multiple of 32
    EXPECT_THROW(RawGlyphCount(100, 0, 16), FontFileError);
}

// The chosen set must hold exactly as many characters as the file has glyphs. FileOrder takes its
// count from the file, here 600, which is above 256 and so marks a large set. WidthsForRawFile
// sets the height, zero ascent and full-cell widths for the file's 256 glyphs only, leaving entry
// 256 at 0.
TEST(RawGlyphFile, ChosenSetMustHoldAsManyCharactersAsTheFileGlyphs) {
    const CodeRange latin1 = RawFileCodeRange(8192, 16, 16, kIso, 0, CodeMode::Mbcs, kBothSizes, shippedSettings());
    EXPECT_EQ(latin1.charCount, 256);
    // ISO 8859-3 has 249 characters.
    EXPECT_THROW(RawFileCodeRange(8192, 16, 16, kIso, 2, CodeMode::Mbcs, kBothSizes, shippedSettings()),
                 FontFileError);
    const CodeRange fileOrder =
        RawFileCodeRange(600 * 32, 16, 16, 0, 0, CodeMode::FileOrder, kBothSizes, shippedSettings());
    EXPECT_EQ(fileOrder.charCount, 600);
    EXPECT_EQ(fileOrder.largeSet, 1);

    auto table = std::make_unique<WidthTable>();
    WidthsForRawFile(16, 16, 256, *table);
    EXPECT_EQ(table->ascent, 0);
    EXPECT_EQ(table->height, 16);
    EXPECT_EQ(table->widths[255], 16);
    EXPECT_EQ(table->widths[256], 0);
}

}  // namespace
}  // namespace fonts
