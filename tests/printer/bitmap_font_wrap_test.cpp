// Bitmap font files wrapped again for a language, through the real modules: a font saved for
// KDXZ taken apart as a font image and sent to KDXT or KDXC carries the same ranges, widths and
// glyph bits; a raw glyph file carries its bytes unchanged; every refusal names its message.
#include "printer/bitmap_font_wrap.h"

#include <gtest/gtest.h>

#include <cstring>

#include "fonts/font_image.h"
#include "fonts/freetype_rasteriser.h"
#include "link/message_numbers.h"
#include "modules/host/language_module.h"
#include "printer/bitmap_font.h"
#include "printer/bitmap_font_preview.h"
#include "printer/module_front.h"
#include "tests/printer/bound_language.h"

namespace {

using fonts::CodeMode;
using printer::WrapChoices;
using printer::WrapError;

using printer::test::Language;
using printer::test::load;
using printer::test::settingFile;

// The indexed payload inside a language's font command: where a font image that fills the
// rest of its stated size starts.
std::vector<uint8_t> payloadOf(const std::vector<uint8_t> &stream) {
    for (std::size_t at = 0; at + 68 < stream.size(); ++at) {
        if (stream[at] != 56) continue;
        uint32_t size = 0;
        std::memcpy(&size, &stream[at + 52], 4);
        if (size > stream.size() - at) continue;
        const std::vector<uint8_t> candidate(stream.begin() + std::ptrdiff_t(at),
                                             stream.begin() + std::ptrdiff_t(at + size));
        if (fonts::IsFontImage(candidate).isImage) return candidate;
    }
    return {};
}

// A KDXZ font of ISO 8859-1 "!" to "~" from DejaVu Sans in proportional pitch, as font-make
// makes it.
std::vector<uint8_t> kdxzFont() {
    const Language kdxz = load("KDXZ");
    fonts::FontChoice choice;
    choice.family = "DejaVu Sans";
    choice.points = 12;
    auto rasteriser = fonts::OpenInstalledFont(choice);
    printer::BitmapFontRequest request;
    request.encoding = CodeMode::Unicode;  // the only encoding KDXZ, KDXT and KDXC take
    request.subset = "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
    request.fixedPitch = false;
    request.name = u"ROUND";
    const auto font = printer::PrepareBitmapFont(request, kdxz.prop, "KDXZ", settingFile(), *rasteriser);
    const auto glyphs = printer::RenderBitmapFont(*font, *rasteriser);
    const auto stream = printer::BitmapFontStream(*kdxz.module, *font, glyphs.value(), printer::Memory::Flash);
    return stream.value();
}

TEST(BitmapFontWrap, KdxzFontImageRewrappedForKdxtAndKdxcKeepsRangesWidthsAndGlyphs) {
    const std::vector<uint8_t> image = payloadOf(kdxzFont());
    ASSERT_FALSE(image.empty());
    for (const char *language : {"KDXT", "KDXC"}) {
        SCOPED_TRACE(language);
        const Language target = load(language);
        WrapChoices choices;
        choices.name = u"ROUND";
        const auto font = printer::PrepareWrap(image, choices, target.prop, settingFile());
        ASSERT_TRUE(font->isImage());
        const std::vector<uint8_t> rewrapped = payloadOf(printer::WrapStream(*target.module, *font, printer::Memory::Flash));
        // The same payload, byte for byte: header, ranges, index (widths and offsets), glyphs.
        EXPECT_EQ(rewrapped, image);
    }
}

TEST(BitmapFontWrap, FontSavedForKdxzGoesToKdxtAsItsImage) {
    // The saved file is the KDXZ command; the image at its end is what travels.
    const std::vector<uint8_t> saved = kdxzFont();
    const Language kdxt = load("KDXT");
    WrapChoices choices;
    choices.name = u"ROUND";
    const auto font = printer::PrepareWrap(saved, choices, kdxt.prop, settingFile());
    ASSERT_TRUE(font->isImage());
    EXPECT_EQ(payloadOf(printer::WrapStream(*kdxt.module, *font, printer::Memory::Flash)), payloadOf(saved));
}

TEST(BitmapFontWrap, RefusalOfAnImageNamesWhatTheLanguageDoesNotTake) {
    // KDXA takes MBCS fonts of fixed pitch only; the KDXZ font is Unicode and proportional, and
    // the encoding is checked first.
    const Language kdxa = load("KDXA");
    const auto font = printer::ReadFontFile(kdxzFont(), WrapChoices{}, kdxa.prop, settingFile());
    try {
        printer::CheckWrap(*font, kdxa.prop);
        ADD_FAILURE() << "KDXA took a Unicode font";
    } catch (const WrapError &error) {
        EXPECT_EQ(error.message(), messages::kEncodingRefused);
        EXPECT_STREQ(error.what(), "the language takes no Unicode fonts");
    }
}

TEST(BitmapFontWrap, RawGlyphFileOfLatin1AtSixteenBySixteenTravelsUnchanged) {
    std::vector<uint8_t> file(8192);
    for (std::size_t i = 0; i < file.size(); ++i) file[i] = uint8_t(i * 7 + i / 32);
    const Language kdxz = load("KDXZ");
    WrapChoices choices;
    choices.encoding = CodeMode::Unicode;  // ISO 8859-1, position 0 of group 0
    const auto font = printer::PrepareWrap(file, choices, kdxz.prop, settingFile());
    EXPECT_FALSE(font->isImage());
    EXPECT_EQ(font->range().charCount, 256);
    const std::vector<uint8_t> payload = payloadOf(printer::WrapStream(*kdxz.module, *font, printer::Memory::Flash));
    ASSERT_FALSE(payload.empty());
    EXPECT_EQ(std::vector<uint8_t>(payload.end() - 8192, payload.end()), file);
}

TEST(BitmapFontWrap, RawFileWithoutAnEncodingPreviewsItsGlyphsInFileOrder) {
    // 600 glyphs of 16 x 16: glyph k has its top-left dot inked when k is a multiple of 3.
    std::vector<uint8_t> file(600 * 32, 0);
    for (std::size_t k = 0; k < 600; k += 3) file[k * 32] = 0x80;
    const Language kdxz = load("KDXZ");
    const auto font = printer::ReadFontFile(file, WrapChoices{}, kdxz.prop, settingFile());
    EXPECT_EQ(font->mode(), CodeMode::FileOrder);
    const auto pages = printer::PreviewPages(*font);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[2].count, 88);
    const images::MonoImage last = printer::DrawPreviewPage(*font, pages[2]);
    // Cell 0 of the third page is glyph 512 (not inked), cell 1 glyph 513 (inked).
    EXPECT_FALSE(last.ink(1, 1));
    EXPECT_TRUE(last.ink(18, 1));
    // Without an encoding nothing can be wrapped.
    try {
        printer::CheckWrap(*font, kdxz.prop);
        ADD_FAILURE() << "a file without an encoding passed the check";
    } catch (const WrapError &error) {
        EXPECT_EQ(error.message(), messages::kEncodingRefused);
    }
}

