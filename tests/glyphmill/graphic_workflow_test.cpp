// The graphic download as the window runs it, without a display: the file, the picture, the
// wizard's pages answered as a user would, Finish, and the download step against an emulated
// printer on loopback. One row per message with what triggers it; a run starts clean and a
// Cancel sends nothing, whatever ran before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "glyphmill/dialogs/graphics/graphic_workflow.h"
#include "images/mono_png.h"
#include "link/message_numbers.h"
#include "tests/link/support/scoped_env.h"
#include "tests/support/emulated_printers.h"
#include "tests/support/graphic_patterns.h"

namespace {

namespace fs = std::filesystem;
using namespace glyphmill;
using test_support::ScopedEnv;

// Declared ahead so that PageActions can name it before the class body is seen.
class ScriptedPrompts;
// What the user does on the pages before Finish, the pages' messages said through the prompts;
// false cancels the wizard there.
using PageActions = std::function<bool(GraphicWizard &, ScriptedPrompts &)>;

// Answers the workflow's prompts: the file to open, the wizard run as the pages run it (each
// page entered with Next, the actions, then Finish until it closes or the actions give up),
// every message in order, the download step's included.
class ScriptedPrompts : public GraphicPrompts, public printer::LinkUi {
public:
    std::string file;
    // By default the actions change nothing and go on, so the wizard reaches Finish with every
    // page at its defaults.
    PageActions actions = [](GraphicWizard &, ScriptedPrompts &) { return true; };
    // Counts calls of runWizard across runs. The tests expect 0 when the file dialog returns
    // nothing, and 1 when a second run's file cannot be read.
    int wizardsRun = 0;
    // Messages and causes grow together, one entry each per shown message, so the same index pairs
    // a number with its cause. Neither is cleared between runs of one fixture.
    std::vector<int> messages;
    std::vector<std::string> causes;

    // Ignores both arguments and returns the scripted path; an empty path ends the run as
    // Cancelled before any wizard opens.
    std::string openFile(const std::u16string &, const std::u16string &) override { return file; }

    // Enters the size page and requires its apply to raise nothing with untouched values. It then
    // enters the storage page, showing any message that entry gives, before handing over to the
    // actions, so the actions find both pages already entered.
    bool runWizard(GraphicWizard &wizard, const std::vector<std::u16string> &titles,
                   const std::optional<std::vector<std::u16string>> &) override {
        ++wizardsRun;
        // One title per page: rotation, size and storage.
        EXPECT_EQ(titles.size(), 3u);
        wizard.size().enterForward();
        EXPECT_EQ(wizard.size().apply(), std::nullopt);
        if (const std::optional<int> message = wizard.storage().enterForward()) showMessage(*message);
        if (!actions(wizard, *this)) return false;
        // A Finish that shows a message without closing, as one that restores an emptied name
        // does, gets one more try. Rows such as 704_empty_name_at_finish expect the message
        // followed by kGraphicSent.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const FinishStep step = wizard.finish();
            if (step.message) showFailure(step.message, step.cause);
            if (step.close) return true;
        }
        // Reached when neither Finish attempt closed the wizard; the result is the same false as
        // actions that give up.
        return false;
    }

    // A page's message, as its widget shows it.
    void say(std::optional<int> message) {
        if (message) showMessage(*message);
    }

    // Goes through showFailure with an empty cause so messages and causes stay the same length.
    void showMessage(int number) override { showFailure(number, {}); }
    void showFailure(int number, const std::string &cause) override {
        messages.push_back(number);
        causes.push_back(cause);
    }
    // The download step talks to this same object, so its messages join the wizard's in one
    // ordered list.
    printer::LinkUi &downloadUi() override { return *this; }

    // Always agrees, so whether anything is sent depends only on the steps before the download.
    bool confirmDownload() override { return true; }
    void showProgress(int) override {}
    // The message kind is dropped; the detail becomes the cause, and the row test prints the last
    // cause when messages differ.
    void showMessage(int number, printer::MessageKind, const std::string &detail) override {
        showFailure(number, detail);
    }
};

// The members are the rows' to arrange, so they are public.
class GraphicWorkflow : public ::testing::Test {
public:
    // The folder name joins the process id and the test name, so concurrent test processes and
    // rows never share files. Removing it first drops leftovers from an earlier run that had the
    // same name.
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("graphic-workflow-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The stem has spaces and runs past eight characters;
        // TheGraphicArrivesUnderTheDefaultNameAsThePixelsMeant expects "MY LOGO .BMP" from it on a
        // KDXZ printer.
        picture = folder / "my logo file.png";
        // A 40 x 20 pattern, which the tests compare against via test_graphics::Pattern(40, 20).
        images::WriteMonoPng(picture, test_graphics::Pattern(40, 20));
        prompts.file = picture.string();
        // The job and status live in the fixture, so the row test can check that the job's buffers
        // are empty after the run ends.
        context.download.job = &job;
        context.download.status = &status;
        context.download.languageFile = languageFile();
        context.download.timing = {std::chrono::milliseconds(1)};
        // The folder searched for the plug-in; pointing it at the temp folder is how the 604 row
        // and test get kGraphicFailed.
        context.programFolder = KDX_TEST_APP_DIR;
        usePrinter("KDXZ");
    }
    void TearDown() override {
        fs::remove_all(folder);
        ::unsetenv("KDX_ANSWER_GRAPHIC");
        ::unsetenv("KDX_ANSWER_FORMATS");
    }

