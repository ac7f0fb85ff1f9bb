// The start of Glyphmill from its files and its command line, without a display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "glyphmill/startup/startup_sequence.h"
#include "platform/process_lock.h"

namespace fs = std::filesystem;

namespace {

// Fixture that builds a program folder holding an XML folder and a Setting.xml with ComType 1. The
// config folder is left uncreated, and a bind callback records every language the startup asks it
// to load.
class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("glyphmill-startup-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "app" / "XML");
        setting("<ComType><Type>1</Type></ComType>");
        environment_.programFolder = root_ / "app";
        environment_.configFolder = root_ / "config" / "Glyphmill";
        environment_.bind = [this](const std::string &language) {
            bound_.push_back(language);
            // A false return is what the module-missing case relies on to end the start with
            // message 400.
            return language != "KDXE";  // stands for a module that cannot be loaded
        };
    }
    void TearDown() override { fs::remove_all(root_); }

    // Overwrites Setting.xml in the XML folder that SetUp created. config creates its folder
    // first, because an ofstream does not create missing folders.
    void setting(const std::string &xml) { std::ofstream(root_ / "app" / "XML" / "Setting.xml") << xml; }
    void config(const std::string &ini) {
        fs::create_directories(environment_.configFolder);
        std::ofstream(environment_.configFolder / "Config.ini") << ini;
    }
    // Runs the whole startup with this fixture's environment. link_ is passed in and is checked
    // afterwards for the port and the parameter flag.
    glyphmill::StartupResult start() { return glyphmill::RunStartupSequence(environment_, link_); }

    fs::path root_;
    glyphmill::StartupEnvironment environment_;
    printer_link::LinkSettings link_;
    std::vector<std::string> bound_;
};

// With no Config.ini and system id 2052, startup writes the settings file and takes the language
// file spelled "SimpifiedChinese.xml". It binds KDXZ only, and the link ends on the serial port
// without parameters.
TEST_F(Startup, FirstStartCreatesTheSettingsAndBindsKdxz) {
    environment_.systemLanguageId = 2052;
    const auto result = start();
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.language, platform::UiLanguage::SimplifiedChinese);
    EXPECT_EQ(result.languageFile, root_ / "app" / "XML" / "SimpifiedChinese.xml");
    EXPECT_TRUE(fs::exists(result.configFile));
    EXPECT_EQ(bound_, std::vector<std::string>{"KDXZ"});
    EXPECT_EQ(link_.port().PortType, printer_link::kSerialPort);
    EXPECT_FALSE(link_.startedWithParameters());
}

// The command line gives a language, NET, an address and a port, and it overrides the stored KDXT
// and RAM. The stored language is bound first and KDXZ second; the memory becomes FLASH and the
// link becomes the network printer.
TEST_F(Startup, ParameterListConnectsAndSelectsFlash) {
    config("[Printer]\nCmdType=KDXT\nMemType=RAM\n");
    environment_.parameters = u"KDXZ,NET,127.0.0.1,9100";
    const auto result = start();
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.print.cmdType, "KDXZ");
    EXPECT_EQ(printer_link::MemoryName(result.print.memory), "FLASH");
    EXPECT_EQ(bound_, (std::vector<std::string>{"KDXT", "KDXZ"}));
    EXPECT_EQ(link_.port().PortType, printer_link::kNetworkPrinter);
    EXPECT_TRUE(link_.startedWithParameters());
}

