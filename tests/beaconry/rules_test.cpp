// Beaconry's small rules: parameter lists, the interface language and its Config.ini, the watch
// file, the metrics address and request, the headless command line.
#include <gtest/gtest.h>

#include <fstream>

#include "beaconry/core/http_request.h"
#include "beaconry/core/interface_language.h"
#include "beaconry/core/metrics.h"
#include "beaconry/core/watch_list.h"
#include "beaconry/headless/headless_options.h"
#include "platform/profile_store.h"
#include "tests/beaconry/beaconry_fixtures.h"

namespace {

using namespace beaconry;
using platform::UiLanguage;

// Each bad list must fail with a cause that contains the fragment. Language names are
// case-sensitive, 0 and 99999 are both outside the TCP port range, parity 7 is refused, and the
// address must not be empty.
TEST(PrinterParameters, RefusedWithTheirCause) {
    const struct {
        const char *parameters;
        const char *cause;  // a part of the message
    } cases[] = {
        {"KDXE,DRIVER,MyPrinter", "DRIVER"},
        {"kdxz,NET,10.0.0.5,9100", "not a command language"},
        {"KDXQ,NET,10.0.0.5,9100", "not a command language"},
        {"KDXZ", "names no port"},
        {"KDXZ,NET,10.0.0.5", "not a port"},
        {"KDXZ,NET,10.0.0.5,99999", "TCP port"},
        {"KDXZ,NET,10.0.0.5,0", "TCP port"},
        {"KDXZ,COM,1,9600,8,0,7,0", "parity"},
        {"KDXZ,TCP,10.0.0.5,9100", "not a port"},
        {"KDXZ,NET,,9100", "network address"},
    };
    for (const auto &c : cases) {
        platform::Result<PortChoice> choice = ParsePrinterParameters(c.parameters);
        ASSERT_FALSE(choice) << c.parameters;
        // Only a fragment is matched, so the rest of the message's wording may change.
        EXPECT_NE(choice.cause().find(c.cause), std::string::npos) << c.parameters << ": " << choice.cause();
    }
}

// Fields that the list does not set come from the defaults: DTR/DSR flow, COM1, 9600 baud and
// network port 9100.
TEST(PrinterParameters, StartFromBeaconrysOwnDefaults) {
    const PortChoice choice = *ParsePrinterParameters("KDXT,LPT,2");
    EXPECT_EQ(choice.language->instructionType, 3);
    EXPECT_EQ(choice.port.PortType, printer_link::kParallelPort);
    EXPECT_EQ(choice.port.FlowControl, printer_link::kDtrDsrFlow);
    EXPECT_EQ(printer_link::FieldText(choice.port.COMPortName), u"COM1");
    EXPECT_EQ(choice.port.BaudRate, 9600);
    EXPECT_EQ(choice.port.NetPort, 9100);
    // Instruction types 0 to 4 each map back to a language with that type, 5 has none, and type 2
    // is KDXZ.
    for (int code = 0; code < 5; ++code) EXPECT_EQ(LanguageOfInstructionType(code)->instructionType, code);
    EXPECT_EQ(LanguageOfInstructionType(5), nullptr);
    EXPECT_EQ(LanguageOfInstructionType(2)->name, "KDXZ");
}

// Each system language code maps to one interface language. StartLanguage writes Beaconry's name
// for it to Config.ini under Language/CurLanguage, creating the folder when it is missing.
TEST(InterfaceLanguage, FirstStartChoosesBySystemLanguageAndStoresBeaconrysName) {
    const struct {
        int system;
        UiLanguage language;
        const char *stored;
    } cases[] = {{0x0804, UiLanguage::SimplifiedChinese, "SimpleChinese"},
                 {0x0C04, UiLanguage::TraditionalChinese, "TraditionalChinese"},
                 {0x0404, UiLanguage::TraditionalChinese, "TraditionalChinese"},
                 {0x1004, UiLanguage::TraditionalChinese, "TraditionalChinese"},
                 {0x0409, UiLanguage::English, "English"}};
    for (const auto &c : cases) {
        test_support::TempDir folder;
        const auto config = folder.path() / "Beaconry";
        EXPECT_EQ(StartLanguage(config, c.system), c.language);
        EXPECT_EQ(platform::ProfileStore(config / "Config.ini").find("Language", "CurLanguage"), c.stored);
    }
}

TEST(InterfaceLanguage, StoredValuesAndTheHeadlessModeThatWritesNothing) {
    test_support::TempDir folder;
    const auto config = folder.path() / "Beaconry";
    // No folder yet: the headless mode takes the system's choice and creates nothing.
    EXPECT_EQ(StoredLanguage(config, 0x0804), UiLanguage::SimplifiedChinese);
    // StoredLanguage only reads, so it leaves no folder behind.
    EXPECT_FALSE(std::filesystem::exists(config));
    std::filesystem::create_directories(config);
    platform::ProfileStore store(config / "Config.ini");
    // An unknown or misspelt stored value reads as English whatever the system code is.
    for (auto [value, language] : std::vector<std::pair<const char *, UiLanguage>>{
             {"SimpleChinese", UiLanguage::SimplifiedChinese},
             {"TraditionalChinese", UiLanguage::TraditionalChinese},
             {"SimpifiedChinese", UiLanguage::English},  // Glyphmill's spelling is not Beaconry's
             {"Klingon", UiLanguage::English}}) {
        store.write("Language", "CurLanguage", value);
        EXPECT_EQ(StoredLanguage(config, 0x0804), language) << value;
    }
    // At start, the stored value wins over the system code, and the resolved name replaces the
    // unknown one in the file.
    EXPECT_EQ(StartLanguage(config, 0x0804), UiLanguage::English);
    EXPECT_EQ(store.find("Language", "CurLanguage"), "English");  // written back at start
    ASSERT_TRUE(StoreLanguage(config, UiLanguage::TraditionalChinese));
    EXPECT_EQ(StoredLanguage(config, 0x0409), UiLanguage::TraditionalChinese);
    // The option takes short locale codes, so a full language name is refused.
    EXPECT_EQ(LanguageFromOption("zh_TW"), UiLanguage::TraditionalChinese);
    EXPECT_EQ(LanguageFromOption("zh_CN"), UiLanguage::SimplifiedChinese);
    EXPECT_EQ(LanguageFromOption("en"), UiLanguage::English);
    EXPECT_FALSE(LanguageFromOption("English"));
}

TEST(WatchFile, OneParameterListALineWithCommentsAndBlankLines) {
    const std::vector<WatchEntry> entries =
        WatchFileEntries("# shop floor\n  KDXZ,NET,10.0.0.5,9100  \r\n\nKDXT,COM,/dev/ttyUSB0,9600,8,0,0,3", "f.txt");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].parameters, "KDXZ,NET,10.0.0.5,9100");
    EXPECT_EQ(entries[0].origin, "f.txt:2");
    EXPECT_EQ(entries[1].origin, "f.txt:4");
    platform::Result<std::vector<PortChoice>> bad = ParseWatchEntries(WatchFileEntries("KDXZ,NET,1.2.3.4,1\nKDXZ,DRIVER,Q\n", "f"));
    ASSERT_FALSE(bad);
    // Parsing stops at the bad entry, and its cause starts with that entry's origin, here "f:2: ".
    EXPECT_EQ(bad.cause().rfind("f:2: ", 0), 0u) << bad.cause();
}