    // The default flash 64 << 20 is 67,108,864 bytes; the 504 row passes 100. The module is
    // replaced together with the printer, and context keeps only a raw pointer, so that pointer is
    // refreshed here.
    void usePrinter(const std::string &language, uint64_t flash = 64 << 20, emulator::Fault fault = {}) {
        printer = test_printers::startPrinter(language, flash, fault);
        module = test_printers::loadModule(language);
        context.download.module = module.get();
        context.download.language = language;
        context.download.printer = {test_printers::netPort(printer->port())};
    }

    // The shipped English texts, without the named section when one is given.
    fs::path languageFile(const std::string &without = {}) {
        std::ifstream in(fs::path(GLYPHMILL_XML_DIR) / "English.xml");
        std::stringstream text;
        text << in.rdbuf();
        std::string xml = text.str();
        // `[^]*?` matches any characters, newlines included, up to the first closing tag. Because
        // `>` must follow the name, removing "Wizard" leaves `<WizardButton>` alone, and the
        // reverse holds too.
        if (!without.empty()) xml = std::regex_replace(xml, std::regex("<" + without + ">[^]*?</" + without + ">"), "");
        // The file name carries the removed section, e.g. "EnglishWizard.xml", so different
        // removals never overwrite each other or the full copy.
        const fs::path file = folder / ("English" + without + ".xml");
        std::ofstream(file) << xml;
        return file;
    }

    // Each call reuses the same context and prompts, so a second run in one test sees what the
    // first left behind.
    GraphicOutcome run() { return RunGraphicWorkflow(context, prompts); }

    // What the printer holds in FLASH.
    std::vector<emulator::StoredObject> stored() const { return printer->objects(emulator::Memory::Flash); }

    fs::path folder;
    fs::path picture;
    std::unique_ptr<emulator::Printer> printer;
    std::unique_ptr<kdx::LanguageModule> module;
    printer::DownloadJob job;
    printer::LinkStatus status;
    ScriptedPrompts prompts;
    // Declared last, so it is destroyed before the module and printer its download settings point
    // to.
    GraphicContext context;
};

// Either callable may be empty: with no arrange the defaults from SetUp hold, and with no actions
// the default page actions stay.
struct MessageRow {
    const char *label;
    std::function<void(GraphicWorkflow &)> arrange;  // the trigger
    PageActions actions;                               // what the user does on the pages
    std::vector<int> messages;                         // in order
    GraphicOutcome outcome;
};
// Lets gtest print a row by its label instead of dumping its bytes, callables included.
void PrintTo(const MessageRow &row, std::ostream *out) { *out << row.label; }

class GraphicMessages : public GraphicWorkflow, public ::testing::WithParamInterface<MessageRow> {};

TEST_P(GraphicMessages, AreShownWhenTheirTriggerHappens) {
    const MessageRow &row = GetParam();
    if (row.arrange) row.arrange(*this);
    if (row.actions) prompts.actions = row.actions;
    EXPECT_EQ(run(), row.outcome);
    EXPECT_EQ(prompts.messages, row.messages) << (prompts.causes.empty() ? "" : prompts.causes.back());
    const bool sent = row.outcome == GraphicOutcome::Sent;
    // Every row uses a fresh printer, so one stored object means this run's download and nothing
    // else.
    EXPECT_EQ(stored().size(), sent ? 1u : 0u);
    EXPECT_TRUE(job.CommandBuffer.empty() && job.SourceBuffer.empty() && job.SourcePath.empty())
        << "the job is empty after every end";
}

// Sets the answer before the answering module is loaded, then swaps it in and refreshes context's
// raw pointer. TearDown unsets the variable so it cannot reach the next test.
const auto kRefuseSentWith = [](const char *answer) {
    return [answer](GraphicWorkflow &test) {
        ::setenv("KDX_ANSWER_GRAPHIC", answer, 1);
        test.module = std::make_unique<kdx::LanguageModule>(KDX_ANSWERING_APP_DIR, "ANSWER");
        test.context.download.module = test.module.get();
    };
};

