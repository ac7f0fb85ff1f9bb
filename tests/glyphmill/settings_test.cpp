// Config.ini's language and printer sections, Setting.xml and the language files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <map>

#include "glyphmill/settings/app_settings.h"
#include "glyphmill/settings/language_file.h"

namespace fs = std::filesystem;

namespace {

// Fixture that gives each test its own empty folder under the system temp directory. The folder
// name joins the process id and the test's name, so two tests, or two runs at once, never share
// files.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("glyphmill-settings-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything an earlier run with the same pid and test name left behind, so each test
        // starts from an empty folder.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    // Writes the text byte for byte into a file of the folder and returns its path. Binary mode
    // means no newline translation. The stream is a temporary, so it is flushed and closed before
    // the path is returned.
    fs::path write(const std::string &name, const std::string &text) {
        std::ofstream(root_ / name, std::ios::binary) << text;
        return root_ / name;
    }
    fs::path root_;
};

using Settings = TempFolder;

// LocateConfig on a folder that does not yet exist creates a Config.ini whose language follows the
// system language id. Here 2052 gives SimplifiedChinese, 1028 TraditionalChinese and 1033 English.
// Every case gets the same Communication and Printer defaults.
TEST_F(Settings, NewFolderGetsDefaultsByTheSystemLanguage) {
    struct Case {
        int languageId;
        platform::UiLanguage language;
    };
    for (const Case c : {Case{2052, platform::UiLanguage::SimplifiedChinese},
                         Case{1028, platform::UiLanguage::TraditionalChinese}, Case{1033, platform::UiLanguage::English}}) {
        // Each id gets its own folder that does not exist yet, so every case takes the
        // first-creation path.
        const fs::path folder = root_ / std::to_string(c.languageId) / "Glyphmill";
        const fs::path file = glyphmill::LocateConfig(folder, 2, c.languageId);
        platform::ProfileStore store(file);
        EXPECT_EQ(glyphmill::ReadLanguage(store), c.language);
        EXPECT_EQ(store.find("Communication", "PortType"), "6");
        EXPECT_EQ(store.find("Printer", "CmdType"), "KDXZ");
        EXPECT_EQ(store.find("Printer", "MemType"), "FLASH");
    }
}

// When the folder already exists, LocateConfig returns the path without writing the file. Reads
// from the absent file then give English and the built-in print defaults, even though 2052 was
// passed.
TEST_F(Settings, ExistingFolderWithoutTheFileIsNotRecreated) {
    const fs::path file = glyphmill::LocateConfig(root_, 1, 2052);
    EXPECT_FALSE(fs::exists(file));
    platform::ProfileStore store(file);
    EXPECT_EQ(glyphmill::ReadLanguage(store), platform::UiLanguage::English);
    const glyphmill::PrintSettings print = glyphmill::ReadPrintSetting(store);
    EXPECT_EQ(print.cmdType, "KDXZ");
    EXPECT_EQ(printer_link::MemoryName(print.memory), "FLASH");
    EXPECT_EQ(print.testText, u"I am test string!");
}

TEST_F(Settings, LanguageNamesAreExact) {
    platform::ProfileStore store(root_ / "Config.ini");
    // ReadLanguage accepts only the exact stored names. A differently spelled name, a lower-case
    // name or an empty value gives no language rather than a default.
    for (const char *bad : {"SimplifiedChinese", "english", ""}) {
        store.write("Language", "CurLanguage", bad);
        EXPECT_FALSE(glyphmill::ReadLanguage(store).has_value()) << bad;
    }
    // UiLanguageAt takes indexes 0 to 2, so 3 gives nothing. Index 1 is TraditionalChinese, which
    // WriteLanguage stores and ReadLanguage then reads back.
    EXPECT_FALSE(platform::UiLanguageAt(3).has_value());
    ASSERT_TRUE(glyphmill::WriteLanguage(store, *platform::UiLanguageAt(1)));
    EXPECT_EQ(glyphmill::ReadLanguage(store), platform::UiLanguage::TraditionalChinese);
}

