// The models of the font-type, language and common options dialogs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "glyphmill/session/glyphmill_session.h"
#include "glyphmill/dialogs/window/common_options_model.h"
#include "glyphmill/dialogs/fonts/font_type_model.h"
#include "glyphmill/dialogs/window/language_dialog_model.h"

namespace fs = std::filesystem;

namespace {

// For KDXZ, KDXT and KDXC the model lists True Type Font first and preselects it. Selecting index
// 1 switches the chosen workflow to BitmapFont, and either choice can be accepted.
TEST(FontTypeModel, TrueTypeIsChosenFirstWhereTheLanguageTakesIt) {
    for (const char *language : {"KDXZ", "KDXT", "KDXC"}) {
        SCOPED_TRACE(language);
        glyphmill::FontTypeModel model(language);
        ASSERT_EQ(model.entries().size(), 2u);
        EXPECT_EQ(model.entries()[0].text, "True Type Font");
        EXPECT_EQ(model.entries()[1].text, "Bitmap Font");
        EXPECT_EQ(model.selection(), 0);
        EXPECT_TRUE(model.canAccept());
        EXPECT_EQ(model.chosenTag(), printer::Workflow::TrueTypeFont);
        model.select(1);
        EXPECT_EQ(model.selection(), 1);
        EXPECT_TRUE(model.canAccept());
        EXPECT_EQ(model.chosenTag(), printer::Workflow::BitmapFont);
    }
}

// For KDXA and KDXE the bitmap entry is the only one, so index 0 already maps to the bitmap
// workflow and can be accepted at once.
TEST(FontTypeModel, LanguagesWithoutTrueTypeOfferBitmapFontsOnly) {
    for (const char *language : {"KDXA", "KDXE"}) {
        SCOPED_TRACE(language);
        glyphmill::FontTypeModel model(language);
        ASSERT_EQ(model.entries().size(), 1u);
        EXPECT_EQ(model.entries()[0].text, "Bitmap Font");
        EXPECT_TRUE(model.canAccept());
        EXPECT_EQ(model.chosenTag(), printer::Workflow::BitmapFont);
    }
}

// select ignores an index below 0 or at or past the entry count. It does not clamp the index, so
// the earlier selection of 0 stays.
TEST(FontTypeModel, SelectionOutsideTheListIsIgnored) {
    glyphmill::FontTypeModel model("KDXZ");
    for (int index : {-1, 2, 100}) {
        model.select(index);
        EXPECT_EQ(model.selection(), 0) << index;
    }
}

// In every case the three names come in the fixed order SimplifiedChinese, TraditionalChinese,
// English, written in the current language. The selection equals the int value of the current
// language, so the enum order must match this list order.
TEST(LanguageDialogModel, NamesTheLanguagesInTheCurrentOne) {
    using platform::UiLanguage;
    struct Case {
        platform::UiLanguage current;
        std::vector<std::u16string> names;
    };
    const Case cases[] = {
        {platform::UiLanguage::SimplifiedChinese, {u"简体中文", u"繁体中文", u"英文"}},
        {platform::UiLanguage::TraditionalChinese, {u"簡體中文", u"繁體中文", u"英文"}},
        {platform::UiLanguage::English, {u"Simplified Chinese", u"Traditional Chinese", u"English"}},
    };
    for (const Case &c : cases) {
        const glyphmill::LanguageDialogModel model(c.current);
        // The enum value is printed as a number so a failing case can be told apart from the
        // others.
        EXPECT_EQ(model.names(), c.names) << int(c.current);
        EXPECT_EQ(model.selection(), int(c.current));
    }
}

// SplitListText returns at most the given count of entries, and each entry must end with a
// semicolon. With "a;b;c;d;" and 3 it stops after c. Two semicolons in a row give an empty entry,
// and "" gives no entries at all.
TEST(LanguageDialogModel, ListTextsSplitAtTheirSemicolons) {
    using V = std::vector<std::u16string>;
    EXPECT_EQ(glyphmill::SplitListText(u"a;b;c;d;", 3), (V{u"a", u"b", u"c"}));
    EXPECT_EQ(glyphmill::SplitListText(u"a;;c;", 3), (V{u"a", u"", u"c"}));
    EXPECT_EQ(glyphmill::SplitListText(u"a;b", 3), (V{u"a"}));  // text after the last ";" is no entry
    EXPECT_EQ(glyphmill::SplitListText(u"", 3), V{});
}

// Fixture with a session whose program folder lies under a temp folder named by the process id.
// The session starts in English. Only the temp root is created; the app folder under it is not.
class LanguageChoice : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("glyphmill-language-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        session_.programFolder = root_ / "app";
        session_.setLanguage(platform::UiLanguage::English);
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
    glyphmill::GlyphmillSession session_;
};

// Each case selects a list index, stores it and makes it current. Index 0 is stored as
// "SimpifiedChinese", and its language file uses the same spelling. The language file always lies
// in the XML folder under the program folder.
TEST_F(LanguageChoice, OkStoresTheLanguageAndSwitchesTheLanguageFile) {
    struct Case {
        int index;
        const char *stored;
        const char *file;
    };
    for (const Case c : {Case{0, "SimpifiedChinese", "SimpifiedChinese.xml"},
                         Case{1, "TraditionalChinese", "TraditionalChinese.xml"}, Case{2, "English", "English.xml"}}) {
        // Each round reopens the same Config.ini and builds the model from the language the
        // previous round set. So every case after the first also checks switching away from an
        // earlier choice.
        platform::ProfileStore store(root_ / "Config.ini");
        glyphmill::LanguageDialogModel model(session_.language);
        model.select(c.index);
        EXPECT_TRUE(model.store(store));
        model.makeCurrent(session_);
        EXPECT_EQ(store.find("Language", "CurLanguage"), c.stored);
        // The stored name must read back as the language whose enum value equals the list index.
        EXPECT_EQ(glyphmill::ReadLanguage(store), static_cast<platform::UiLanguage>(c.index));
        EXPECT_EQ(session_.language, static_cast<platform::UiLanguage>(c.index));
        EXPECT_EQ(session_.languageFile, root_ / "app" / "XML" / c.file);
    }
}

// store returns false when Config.ini cannot be written, yet makeCurrent still changes the
// session's language. The failed write creates no folders.
TEST_F(LanguageChoice, AnUnwritableConfigIsReportedAndTheLanguageStillChanges) {
    // The folder of this Config.ini does not exist, so it cannot be written.
    platform::ProfileStore store(root_ / "missing" / "Config.ini");
    glyphmill::LanguageDialogModel model(session_.language);
    model.select(0);
    EXPECT_FALSE(model.store(store));
    model.makeCurrent(session_);
    EXPECT_EQ(session_.language, platform::UiLanguage::SimplifiedChinese);
    EXPECT_FALSE(fs::exists(root_ / "missing"));
}

// In English, edit keeps characters up to U+00FF, tab included, and drops any above it, wherever
// they appear in the text. In either Chinese language nothing is dropped. The text returned by
// edit and text() must agree in every case.
TEST(CommonOptionsModel, EnglishLeavesOutCharactersAboveLatin1TypedOrPasted) {
    using platform::UiLanguage;
    struct Case {
        platform::UiLanguage language;
        std::u16string after;
        std::u16string kept;
    };
    // A default PrintSettings supplies the starting text that each case edits from.
    const glyphmill::PrintSettings settings;  // "I am test string!"
    const Case cases[] = {
        {platform::UiLanguage::English, u"I am test string!X", u"I am test string!X"},
        {platform::UiLanguage::English, u"I am test string!\u00e9", u"I am test string!\u00e9"},
        {platform::UiLanguage::English, u"I am test string!中", u"I am test string!"},
        {platform::UiLanguage::English, u"I am 中a文b test string!", u"I am ab test string!"},
        {platform::UiLanguage::English, u"I am test string!\t", u"I am test string!\t"},
        {platform::UiLanguage::SimplifiedChinese, u"I am test string!中", u"I am test string!中"},
        {platform::UiLanguage::TraditionalChinese, u"中文", u"中文"},
        {platform::UiLanguage::English, u"", u""},
    };
    for (const Case &c : cases) {
        glyphmill::CommonOptionsModel model(settings, c.language);
        // The edited text is checked both as edit returns it and as the model keeps it afterwards.
        EXPECT_EQ(model.edit(c.after).text, c.kept);
        EXPECT_EQ(model.text(), c.kept);
    }
}

// accept copies only the edited text into the settings; cmdType and x keep their earlier values.
// Until accept is called, edit alone leaves the settings untouched.
TEST(CommonOptionsModel, OkChangesTheTestTextOnly) {
    glyphmill::PrintSettings settings;
    settings.cmdType = "KDXT";
    glyphmill::CommonOptionsModel model(settings, platform::UiLanguage::English);
    EXPECT_EQ(model.text(), u"I am test string!");
    model.edit(u"Label 42");
    EXPECT_EQ(settings.testText, u"I am test string!");  // nothing changes before OK
    model.accept(settings);
    EXPECT_EQ(settings.testText, u"Label 42");
    EXPECT_EQ(settings.cmdType, "KDXT");
    EXPECT_EQ(settings.x, u"10");
}

}  // namespace
