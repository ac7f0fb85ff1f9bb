// Glyphmill's small dialogs as widgets: their texts come from each language file, and their
// edit boxes hold typed and pasted text to the dialogs' rules.
#include <tinyxml2.h>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "generated/project_version.h"
#include "glyphmill/settings/text_catalogue.h"
#include "glyphmill/ui/dialogs/about_dialog.h"
#include "glyphmill/ui/dialogs/agreement_dialog.h"
#include "glyphmill/ui/dialogs/bitmap_font_set_dialog.h"
#include "glyphmill/ui/dialogs/common_options_dialog.h"
#include "glyphmill/ui/dialogs/download_mode_dialog.h"
#include "glyphmill/ui/dialogs/font_type_dialog.h"
#include "glyphmill/ui/dialogs/language_dialog.h"
#include "glyphmill/ui/dialogs/name_dialog.h"
#include "glyphmill/ui/dialogs/transfer_dialog.h"
#include "modules/host/language_module.h"
#include "tests/glyphmill_ui/ui_test_support.h"

using namespace glyphmill;
using namespace ui_tests;

namespace {

// The text of one element of a language file, read here without the program's lookups.
QString fileText(const fs::path &languageFile, const std::string &section, const std::string &element) {
    // It returns an empty QString when the file fails to load, when the section or element is
    // missing, or when the element has no text. Callers assert that the result is not empty, so
    // any of these fails the test rather than comparing two empties.
    tinyxml2::XMLDocument document;
    if (document.LoadFile(languageFile.c_str()) != tinyxml2::XML_SUCCESS) return {};
    // The section is looked up among the document's top-level elements by its name, for example
    // "Dlg" followed by the dialog number.
    const tinyxml2::XMLElement *found = document.FirstChildElement(section.c_str());
    if (!found) return {};
    const tinyxml2::XMLElement *child =
        element.empty() ? found->FirstChildElement() : found->FirstChildElement(element.c_str());
    return child && child->GetText() ? QString::fromUtf8(child->GetText()) : QString();
}

// One dialog under test. number selects the section "Dlg<number>". Each entry in labelled is
// compared with that section's "Control<n>" element, so a dialog numbered 100 with control 2 is
// read from Dlg100/Control2.
struct DialogCase {
    const char *name;
    int number;
    std::vector<int> labelled;  // numbered controls that show a text of the file
    // Builds a fresh dialog, after the language has been set, so it reads the current language
    // file.
    std::function<std::unique_ptr<QDialog>()> make;
};

// Runs once per interface language over the program folder that ProgramFolder provides.
class SmallDialogsTest : public ProgramFolder, public ::testing::WithParamInterface<platform::UiLanguage> {};

TEST_P(SmallDialogsTest, EveryDialogTakesItsTextsFromTheLanguageFile) {
    GlyphmillSession &session = GlyphmillSession::current();
    // The language is set before any model or dialog is built, because the cases read the language
    // file as they are made.
    session.setLanguage(GetParam());
    PrintSettings print;
    CommonOptionsModel options(print, GetParam());
    LanguageDialogModel languages(GetParam());
    FontTypeModel fontTypes("KDXZ");
    NameDialogModel name(printer::Workflow::TrueTypeFont, "/tmp/font.ttf", {u"font", u"data"});
    DownloadMode mode = DownloadMode::SendUnchanged;
    const kdx::LanguageModule kdxz(KDX_TEST_APP_DIR, "KDXZ");
    // The models only need fixed inputs that let each dialog be constructed; the values here are
    // not themselves under test.
    BitmapFontSetModel fontFile(std::vector<uint8_t>(8192), fonts::BitmapFontCapabilities::FromRecord({1, 2, 1, 2, 0, 8}), "KDXZ",
                                app() / "XML" / "Setting.xml");

    // The lambdas capture the models above by reference. This holds because each dialog is built
    // and destroyed inside the loop, while the models are still alive.
    const DialogCase cases[] = {
        {"about", texts::about::kDialog, {texts::about::kTitle, texts::kOk},
         [] { return std::make_unique<AboutDialog>(); }},
        {"agreement", texts::agreement_dialog::kDialog, {texts::agreement_dialog::kText, texts::kOk, texts::kCancel},
         [] { return std::make_unique<AgreementDialog>(); }},
        {"common options", texts::common_options::kDialog, {texts::common_options::kLabel, texts::kOk},
         [&] { return std::make_unique<CommonOptionsDialog>(options); }},
        {"language", texts::language_dialog::kDialog, {texts::language_dialog::kLabel, texts::kCancel},
         [&] { return std::make_unique<LanguageDialog>(languages); }},
        {"font type", texts::font_type_dialog::kDialog, {texts::font_type_dialog::kLabel, texts::kOk},
         [&] { return std::make_unique<FontTypeDialog>(fontTypes); }},
        {"name", texts::name_dialog::kDialog, {texts::kOk, texts::kCancel},
         [&] { return std::make_unique<NameDialog>(name); }},
        {"transfer", texts::transfer_dialog::kDialog, {texts::transfer_dialog::kLabel},
         [] { return std::make_unique<TransferDialog>(); }},
        {"download mode", texts::download_mode::kDialog,
         {texts::download_mode::kLabel, texts::download_mode::kSendUnchanged, texts::download_mode::kRewrap,
          texts::kOk},
         [&] { return std::make_unique<DownloadModeDialog>(mode); }},
        {"bitmap font file", texts::bitmap_font_set::kDialog,
         {texts::bitmap_font_set::kMbcs, texts::bitmap_font_set::kGroupLabel, texts::bitmap_font_set::kCharsetLabel,
          texts::bitmap_font_set::kHeightLabel, texts::bitmap_font_set::kNumberLabel, texts::bitmap_font_set::kPreview,
          texts::kCancel},
         [&] { return std::make_unique<BitmapFontSetDialog>(fontFile, kdxz, printer::Memory::Flash); }},
    };
    // The checks go case by case: the caption from the section's first element, a width check,
    // then each labelled control.
    for (const DialogCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QDialog> dialog = c.make();
        const std::string section = "Dlg" + std::to_string(c.number);
        const QString caption = fileText(session.languageFile, section, "");
        ASSERT_FALSE(caption.isEmpty());
        EXPECT_EQ(dialog->windowTitle(), caption);
        // Room for the caption in the title bar, beside the window's icon and buttons.
        dialog->adjustSize();
        EXPECT_GE(dialog->width(), QFontMetrics(dialog->font()).horizontalAdvance(caption) + 100) << caption.toStdString();
        for (int control : c.labelled) {
            QString expected = fileText(session.languageFile, section, "Control" + std::to_string(control));
            ASSERT_FALSE(expected.isEmpty()) << control;
            // The about box names the version that --version prints, in the file's words.
            if (c.number == texts::about::kDialog && control == texts::about::kTitle) {
                ASSERT_TRUE(expected.contains(QStringLiteral("%1"))) << expected.toStdString();
                expected.replace(QStringLiteral("%1"), QString::fromUtf8(kdx::kProjectVersion));
            }
            QWidget *widget = qtcommon::ControlOf(dialog.get(), control);
            ASSERT_NE(widget, nullptr) << control;
            // Only labels and buttons carry a compared text. Any other widget yields an empty
            // string, which fails against the non-empty expected text.
            const QString shown = qobject_cast<QLabel *>(widget)            ? qobject_cast<QLabel *>(widget)->text()
                                  : qobject_cast<QAbstractButton *>(widget) ? qobject_cast<QAbstractButton *>(widget)->text()
                                                                            : QString();
            EXPECT_EQ(shown, expected) << control;
        }
    }
}

// Each instance is named after LanguageName of its parameter, so a failure names the language.
INSTANTIATE_TEST_SUITE_P(Languages, SmallDialogsTest,
                         ::testing::Values(platform::UiLanguage::SimplifiedChinese, platform::UiLanguage::TraditionalChinese,
                                           platform::UiLanguage::English),
                         [](const ::testing::TestParamInfo<platform::UiLanguage> &info) { return std::string(LanguageName(info.param)); });

using DialogRulesTest = ProgramFolder;

// The language list names the three languages in the language being read.
TEST_F(DialogRulesTest, LanguageListIsWrittenInTheCurrentLanguage) {
    // Each case lists the three names as written in that language, in list order.
    const std::pair<platform::UiLanguage, QStringList> cases[] = {
        {platform::UiLanguage::SimplifiedChinese, {"简体中文", "繁体中文", "英文"}},
        {platform::UiLanguage::TraditionalChinese, {"簡體中文", "繁體中文", "英文"}},
        {platform::UiLanguage::English, {"Simplified Chinese", "Traditional Chinese", "English"}},
    };
    for (const auto &[language, names] : cases) {
        LanguageDialogModel model(language);
        LanguageDialog dialog(model);
        auto *list = qtcommon::ControlOf<QComboBox>(&dialog, texts::language_dialog::kList);
        ASSERT_NE(list, nullptr);
        QStringList shown;
        for (int i = 0; i < list->count(); ++i) shown << list->itemText(i);
        EXPECT_EQ(shown, names);
        // The selected entry is the current language. This relies on the list order matching the
        // UiLanguage values, which the cast compares directly.
        EXPECT_EQ(list->currentIndex(), static_cast<int>(language));
    }
}

// The dialog is made for a data file at /data/codes.txt. It takes its caption "data" from the
// second of the given words and proposes "codes" as the name.
TEST_F(DialogRulesTest, NameEditHoldsEightBytesWhetherTypedOrPasted) {
    ScopedEnv codePage("KDX_CODEPAGE", "936");  // a Chinese character takes 2 bytes
    NameDialogModel model(printer::Workflow::DataFile, "/data/codes.txt", {u"font", u"data"});
    NameDialog dialog(model);
    auto *caption = qtcommon::ControlOf<QLabel>(&dialog, texts::name_dialog::kCaption);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("data"));
    auto *edit = qtcommon::ControlOf<QLineEdit>(&dialog, texts::name_dialog::kName);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("codes"));

    struct Case {
        QString start, typed, kept;
    };
    // Traced with 8 bytes: ten letters keep the first 8; "ABCDEFG" is 7 bytes and 中 would make 9,
    // so 中 is refused; "ABCDEF" plus 中 is exactly 8; "中文字" is 6 bytes, 中 makes 8, and the A no
    // longer fits.
    const Case cases[] = {
        {"", "ABCDEFGHIJ", "ABCDEFGH"},
        {"ABCDEFG", QString::fromUtf8("中"), "ABCDEFG"},         // a wide character counts 2
        {"ABCDEF", QString::fromUtf8("中"), QString::fromUtf8("ABCDEF中")},
        {QString::fromUtf8("中文字"), QString::fromUtf8("中A"), QString::fromUtf8("中文字中")},  // 8 bytes, full
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        edit->clear();
        typeText(edit, c.start);
        typeText(edit, c.typed);
        EXPECT_EQ(edit->text(), c.kept);
        // The model follows every accepted keystroke, not only the final OK.
        EXPECT_EQ(model.name(), c.kept.toStdU16String());
    }

    // A paste is held to the same rule: what fits goes in, the rest is cut.
    edit->clear();
    // The 10-letter paste is cut to its first 8 bytes, "LONGERNA".
    QApplication::clipboard()->setText(QStringLiteral("LONGERNAME"));
    edit->paste();
    EXPECT_EQ(edit->text(), QStringLiteral("LONGERNA"));
    // An emptied edit downloads under the proposal.
    edit->clear();
    // An empty name is not kept as empty: the result falls back to the proposed "codes".
    EXPECT_EQ(model.result(), u"codes");
}

