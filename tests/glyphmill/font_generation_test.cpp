// The generation dialog's model: the steps every action starts with, the Tab rules, the
// preview's pages and pictures, and the rendering off the user-interface thread.
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "fonts/fake_rasteriser.h"
#include "fonts/font_error.h"
#include "fonts/freetype_rasteriser.h"
#include "glyphmill/dialogs/fonts/font_generation_model.h"
#include "glyphmill/dialogs/fonts/font_preview_model.h"
#include "glyphmill/dialogs/fonts/render_task.h"
#include "glyphmill/settings/text_catalogue.h"
#include "tests/glyphmill/font_dialog_support.h"

namespace {

using namespace glyphmill;
using namespace font_dialog_tests;
using fonts::CodeMode;

// Every test model uses the shipped settings, the same two face names and the same fixed
// arguments. The faces themselves are only supplied later, through prepare.
FontGenerationModel Model(const fonts::BitmapFontCapabilities &prop, const std::string &language) {
    return FontGenerationModel(prop, language, ShippedSettings(), {"DejaVu Sans", "WenQuanYi Micro Hei"}, true, 96);
}

TEST(FontGeneration, FixedPitchTakesTheTypedCell) {
    FontGenerationModel model = Model(kUnicodeLanguage, "KDXZ");
    // The width "24" is taken as typed.
    model.savePage().editWidth(u"24");
    // "abc" is not a number, so prepare keeps the cell height at 16 and writes "16" back into the
    // field (see the check on heightText).
    model.savePage().editHeight(u"abc");
    const PreparedFont prepared = model.prepare(FakeFaces());
    EXPECT_EQ(prepared.font->setting().cellWidth, 24);
    EXPECT_EQ(prepared.font->setting().cellHeight, 16);
    EXPECT_EQ(model.savePage().heightText(), u"16");
    EXPECT_EQ(prepared.font->setting().fixedWidth, 1);
    EXPECT_EQ(prepared.request.name, u"FONT");
    // The default set is ISO 8859-1, which has 256 codes.
    EXPECT_EQ(prepared.font->characters().size(), 256u);  // ISO 8859-1
}

TEST(FontGeneration, ProportionalPitchShowsTheMeasuredCell) {
    FontGenerationModel model = Model(kUnicodeLanguage, "KDXZ");
    model.savePage().setFixedPitch(false);
    // In proportional pitch the typed width is overwritten by the widest advance the face
    // measures.
    model.savePage().editWidth(u"99");  // replaced by what the font measures
    // A fake face with 9-dot advances except W at 14. The cell becomes 14 wide and 16 high, the
    // height being ascent 12 plus descent 4.
    const RasteriserFactory wideW = [](const fonts::FontChoice &) {
        auto face = std::make_unique<fonts::FakeRasteriser>(12, 4, 9);
        face->setAdvance(U'W', 14);
        return face;
    };
    const PreparedFont prepared = model.prepare(wideW);
    EXPECT_EQ(model.savePage().widthText(), u"14");
    EXPECT_EQ(model.savePage().heightText(), u"16");
    EXPECT_EQ(prepared.font->setting().cellWidth, 14);
    EXPECT_EQ(prepared.font->setting().fixedWidth, 0);
    // Widths are indexed by code. W is U+0057, which lies inside ISO 8859-1.
    EXPECT_EQ(prepared.font->widths().widths[U'W'], 14);
}

TEST(FontGeneration, KdxaAsiaSetIsTheWholeSetWhateverTheInterval) {
    FontGenerationModel model = Model(kKdxa, "KDXA");
    model.fontPage().selectGroup(kAsia);
    // Telling the model that the set changed is what disables the interval fields for the Asia
    // set.
    model.chosenSetChanged();
    EXPECT_FALSE(model.savePage().intervalEnabled());
    // Start, end and number are typed even though the interval is disabled. The start and end are
    // ignored, so all 6768 characters are made, while the number is still used for the name.
    model.savePage().editStart(u"7F");
    model.savePage().editEnd(u"20");
    model.savePage().editNumber(u"7");
    const PreparedFont prepared = model.prepare(FakeFaces());
    EXPECT_EQ(prepared.font->characters().size(), 6768u);
    // KDXA uses numbered fonts, so the number 7 becomes the name "A07" and font id 7.
    EXPECT_EQ(prepared.request.name, u"A07");
    EXPECT_EQ(prepared.request.fontId, 7);
    EXPECT_EQ(prepared.font->mode(), CodeMode::Mbcs);
}

TEST(FontGeneration, IntervalCutsASingleByteSet) {
    FontGenerationModel model = Model(kKdxe, "KDXE");
    // KDXE's default set, ISO 8859-1 in MBCS, enables the interval fields once the model is told
    // the set changed.
    model.chosenSetChanged();
    EXPECT_TRUE(model.savePage().intervalEnabled());  // ISO 8859-1, MBCS
    model.savePage().editStart(u"7F");
    model.savePage().editEnd(u"20");
    const PreparedFont prepared = model.prepare(FakeFaces());
    // The end lies below the start: the start goes back to the set's first code, 00.
    EXPECT_EQ(model.savePage().startText(), u"00");
    // Worked example: the end 0x20 lies below the start 0x7F, so the start resets to 00. Codes 00
    // to 20 give 0x21 = 33 characters.
    EXPECT_EQ(prepared.font->characters().size(), 0x21u);
    EXPECT_EQ(prepared.font->range().lastCode, 0x20u);
}

TEST(FontGeneration, WhatCannotBeMadeIsSaidWithItsCause) {
    TempFolder folder;
    struct Case {
        const char *what;
        std::function<void(FontGenerationModel &)> arrange;
        RasteriserFactory faces;
        const char *cause;
    };
    // This face maker throws a fonts::FontError. prepare must still report it as a
    // printer::BitmapFontError whose text carries the family name.
    const RasteriserFactory missingFace =
        [](const fonts::FontChoice &choice) -> std::unique_ptr<fonts::GlyphRasteriser> {
        throw fonts::FontError("no installed font family '" + choice.family + "'");
    };
    const fs::path text = folder.write("names.txt", "\xe4\xb8\xad\xe6\x96\x87");  // two Chinese characters
    // The four failures are: no face, a subset turned on without a file, a subset file that does
    // not exist, and a text with no character of the default ISO 8859-1 set.
    const Case cases[] = {
        {"face", [](FontGenerationModel &) {}, missingFace, "no installed font family 'DejaVu Sans'"},
        {"no subset file", [](FontGenerationModel &m) { m.savePage().setUseSubset(true); }, FakeFaces(),
         "choose the text file"},
        {"unreadable subset file",
         [&](FontGenerationModel &m) {
             m.savePage().setUseSubset(true);
             m.savePage().setSubsetFile(folder.path() / "gone.txt");
         },
         FakeFaces(), "gone.txt"},
        {"subset without characters of the set",
         [&](FontGenerationModel &m) {
             m.savePage().setUseSubset(true);
             m.savePage().setSubsetFile(text);
         },
         FakeFaces(), "none of the text's characters"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh model for each case, so the subset settings of one case do not carry into the
        // next.
        FontGenerationModel model = Model(kUnicodeLanguage, "KDXZ");
        c.arrange(model);
        try {
            model.prepare(c.faces);
            // Reached only when prepare returns instead of throwing.
            ADD_FAILURE() << "prepared";
        } catch (const printer::BitmapFontError &error) {
            EXPECT_NE(std::string(error.what()).find(c.cause), std::string::npos) << error.what();
        }
    }
}

TEST(FontGeneration, SubsetKeepsTheCharactersOfTheText) {
    TempFolder folder;
    FontGenerationModel model = Model(kUnicodeLanguage, "KDXZ");
    model.fontPage().selectGroup(kAnsi);
    model.fontPage().selectCharset(2);  // code page 936
    model.savePage().setUseSubset(true);
    // The text holds two Chinese characters, a space, A, B and a newline. The expected count of 5
    // leaves the newline out.
    model.savePage().setSubsetFile(folder.write("names.txt", "\xe4\xb8\xad\xe6\x96\x87 AB\n"));
    const PreparedFont prepared = model.prepare(FakeFaces());
    EXPECT_EQ(prepared.font->characters().size(), 5u);  // 中 文, space, A, B
}

TEST(FontGeneration, TabRules) {
    namespace page1 = texts::font_page;
    namespace page2 = texts::save_page;
    namespace buttons = texts::font_generation;
    // TabTarget takes the dialog and control Tab is pressed in, the page that is visible and the
    // encoding. It returns the control that should take focus, or 0 when no particular target is
    // set.
    struct Case {
        int dialog, control, visible;
        CodeMode encoding;
        int target;
    };
    // From the charset, name and number fields Tab goes to Preview. From Download it goes to the
    // face list when the font page is visible; on the save page it goes to the Unicode or MBCS
    // choice, according to the encoding.
    const Case cases[] = {
        {page1::kDialog, page1::kCharset, page1::kDialog, CodeMode::Mbcs, buttons::kPreview},
        {page2::kDialog, page2::kName, page2::kDialog, CodeMode::Mbcs, buttons::kPreview},
        {page2::kDialog, page2::kNumber, page2::kDialog, CodeMode::Unicode, buttons::kPreview},
        {buttons::kDialog, buttons::kDownload, page1::kDialog, CodeMode::Unicode, page1::kFace},
        {buttons::kDialog, buttons::kDownload, page2::kDialog, CodeMode::Unicode, page2::kUnicode},
        {buttons::kDialog, buttons::kDownload, page2::kDialog, CodeMode::Mbcs, page2::kMbcs},
        // 1034 is the style list on the font page and the name on the save page.
        {page1::kDialog, page1::kStyle, page1::kDialog, CodeMode::Mbcs, 0},
        {buttons::kDialog, buttons::kSave, page1::kDialog, CodeMode::Mbcs, 0},
    };
    // Prints the dialog and control of a failing case.
    for (const Case &c : cases)
        EXPECT_EQ(TabTarget(c.dialog, c.control, c.visible, c.encoding), c.target) << c.dialog << "/" << c.control;
}

TEST(PreviewPager, ButtonsFollowThePage) {
    // With one page every button is disabled, and next and last leave the pager on page 0.
    PreviewPager one(1);
    EXPECT_FALSE(one.canGoFirst() || one.canGoPrevious() || one.canGoNext() || one.canGoLast());
    one.next();
    one.last();
    EXPECT_EQ(one.page(), 0);

    PreviewPager three(3);
    EXPECT_FALSE(three.canGoFirst());
    EXPECT_FALSE(three.canGoPrevious());
    EXPECT_TRUE(three.canGoNext() && three.canGoLast());
    three.previous();  // disabled: nothing
    EXPECT_EQ(three.page(), 0);
    // One step from the first of three pages enables every button.
    three.next();
    EXPECT_TRUE(three.canGoFirst() && three.canGoPrevious() && three.canGoNext() && three.canGoLast());
    three.last();
    EXPECT_EQ(three.page(), 2);
    EXPECT_FALSE(three.canGoNext() || three.canGoLast());
    EXPECT_TRUE(three.canGoFirst() && three.canGoPrevious());
    // Next on the last page keeps the page at 2.
    three.next();
    EXPECT_EQ(three.page(), 2);
    three.first();
    EXPECT_EQ(three.page(), 0);
}

// The picture of every page holds the very glyph bits of the full rendering.
TEST(FontPreview, PagesShowTheGlyphsOfTheFullRendering) {
    for (const bool fixed : {true, false}) {
        SCOPED_TRACE(fixed ? "fixed pitch" : "proportional pitch");
        FontGenerationModel model = Model(kUnicodeLanguage, "KDXZ");
        model.fontPage().selectGroup(kAnsi);
        model.fontPage().selectCharset(3);  // code page 949 in Unicode: pages of 256 characters
        model.savePage().setFixedPitch(fixed);
        model.savePage().editWidth(u"11");
        model.savePage().editHeight(u"13");
        // A face with ascent 10, descent 3 and 6-dot advances, except A to Z at 4 + c % 7. For
        // example 'A' (65) gives 4 + 2 = 6 and 'B' gives 7, so proportional pages get mixed
        // widths.
        const RasteriserFactory varied = [](const fonts::FontChoice &) {
            auto face = std::make_unique<fonts::FakeRasteriser>(10, 3, 6);
            for (char32_t c = U'A'; c <= U'Z'; ++c) face->setAdvance(c, 4 + int(c % 7));
            return face;
        };
        const PreparedFont prepared = model.prepare(varied);
        // The preview draws its own pages. The loop rebuilds each page from the full rendering and
        // compares the two.
        FontPreview preview(*prepared.font, *prepared.rasteriser);
        const auto full = printer::RenderBitmapFont(*prepared.font, *prepared.rasteriser);
        ASSERT_TRUE(full.has_value());
        const FontSetting &setting = prepared.font->setting();
        // Walks through the full rendering one page at a time.
        std::size_t offset = 0;
        for (const fonts::PreviewPage &page : preview.pages()) {
            std::vector<int> widths;
            std::size_t bytes = 0;
            for (int k = 0; k < page.count; ++k) {
                widths.push_back(fixed ? setting.cellWidth : prepared.font->widths().widths[page.firstIndex + k]);
                // Each glyph row takes whole bytes, (width + 7) / 8, for each row of the cell. A
                // fixed 11 x 13 cell gives 2 bytes a row and 26 bytes a glyph.
                bytes += std::size_t((widths.back() + 7) / 8 * setting.cellHeight);
            }
            const images::MonoImage expected = fonts::DrawPreviewPage(
                std::span<const uint8_t>(full->data() + offset, bytes), widths, setting.cellWidth, setting.cellHeight);
            offset += bytes;
            const images::MonoImage shown = preview.drawPage();
            // Worked example: 16 cells of 11 dots plus 17 gives 193 dots.
            EXPECT_EQ(shown.width, 16 * setting.cellWidth + 17);
            EXPECT_EQ(shown.rows, expected.rows) << "page " << preview.pager().page();
            preview.pager().next();
        }
        // The pages together use up exactly the full rendering, so no glyph is skipped or drawn
        // twice across pages.
        EXPECT_EQ(offset, full->size());
    }
}

TEST(FontPreview, LargeSetsHaveOnePagePerLeadByte) {
    FontGenerationModel model = Model(kKdxa, "KDXA");
    model.fontPage().selectGroup(kAsia);  // GB2312, lead bytes B0 to F7
    const PreparedFont prepared = model.prepare(FakeFaces());
    FontPreview preview(*prepared.font, *prepared.rasteriser);
    // GB2312 has lead bytes B0 to F7, which gives 0xF7 - 0xB0 + 1 = 72 pages.
    EXPECT_EQ(preview.pager().pageCount(), 0xF7 - 0xB0 + 1);
    // 16 cells of 16 dots plus 17 gives 273.
    EXPECT_EQ(preview.drawPage().width, 16 * 16 + 17);
}

TEST(RenderTask, DrawsWhatTheFontRendersOnItsOwnThread) {
    FontGenerationModel model = Model(kUnicodeLanguage, "KDXZ");
    const PreparedFont prepared = model.prepare(FakeFaces());
    // A separate fake face draws the expected bytes, so the comparison does not share the task's
    // rasteriser.
    fonts::FakeRasteriser other(12, 4, 9);
    const auto expected = printer::RenderBitmapFont(*prepared.font, other);
    RenderTask task(*prepared.font, *prepared.rasteriser);
    // result() returns only after the worker is done, as finished() is already true on the next
    // line.
    const auto drawn = task.result();
    EXPECT_TRUE(task.finished());
    EXPECT_EQ(task.percent(), 100);
    ASSERT_TRUE(drawn.has_value());
    EXPECT_EQ(*drawn, *expected);
}

// Holds the worker at its 100th glyph until the task is cancelled.
class HeldAtGlyph100 {
public:
    explicit HeldAtGlyph100(fonts::FakeRasteriser &face) {
        // The callback gets the count of glyphs drawn so far. At 100 it signals once, then blocks
        // the worker until a task has been registered and cancelled.
        face.onDraw([this](std::size_t drawn) {
            if (drawn != 100) return;
            reached_.set_value();
            // The task pointer is checked for null first, because watch may be called after the
            // worker has already reached glyph 100.
            while (!task_.load() || !task_.load()->cancelled())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }
    void watch(RenderTask &task) { task_ = &task; }
    void waitUntilReached() { reached_.get_future().wait(); }

private:
    // Atomic because the test thread writes it while the worker thread reads it.
    std::atomic<RenderTask *> task_{nullptr};
    std::promise<void> reached_;
};

// GB2312 for KDXA, drawn by a fake face that holds at its 100th glyph.
class HeldRendering : public ::testing::Test {
protected:
    // GB2312 for KDXA has 6768 glyphs, so the worker reaches glyph 100 long before it would
    // finish.
    HeldRendering() {
        FontGenerationModel model = Model(kKdxa, "KDXA");
        model.fontPage().selectGroup(kAsia);
        prepared = model.prepare(FakeFaces());
        // The hold is installed on the rasteriser that the tasks will draw with.
        held = std::make_unique<HeldAtGlyph100>(face());
    }
    // The static_cast holds because FakeFaces always makes a FakeRasteriser.
    fonts::FakeRasteriser &face() { return static_cast<fonts::FakeRasteriser &>(*prepared.rasteriser); }

    PreparedFont prepared;
    std::unique_ptr<HeldAtGlyph100> held;
};

TEST_F(HeldRendering, CancelStopsTheWorkerEarly) {
    RenderTask task(*prepared.font, *prepared.rasteriser);
    held->watch(task);
    // The worker is now blocked at glyph 100, so finished() can only be false at this point.
    held->waitUntilReached();
    EXPECT_FALSE(task.finished());
    task.cancel();
    // A cancelled task gives no glyphs.
    EXPECT_FALSE(task.result().has_value());
    EXPECT_TRUE(task.finished());
    // It stops at the next hundredth of the 6768 glyphs.
    EXPECT_LT(face().drawnCount(), 200u);
}

TEST_F(HeldRendering, DestroyingARunningTaskStopsIt) {
    {
        // Leaving this block destroys the task while its worker is held. The worker is released
        // only by a cancel, so the test finishing with fewer than 200 glyphs drawn shows the
        // destructor cancelled it.
        RenderTask task(*prepared.font, *prepared.rasteriser);
        held->watch(task);
        held->waitUntilReached();
    }
    EXPECT_LT(face().drawnCount(), 200u);
}

}  // namespace