// Each case checks the message number the start fails with. Setting and config problems give 200,
// an unbindable module gives 400, and a bad or empty command line gives 612.
TEST_F(Startup, EachFailureEndsWithItsMessage) {
    struct Case {
        const char *name;
        std::string settingXml, configIni;
        std::optional<std::u16string> parameters;
        int message;
    };
    const Case cases[] = {
        {"no ComType", "<Other/>", "", std::nullopt, 200},
        {"ComType without Type", "<ComType/>", "", std::nullopt, 200},
        {"unknown language", "<ComType><Type>1</Type></ComType>", "[Language]\nCurLanguage=SimplifiedChinese\n",
         std::nullopt, 200},
        {"module missing", "<ComType><Type>1</Type></ComType>", "[Printer]\nCmdType=KDXE\n", std::nullopt, 400},
        {"bad port kind", "<ComType><Type>1</Type></ComType>", "[Communication]\nPortType=8\n", std::nullopt, 200},
        {"bad command line", "<ComType><Type>1</Type></ComType>", "", u"KDXZ,FOO,1", 612},
        {"empty command line", "<ComType><Type>1</Type></ComType>", "", u"", 612},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the config folder stops one case's Config.ini from leaking into the next. A
        // case with an empty configIni therefore starts with no file at all.
        fs::remove_all(environment_.configFolder);
        setting(c.settingXml);
        if (!c.configIni.empty()) config(c.configIni);
        environment_.parameters = c.parameters;
        EXPECT_EQ(start().failureMessage, c.message);
    }
    // A missing Setting.xml fails with 200, the same message as one without a usable ComType.
    fs::remove(root_ / "app" / "XML" / "Setting.xml");
    EXPECT_EQ(start().failureMessage, 200);
}

// A named process lock belongs to its first holder. A second lock with the same name does not own
// it and reports it held elsewhere. Once both leave scope at the end of the block, the name can be
// taken again.
TEST(SingleInstance, SecondHolderIsRefusedUntilTheFirstEnds) {
    // The pid in the name stops separate test runs from contending for one lock.
    const std::string name = "glyphmill-test-" + std::to_string(::getpid());
    {
        platform::ProcessLock first(name);
        ASSERT_TRUE(first.owns());
        platform::ProcessLock second(name);
        EXPECT_FALSE(second.owns());
        EXPECT_TRUE(second.heldElsewhere());
    }
    platform::ProcessLock again(name);
    EXPECT_TRUE(again.owns());
    EXPECT_FALSE(again.heldElsewhere());
}

// A second start speaks the interface language the user chose, and the system's before any
// was chosen; the settings are read, never created.
TEST_F(Startup, SecondStartSpeaksTheInterfaceLanguage) {
    struct Case {
        const char *config;  // nullptr: no Config.ini
        int systemLanguage;
        const char16_t *text;
    } cases[] = {
        {nullptr, 1041, u"The program has been running!"},
        {nullptr, 2052, u"程序已在运行！"},
        {nullptr, 1028, u"程序已在運行！"},
        {"[Language]\nCurLanguage=SimpifiedChinese\n", 1033, u"程序已在运行！"},
        {"[Language]\nCurLanguage=TraditionalChinese\n", 2052, u"程序已在運行！"},
        {"[Language]\nCurLanguage=English\n", 2052, u"The program has been running!"},
        {"[Printer]\nCmdType=KDXZ\n", 2052, u"The program has been running!"},  // the missing key's default
        {"[Language]\nCurLanguage=Klingon\n", 1028, u"程序已在運行！"},  // unreadable: the system's
    };
    // Each case starts with no config folder. A system id not among the known ones, 1041 here,
    // gives the English text. The system id is used only when no language can be read from
    // Config.ini, as the Klingon case shows.
    for (const Case &c : cases) {
        fs::remove_all(environment_.configFolder);
        if (c.config) config(c.config);
        const platform::UiLanguage language = glyphmill::SecondStartLanguage(environment_.configFolder, c.systemLanguage);
        EXPECT_EQ(std::u16string(glyphmill::AlreadyRunningText(language)), c.text)
            << (c.config ? c.config : "none") << " " << c.systemLanguage;
        // The read must never create the config folder: it exists afterwards only when the case
        // wrote a Config.ini.
        EXPECT_EQ(fs::exists(environment_.configFolder), c.config != nullptr);
    }
}

}  // namespace