TEST_F(DialogRulesTest, EnglishTestTextKeepsLatin1Only) {
    struct Case {
        platform::UiLanguage language;
        QString typed, kept;
    };
    // In English only Latin-1 stays: "Größe " keeps its space, ö and ß, and drops 中文. In Chinese
    // the whole text is kept.
    const Case cases[] = {
        {platform::UiLanguage::English, QString::fromUtf8("Größe 中文"), QString::fromUtf8("Größe ")},
        {platform::UiLanguage::SimplifiedChinese, QString::fromUtf8("Größe 中文"), QString::fromUtf8("Größe 中文")},
    };
    for (const Case &c : cases) {
        PrintSettings print;
        CommonOptionsModel model(print, c.language);
        CommonOptionsDialog dialog(model);
        auto *edit = qtcommon::ControlOf<QLineEdit>(&dialog, texts::common_options::kTestText);
        ASSERT_NE(edit, nullptr);
        edit->clear();
        typeText(edit, c.typed);
        EXPECT_EQ(edit->text(), c.kept);
        // The text reaches the settings only through OK.
        EXPECT_EQ(print.testText, u"I am test string!");
        // Only accept copies the edit's text into the print settings; before it, they still hold
        // the default.
        model.accept(print);
        EXPECT_EQ(print.testText, c.kept.toStdU16String());
    }
}

TEST_F(DialogRulesTest, TransferDialogStaysUntilTheTransferIsOver) {
    TransferDialog dialog;
    dialog.show();
    // Neither Escape nor close() ends the dialog while a transfer runs; only finish() hides it.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());
    // The progress position reads back as it was set, 40 here.
    dialog.setPosition(40);
    EXPECT_EQ(dialog.position(), 40);
    dialog.finish();
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