TEST(BitmapFontWrap, RefusalsCarryTheirMessage) {
    const Language kdxz = load("KDXZ");
    struct Case {
        const char *what;
        std::size_t fileBytes;
        WrapChoices choices;
        int message;
        const char *cause;
    };
    WrapChoices latin1;
    latin1.encoding = CodeMode::Unicode;
    WrapChoices latin3 = latin1;
    latin3.set = 2;  // ISO 8859-3: 249 characters
    WrapChoices none;
    const Case cases[] = {
        {"no whole number of glyphs", 3000, latin1, messages::kNoFontSetForPreview, "no whole number of 16 x 16"},
        {"a glyph count other than the set's", 8192, latin3, messages::kNoFontSetForPreview,
         "holds 256 glyphs of 16 x 16 dots, the character set 249"},
        {"no encoding chosen", 8192, none, messages::kEncodingRefused, "no encoding is chosen"},
    };
    for (const Case &c : cases) {
        try {
            printer::PrepareWrap(std::vector<uint8_t>(c.fileBytes, 0x55), c.choices, kdxz.prop, settingFile());
            ADD_FAILURE() << c.what << " was wrapped";
        } catch (const WrapError &error) {
            EXPECT_EQ(error.message(), c.message) << c.what << ": " << error.what();
            EXPECT_NE(std::string(error.what()).find(c.cause), std::string::npos) << c.what << ": " << error.what();
        }
    }
}

TEST(BitmapFontWrap, CapabilityCheckInItsOrder) {
    struct Case {
        CmdUIProp prop;
        std::optional<CodeMode> encoding;
        bool fixed;
        int32_t count;
        int refusal;
    };
    const Case cases[] = {
        {{0, 0, 0, 1, 1, 8}, CodeMode::Mbcs, true, 6768, 0},    // KDXA-like: a large Asia set passes
        {{0, 0, 0, 1, 0, 8}, CodeMode::Mbcs, true, 6768, 703},  // without the Asia sets it does not
        {{0, 0, 0, 1, 1, 8}, CodeMode::Mbcs, false, 256, 702},  // fixed pitch only
        {{0, 0, 0, 0, 1, 8}, CodeMode::Mbcs, true, 256, 702},   // proportional only: raw files never pass
        {{0, 0, 0, 1, 1, 8}, CodeMode::Unicode, true, 256, 701},
        {{1, 2, 1, 2, 0, 8}, CodeMode::Mbcs, true, 256, 701},
        {{2, 2, 1, 2, 0, 8}, std::nullopt, true, 256, 701},
        {{2, 1, 1, 2, 0, 8}, CodeMode::Mbcs, true, 256, 703},  // large sets only
        {{2, 2, 1, 2, 0, 8}, CodeMode::Unicode, false, 20000, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(printer::WrapRefusal(fonts::BitmapFontCapabilities::FromRecord(c.prop), c.encoding, c.fixed, c.count),
                  c.refusal)
            << int(c.prop.encodingSupport) << int(c.prop.setSizeSupport) << int(c.prop.widthMode) << " " << c.count;
}

}  // namespace