// ReadComType reads the Type inside a ComType element. In these cases a Type of 3 is read as 1,
// and leading bytes and an earlier element before ComType are passed over. An empty ComType, a
// Type outside ComType, an unclosed ComType and a missing file all give nothing.
TEST_F(Settings, ComTypeFromSettingXml) {
    struct Case {
        const char *xml;
        std::optional<int> comType;
    };
    const Case cases[] = {
        {"<ComType><Type>2</Type></ComType>", 2},
        {"<ComType><Type>3</Type></ComType>", 1},
        {"\xEF\xBB\xBF<Other/><ComType><Type>1</Type></ComType>", 1},
        {"<ComType></ComType>", std::nullopt},
        {"<Other><Type>2</Type></Other>", std::nullopt},
        {"<ComType><Type>2</Type>", std::nullopt},
    };
    // Every case rewrites the same Setting.xml, so no earlier case leaves anything behind.
    for (const Case &c : cases) EXPECT_EQ(glyphmill::ReadComType(write("Setting.xml", c.xml)), c.comType) << c.xml;
    EXPECT_FALSE(glyphmill::ReadComType(root_ / "missing.xml").has_value());
}

// Test double for the dialog interface. It records the caption, the text of each control and the
// entries of each combo, and it offers the fixed control numbers 1005, 1011 and 2000 for
// ApplyDialogTexts to fill.
class RecordingDialog : public platform::DialogTextTarget {
public:
    // Starts as "unchanged" so a test can tell whether setCaption was ever called.
    std::u16string caption = u"unchanged";
    std::vector<int> controls{1005, 1011, 2000};
    std::map<int, std::u16string> texts;
    std::map<int, std::vector<std::u16string>> combos;

    void setCaption(const std::u16string &text) override { caption = text; }
    std::vector<int> controlNumbers() const override { return controls; }
    void setControlText(int control, const std::u16string &text) override { texts[control] = text; }
    void setComboEntries(int control, const std::vector<std::u16string> &entries) override { combos[control] = entries; }
};

using LanguageFile = TempFolder;

// One language file holds several Dlg sections and one Warn section. ApplyDialogTexts picks the
// Dlg element named by the dialog number, and LookupMessage finds TitleN under Warn by the message
// number.
TEST_F(LanguageFile, DialogTextsMessagesAndCombos) {
    const fs::path file = write("English.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<Dlg350><Caption>Font type</Caption><Control1011>Choose the font type:</Control1011>
  <Commbox ID="1005"><Item text="True Type Font"/><Item text="Bitmap Font"/><Control2000>Nested</Control2000></Commbox>
</Dlg350>
<Dlg351><Control1011>Sending</Control1011></Dlg351>
<Dlg352/>
<Warn><Title503>The download failed.</Title503><Title200>设置错误</Title200></Warn>)");
    RecordingDialog dialog;
    ASSERT_TRUE(glyphmill::ApplyDialogTexts(file, dialog, 350));
    EXPECT_EQ(dialog.caption, u"Font type");
    EXPECT_EQ(dialog.texts[1011], u"Choose the font type:");
    // Control2000 sits inside the Commbox element and still reaches setControlText, so controls
    // are found at any depth below the dialog's element.
    EXPECT_EQ(dialog.texts[2000], u"Nested");
    // The Commbox with ID 1005 fills only the combo entries and sets no control text.
    EXPECT_EQ(dialog.texts.count(1005), 0u);
    EXPECT_EQ(dialog.combos[1005], (std::vector<std::u16string>{u"True Type Font", u"Bitmap Font"}));

    RecordingDialog first;
    ASSERT_TRUE(glyphmill::ApplyDialogTexts(file, first, 351));
    EXPECT_EQ(first.caption, u"Sending");  // the first child is also the caption
    RecordingDialog empty;
    // An empty Dlg352 still counts as found and returns true, but it leaves the caption alone.
    ASSERT_TRUE(glyphmill::ApplyDialogTexts(file, empty, 352));
    EXPECT_EQ(empty.caption, u"unchanged");
    // A dialog number with no Dlg element returns false, and so does number 0.
    EXPECT_FALSE(glyphmill::ApplyDialogTexts(file, empty, 353));
    EXPECT_FALSE(glyphmill::ApplyDialogTexts(file, empty, 0));

    EXPECT_EQ(glyphmill::LookupMessage(file, 503), u"The download failed.");
    EXPECT_EQ(glyphmill::LookupMessage(file, 200), u"设置错误");
    EXPECT_FALSE(glyphmill::LookupMessage(file, 504).has_value());
    // An empty path and a missing file both give no message instead of failing.
    EXPECT_FALSE(glyphmill::LookupMessage("", 503).has_value());
    EXPECT_FALSE(glyphmill::LookupMessage(root_ / "missing.xml", 503).has_value());
}

}  // namespace
