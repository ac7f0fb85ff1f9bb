// The preview, save and download actions of the generation dialog, with the real language
// modules and installed fonts, their prompts answered as a user would.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "fonts/freetype_rasteriser.h"
#include "glyphmill/dialogs/fonts/font_generation_workflow.h"
#include "glyphmill/settings/text_catalogue.h"
#include "modules/host/language_module.h"
#include "printer/download_status.h"
#include "tests/glyphmill/font_dialog_support.h"

namespace {

using namespace glyphmill;
using namespace font_dialog_tests;
using printer::MessageKind;

std::string ReadBytes(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    // Returns the whole file as bytes, or an empty string when the file cannot be opened.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Uses the real installed-font lookup, so these tests rely on the faces named in use being
// installed.
const RasteriserFactory kInstalled = [](const fonts::FontChoice &choice) { return fonts::OpenInstalledFont(choice); };

class FontActions : public ::testing::Test {
protected:
    // Rebinds the module, the model and the download context to a language. The context points at
    // the fixture's job and status, which later checks inspect.
    void use(const std::string &language, const fonts::BitmapFontCapabilities &prop, const std::string &memory = "FLASH") {
        module = std::make_unique<kdx::LanguageModule>(KDX_TEST_APP_DIR, language);
        model = std::make_unique<FontGenerationModel>(prop, language, ShippedSettings(),
                                                      std::vector<std::string>{"DejaVu Sans"}, true, 96);
        context.module = module.get();
        context.language = language;
        context.memory = printer_link::MemoryFromName(memory).value();
        context.job = &job;
        context.status = &status;
    }

    // The stream the pipeline builds for the model's current choices, apart from the dialog.
    std::string expectedStream() {
        // Builds the stream outside the dialog, from the same request, capabilities, settings and
        // face, for Flash memory.
        const printer::BitmapFontRequest request = model->request();
        auto face = fonts::OpenInstalledFont(model->fontPage().choice());
        auto font =
            printer::PrepareBitmapFont(request, model->properties(), model->language(), ShippedSettings(), *face);
        // Applies the cell shown in the save page's fields, so the result matches the cell the
        // dialog used.
        font->setCell(number(model->savePage().widthText()), number(model->savePage().heightText()));
        const auto glyphs = printer::RenderBitmapFont(*font, *face);
        const auto stream = printer::BitmapFontStream(*module, *font, *glyphs, printer::Memory::Flash);
        EXPECT_TRUE(stream.has_value()) << stream.cause();
        return stream ? std::string(stream->begin(), stream->end()) : std::string();
    }

    // Narrows each UTF-16 unit to a char. This works for the digit-only fields read here;
    // std::stoi throws if the text does not start with a number.
    static int number(const std::u16string &digits) { return std::stoi(std::string(digits.begin(), digits.end())); }

    std::unique_ptr<kdx::LanguageModule> module;
    std::unique_ptr<FontGenerationModel> model;
    printer::DownloadJob job;
    printer::LinkStatus status;
    DownloadContext context;
    RecordingFontPrompts prompts;
    TempFolder folder;
};

TEST_F(FontActions, SaveWritesTheStreamAfterAFileThatCannotBeCreated) {
    use("KDXZ", kUnicodeLanguage);
    const fs::path target = folder.path() / "latin.ZKZ";
    // The first pick lies in a folder that does not exist, so the check refuses it and saveFile
    // moves on to the second.
    prompts.filesToSave = {folder.path() / "no-such-folder" / "latin.ZKZ", target};
    EXPECT_EQ(SaveFont(*model, context, kInstalled, prompts), FontActionOutcome::Done);

    // Both picks happen within one save dialog, because the refusal loop runs inside saveFile.
    ASSERT_EQ(prompts.saveQuestions.size(), 1u);
    EXPECT_EQ(prompts.saveQuestions[0].title, kFontSaveTitle);
    EXPECT_EQ(prompts.saveQuestions[0].filter, "KDXZ Font (*.ZKZ)");
    // The proposed name joins the language, the encoding and the set, then adds the language's
    // extension.
    EXPECT_EQ(prompts.saveQuestions[0].proposedName, "KDXZ_Unicode_ISO 8859-1 Latin-1.ZKZ");
    // The first file could not be created: 700, and the dialog stayed for the second.
    ASSERT_EQ(prompts.messageNumbers(), (std::vector<int>{messages::kCannotCreateFile, messages::kFontFileSaved}));
    EXPECT_NE(prompts.messages[0].detail.find("no-such-folder"), std::string::npos) << prompts.messages[0].detail;
    EXPECT_EQ(prompts.messages[1].kind, MessageKind::Information);
    // The saved bytes equal the stream built independently by expectedStream.
    EXPECT_EQ(ReadBytes(target), expectedStream());
    // Nothing but the font is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
    // Saving puts nothing in the printer job.
    EXPECT_TRUE(job.CommandBuffer.empty());
}

TEST_F(FontActions, CancelledRenderingLeavesAnExistingFileAsItWas) {
    use("KDXZ", kUnicodeLanguage);
    model->fontPage().selectGroup(kAnsi);
    model->fontPage().selectCharset(2);  // code page 936: long enough to cancel
    const fs::path target = folder.write("old.ZKZ", "the font saved yesterday");
    prompts.filesToSave = {target};
    // Every poll asks for a cancel, so the first poll of followRendering cancels the task.
    prompts.cancelRendering = [](RenderTask &) { return true; };
    EXPECT_EQ(SaveFont(*model, context, kInstalled, prompts), FontActionOutcome::Cancelled);
    EXPECT_TRUE(prompts.messages.empty());
    ASSERT_EQ(prompts.renderings.size(), 1u);
    EXPECT_LT(prompts.renderings[0], 100);
    // The existing file keeps its old content, and the next line shows no other file was left
    // beside it.
    EXPECT_EQ(ReadBytes(target), "the font saved yesterday");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST_F(FontActions, CancelledSaveDialogDrawsNothing) {
    use("KDXZ", kUnicodeLanguage);
    // With no file to pick, saveFile returns an empty path, and the action ends as Cancelled
    // before any rendering.
    EXPECT_EQ(SaveFont(*model, context, kInstalled, prompts), FontActionOutcome::Cancelled);
    EXPECT_TRUE(prompts.renderings.empty());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(FontActions, SaveFailuresShow603WithTheCause) {
    struct Case {
        const char *what;
        const char *language;
        fonts::BitmapFontCapabilities prop;
        const char *memory;
        bool folderGone;
        const char *cause;
    };
    const Case cases[] = {
        // The folder vanished (a removed stick) between the save dialog and the write.
        {"folder removed", "KDXZ", kUnicodeLanguage, "FLASH", true, "cannot write a file beside"},
        // KDXC printers keep fonts in FLASH only; the module builds nothing for RAM.
        {"module refuses", "KDXC", kUnicodeLanguage, "RAM", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case with fresh prompts, clearing the recorded messages and the file queue.
        prompts = RecordingFontPrompts();
        use(c.language, c.prop, c.memory);
        const fs::path sub = folder.path() / "stick";
        fs::create_directories(sub);
        prompts.filesToSave = {sub / "font.ZKC"};
        if (c.folderGone)
            prompts.cancelRendering = [sub](RenderTask &) {
                fs::remove_all(sub);
                return false;
            };
        EXPECT_EQ(SaveFont(*model, context, kInstalled, prompts), FontActionOutcome::Failed);
        ASSERT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kFontSaveFailed});
        // The RAM case expects an empty cause, which any text contains. The next line then
        // requires that the cause is not empty.
        EXPECT_NE(prompts.messages[0].detail.find(c.cause), std::string::npos) << prompts.messages[0].detail;
        EXPECT_FALSE(prompts.messages[0].detail.empty());
        // A failed save leaves no file, whole or partial, at the target.
        EXPECT_FALSE(fs::exists(sub / "font.ZKC"));
        fs::remove_all(sub);
    }
}

TEST_F(FontActions, DownloadThatTheModuleRefusesQueuesNothing) {
    use("KDXC", kUnicodeLanguage, "RAM");
    // The module builds nothing for RAM on KDXC, so the action ends as NotMade with one message
    // and an empty job.
    EXPECT_EQ(DownloadFont(*model, context, kInstalled, prompts), FontActionOutcome::NotMade);
    ASSERT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kFontNotMade});
    EXPECT_FALSE(prompts.messages[0].detail.empty());
    EXPECT_TRUE(job.CommandBuffer.empty());
}

TEST_F(FontActions, DownloadCancelledWhileDrawingQueuesNothing) {
    use("KDXZ", kUnicodeLanguage);
    model->fontPage().selectGroup(kAnsi);
    model->fontPage().selectCharset(2);
    prompts.cancelRendering = [](RenderTask &) { return true; };
    EXPECT_EQ(DownloadFont(*model, context, kInstalled, prompts), FontActionOutcome::Cancelled);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(job.CommandBuffer.empty());
    EXPECT_EQ(job.WorkflowTag, printer::Workflow::None);
    // The job has no workflow and the link was never busy, so the download step was never reached.
    EXPECT_EQ(status.Busy, 0);  // the download step never started
}

TEST_F(FontActions, WithoutAModuleNothingIsDrawn) {
    use("KDXZ", kUnicodeLanguage);
    context.module = nullptr;
    // Without a module, download ends as NotMade with the missing-texts message, and save ends as
    // Failed. Neither one renders or writes the file.
    EXPECT_EQ(DownloadFont(*model, context, kInstalled, prompts), FontActionOutcome::NotMade);
    EXPECT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kMissingTexts});
    prompts.filesToSave = {folder.path() / "font.ZKZ"};
    EXPECT_EQ(SaveFont(*model, context, kInstalled, prompts), FontActionOutcome::Failed);
    EXPECT_EQ(prompts.messages.back().number, messages::kFontSaveFailed);
    EXPECT_TRUE(prompts.renderings.empty());
    EXPECT_FALSE(fs::exists(folder.path() / "font.ZKZ"));
}