TEST(MetricsEndpoint, ListenAddresses) {
    const struct {
        const char *text;
        const char *host;
        int port;
    } good[] = {{"127.0.0.1:9464", "127.0.0.1", 9464}, {"[::1]:0", "::1", 0}, {"localhost:80", "localhost", 80}, {":9464", "", 9464}};
    for (const auto &c : good) {
        platform::Result<ListenAddress> address = ParseListenAddress(c.text);
        ASSERT_TRUE(address) << c.text << ": " << address.cause();
        EXPECT_EQ(address->host, c.host);
        EXPECT_EQ(address->port, c.port);
    }
    // A missing or empty port, unbracketed IPv6, a port above 65535, a negative port and trailing
    // non-digits are all refused.
    for (const char *bad : {"127.0.0.1", "::1:9464", "[::1]9464", "host:65536", "host:-1", "host:", "host:9x"})
        EXPECT_FALSE(ParseListenAddress(bad)) << bad;
}

TEST(MetricsEndpoint, RequestHeads) {
    const std::optional<HttpRequest> request = ParseRequestHead("GET /metrics?name=x HTTP/1.1\r\nHost: a\r\n\r\n");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "GET");
    // The query string is removed from the path.
    EXPECT_EQ(request->path, "/metrics");
    // Refused: no version, a doubled space, a lowercase method, an absolute URL, HTTP/2, and a
    // request line with no line end.
    for (const char *bad : {"GET /metrics\r\n\r\n", "GET  /metrics HTTP/1.1\r\n", "get /metrics HTTP/1.1\r\n",
                            "GET http://x/metrics HTTP/1.1\r\n", "GET /metrics HTTP/2\r\n", "GET /metrics HTTP/1.1"})
        EXPECT_FALSE(ParseRequestHead(bad)) << bad;
    // A bare LF blank line completes a head; a head without a blank line is not complete.
    EXPECT_TRUE(RequestHeadComplete("GET / HTTP/1.0\n\n"));
    EXPECT_FALSE(RequestHeadComplete("GET / HTTP/1.0\r\nHost: a\r\n"));
}