INSTANTIATE_TEST_SUITE_P(
    Triggers, GraphicMessages,
    ::testing::Values(
        MessageRow{"105_missing_file", [](auto &t) { t.prompts.file = (t.folder / "missing.png").string(); }, {},
                   {messages::kFileUnreadable}, GraphicOutcome::FileUnreadable},
        MessageRow{"105_empty_file",
                   [](auto &t) {
                       std::ofstream(t.folder / "empty.png");
                       t.prompts.file = (t.folder / "empty.png").string();
                   },
                   {}, {messages::kFileUnreadable}, GraphicOutcome::FileUnreadable},
        MessageRow{"614_no_picture",
                   [](auto &t) {
                       std::ofstream(t.folder / "text.png") << "not a picture";
                       t.prompts.file = (t.folder / "text.png").string();
                   },
                   {}, {messages::kNotAPicture}, GraphicOutcome::NotAPicture},
        MessageRow{"614_wider_than_9999_dots",
                   [](auto &t) {
                       // 10000 dots is one past the 9999 of the label, so the file is read but
                       // rejected as a picture.
                       images::WriteMonoPng(t.folder / "wide.png", images::MonoImage::blank(10000, 2));
                       t.prompts.file = (t.folder / "wide.png").string();
                   },
                   {}, {messages::kNotAPicture}, GraphicOutcome::NotAPicture},
        MessageRow{"600_no_page_titles", [](auto &t) { t.context.download.languageFile = t.languageFile("Wizard"); },
                   {}, {messages::kMissingTexts}, GraphicOutcome::TextsMissing},
        MessageRow{"600_no_button_texts",
                   [](auto &t) { t.context.download.languageFile = t.languageFile("WizardButton"); }, {},
                   {messages::kMissingTexts, messages::kGraphicSent}, GraphicOutcome::Sent},
        MessageRow{"106_no_module", [](auto &t) { t.context.download.module = nullptr; }, {},
                   {messages::kNoGraphicFormats, messages::kGraphicFailed}, GraphicOutcome::NotBuilt},
        MessageRow{"106_an_empty_list",
                   [](auto &t) {
                       ::setenv("KDX_ANSWER_FORMATS", "", 1);
                       kRefuseSentWith("")(t);
                   },
                   {}, {messages::kNoGraphicFormats, messages::kGraphicFailed}, GraphicOutcome::NotBuilt},
        MessageRow{"604_no_plug_in", [](auto &t) { t.context.programFolder = t.folder; }, {},
                   {messages::kGraphicFailed}, GraphicOutcome::NotBuilt},
        MessageRow{"107_module_refuses", kRefuseSentWith("refuse"), {}, {messages::kGraphicBuildFailed},
                   GraphicOutcome::NotBuilt},
        MessageRow{"107_module_without_a_bound", kRefuseSentWith("no-bound"), {}, {messages::kGraphicBuildFailed},
                   GraphicOutcome::NotBuilt},
        MessageRow{"704_empty_name_left", {},
                   [](GraphicWizard &w, ScriptedPrompts &p) {
                       // The name is cleared and then left, so the 704 message comes from leaving
                       // the field, not from Finish.
                       w.storage().enterName();
                       w.storage().editName(u"");
                       p.say(w.storage().leaveName());
                       return true;
                   },
                   {messages::kImageNameRestored, messages::kGraphicSent}, GraphicOutcome::Sent},
        MessageRow{"704_empty_name_at_finish", {},
                   [](GraphicWizard &w, ScriptedPrompts &) {
                       // Cleared without leaving the field, so the 704 message comes from Finish.
                       w.storage().editName(u"");
                       return true;
                   },
                   {messages::kImageNameRestored, messages::kGraphicSent}, GraphicOutcome::Sent},
        MessageRow{"705_threshold_at_finish", {},
                   [](GraphicWizard &w, ScriptedPrompts &) {
                       w.storage().chooseMethod(1);
                       // The row expects "300" to be rejected, with the restore message shown at
                       // Finish.
                       w.storage().editThreshold(u"300");
                       return true;
                   },
                   {messages::kThresholdRestored, messages::kGraphicSent}, GraphicOutcome::Sent},
        MessageRow{"706_size_at_next", {},
                   [](GraphicWizard &w, ScriptedPrompts &p) {
                       // An emptied width is caught when the size page applies, which is what Next
                       // does.
                       w.size().editWidth(u"");
                       p.say(w.size().apply());
                       return true;
                   },
                   {messages::kImageSizeReset, messages::kGraphicSent}, GraphicOutcome::Sent},
        MessageRow{"802_sent", {}, {}, {messages::kGraphicSent}, GraphicOutcome::Sent},
        MessageRow{"504_too_little_memory", [](auto &t) { t.usePrinter("KDXZ", 100); }, {},
                   {messages::kNotEnoughPrinterMemory}, GraphicOutcome::Failed},
        MessageRow{"503_connection_refused",
                   [](auto &t) { t.usePrinter("KDXZ", 64 << 20, emulator::Fault::parse("refuse")); }, {},
                   {messages::kDownloadFailed}, GraphicOutcome::Failed}),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(GraphicWorkflow, TheGraphicArrivesUnderTheDefaultNameAsThePixelsMeant) {
    const ScopedEnv codePage("KDX_CODEPAGE", "1252");
    ASSERT_EQ(run(), GraphicOutcome::Sent);
    const auto objects = stored();
    ASSERT_EQ(objects.size(), 1u);
    // From "my logo file": the stored name in the listing form of a KDXZ printer.
    EXPECT_EQ(objects[0].name, "MY LOGO .BMP");  // as KDXZ printers list a BMP graphic
    EXPECT_EQ(objects[0].format, "BMP");
    EXPECT_EQ(objects[0].picture, test_graphics::PrinterPicture(test_graphics::Pattern(40, 20)));
}

// The first run leaves one stored object and a stream count. Each later run must add neither, even
// though the fixture still holds the first run's settings.
TEST_F(GraphicWorkflow, CancelOnAnyPageAfterASuccessfulRunSendsNothing) {
    ASSERT_EQ(run(), GraphicOutcome::Sent);
    const std::size_t streams = printer->receivedStreams().size();
    const std::vector<std::pair<const char *, PageActions>> cancels = {
        {"rotation", [](GraphicWizard &w, ScriptedPrompts &) {
             // A choice is changed before cancelling, so an abandoned change is also not sent.
             w.rotation().choose(2);
             return false;
         }},
        {"size", [](GraphicWizard &w, ScriptedPrompts &) {
             EXPECT_EQ(w.size().apply(), std::nullopt);
             return false;
         }},
        {"storage", [](GraphicWizard &w, ScriptedPrompts &) {
             EXPECT_EQ(w.storage().apply(), std::nullopt);
             return false;
         }},
    };
    for (const auto &[page, cancel] : cancels) {
        prompts.actions = cancel;
        EXPECT_EQ(run(), GraphicOutcome::Cancelled) << page;
        EXPECT_TRUE(job.CommandBuffer.empty()) << page;
    }
    // Finish that ends at 604 sends nothing either, not even the last run's stream.
    context.programFolder = folder;
    prompts.actions = [](GraphicWizard &, ScriptedPrompts &) { return true; };
    EXPECT_EQ(run(), GraphicOutcome::NotBuilt);
    EXPECT_EQ(printer->receivedStreams().size(), streams);
    // Still only the object from the first run.
    EXPECT_EQ(stored().size(), 1u);
}

TEST_F(GraphicWorkflow, AFileThatCannotBeReadAfterASuccessfulRunSendsNothing) {
    ASSERT_EQ(run(), GraphicOutcome::Sent);
    const std::size_t streams = printer->receivedStreams().size();
    prompts.file = (folder / "gone.png").string();
    EXPECT_EQ(run(), GraphicOutcome::FileUnreadable);
    // The second run stops at the file, so the count stays at the first run's single wizard.
    EXPECT_EQ(prompts.wizardsRun, 1) << "no wizard over the last run's picture";
    EXPECT_EQ(printer->receivedStreams().size(), streams);
}

TEST_F(GraphicWorkflow, CancellingTheFileDialogOpensNoWizard) {
    prompts.file.clear();
    EXPECT_EQ(run(), GraphicOutcome::Cancelled);
    EXPECT_EQ(prompts.wizardsRun, 0);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(GraphicWorkflow, WhatThePagesChoseIsWhatIsSent) {
    // A KDXT printer, whose second storage format the test expects to yield ".PCX".
    usePrinter("KDXT");
    prompts.actions = [](GraphicWizard &w, ScriptedPrompts &) {
        w.rotation().choose(1);  // 40 x 20 stands 20 x 40
        // Re-entered after the rotation, so the size page starts from the turned 20 x 40.
        w.size().enterForward();
        // With the ratio unlocked, a width of 10 leaves the height at 40, as checked below.
        w.size().setKeepRatio(false);
        // Cleared and then typed, as a user would replace the field.
        w.size().editWidth(u"");
        w.size().editWidth(u"10");
        EXPECT_EQ(w.size().apply(), std::nullopt);
        w.storage().enterForward();
        w.storage().chooseFormat(1);
        w.storage().editName(u"");
        w.storage().editName(u"TURNED");
        return true;
    };
    ASSERT_EQ(run(), GraphicOutcome::Sent);
    const auto objects = stored();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].name, "TURNED.PCX");
    ASSERT_TRUE(objects[0].picture);
    EXPECT_EQ(objects[0].picture->width(), 10u);
    EXPECT_EQ(objects[0].picture->height(), 40u);
}

}  // namespace