TEST_F(FontActions, WhatCannotBeMadeShows613BeforeAnyDialog) {
    use("KDXZ", kUnicodeLanguage);
    model->savePage().setUseSubset(true);
    model->savePage().setSubsetFile(folder.write("names.txt", "\xe4\xb8\xad"));  // not in ISO 8859-1
    // Each action fails while preparing the font, before any prompt, and reports the same message
    // with the same cause.
    for (auto action : {PreviewFont, SaveFont, DownloadFont}) {
        prompts.messages.clear();
        EXPECT_EQ(action(*model, context, kInstalled, prompts), FontActionOutcome::NotMade);
        ASSERT_EQ(prompts.messageNumbers(), std::vector<int>{messages::kFontNotMade});
        EXPECT_NE(prompts.messages[0].detail.find("none of the text's characters"), std::string::npos);
    }
    // Neither a save dialog nor a preview was shown for any of the three actions.
    EXPECT_TRUE(prompts.saveQuestions.empty());
    EXPECT_EQ(prompts.previews, 0);
}

TEST_F(FontActions, PreviewShowsThePagesOfTheSet) {
    use("KDXA", kKdxa);
    // The ISO group for KDXA fits on a single page.
    model->fontPage().selectGroup(kIso);
    int pages = 0;
    int width = 0;
    prompts.onPreview = [&](FontPreview &preview) {
        pages = preview.pager().pageCount();
        width = preview.drawPage().width;
    };
    EXPECT_EQ(PreviewFont(*model, context, kInstalled, prompts), FontActionOutcome::Done);
    EXPECT_EQ(prompts.previews, 1);
    EXPECT_EQ(pages, 1);
    // 16 cells of 16 dots plus 17 gives 273, as in the model tests.
    EXPECT_EQ(width, 273);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST(FontFileTarget, ProblemsNameTheirCause) {
    TempFolder folder;
    // Returns an empty string for a new file that can be created. An existing file is accepted as
    // well, and its content is left unchanged.
    EXPECT_EQ(FontFileTargetProblem(folder.path() / "new.ZKZ"), "");
    const fs::path existing = folder.write("old.ZKZ", "kept");
    EXPECT_EQ(FontFileTargetProblem(existing), "");
    EXPECT_EQ(ReadBytes(existing), "kept");
    EXPECT_NE(FontFileTargetProblem(folder.path()).find("is a folder"), std::string::npos);
    // A missing parent folder gives a cause containing "No such file".
    EXPECT_NE(FontFileTargetProblem(folder.path() / "missing" / "a.ZKZ").find("No such file"), std::string::npos);
    // The checks create nothing: only old.ZKZ is in the folder afterwards.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

}  // namespace