TEST(Metrics, LabelsAreEscapedAndUnknownValuesAreNotANumber) {
    RowView row;
    row.printer = "Shop \"A\"\\1\nB";
    row.language = "KDXZ";
    row.state = StateKind::Paused;
    row.text = "Pause monitor.";
    const std::string text = RenderMetrics({row}, {}, Clock::now());
    // Quote, backslash and newline in a label value are escaped, and a paused row's up value is
    // NaN because it is unknown.
    EXPECT_NE(text.find("beaconry_printer_up{printer=\"Shop \\\"A\\\"\\\\1\\nB\",language=\"KDXZ\"} NaN\n"), std::string::npos) << text;
    // The state series carries the kind and the row's text as labels, with value 1.
    EXPECT_NE(text.find(",kind=\"paused\",state=\"Pause monitor.\"} 1\n"), std::string::npos) << text;
}

TEST(HeadlessCommandLine, Mistakes) {
    test_support::TempDir folder;
    {
        std::ofstream(folder.path() / "watch.txt") << "KDXZ,NET,10.0.0.5,9100\nKDXT,NET,10.0.0.6,9100\n";
    }
    const std::string file = (folder.path() / "watch.txt").string();
    platform::Result<HeadlessOptions> options = ParseHeadlessOptions(
        {"--headless", "--once", "--json", "--language", "zh_CN", "--watch", "KDXA,NET,10.0.0.7,9100", "--watch-file", file,
         "--metrics", "127.0.0.1:0", "--no-cups"});
    ASSERT_TRUE(options) << options.cause();
    EXPECT_TRUE(options->once && options->json && !options->cups);
    EXPECT_EQ(options->watches.size(), 3u);
    EXPECT_EQ(options->language, UiLanguage::SimplifiedChinese);
    EXPECT_EQ(options->metrics->port, 0);
    // Refused: a bad watch, an unknown language code, a missing file, a metrics value without a
    // colon, an unknown option, and --once given without --headless.
    for (const std::vector<std::string> &bad : std::vector<std::vector<std::string>>{
             {"--headless", "--watch", "KDXZ,DRIVER,Q"},
             {"--headless", "--language", "fr"},
             {"--headless", "--watch-file", (folder.path() / "missing").string()},
             {"--headless", "--metrics", "9464"},
             {"--headless", "--colour"},
             {"--once"}})
        EXPECT_FALSE(ParseHeadlessOptions(bad)) << bad.back();
}

}  // namespace
