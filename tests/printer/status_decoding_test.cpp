// The monitor's reading of status replies, in its three languages, with the replies a printer
// of each command language sends.
#include <gtest/gtest.h>

#include "printer/language_profile.h"
#include "printer/status_decoding.h"

namespace {

using platform::UiLanguage;

// One reply decoded for one UI language; an empty text means DecodeStatus returns no state, and
// noError is then not checked.
struct Case {
    const char *language;
    std::string reply;
    platform::UiLanguage column;
    std::optional<std::string> text;  // nothing: the shown state does not change
    bool noError;
};

// Builds an 82-character reply of '0' with the given positions set to '1'. For example, {7, 43}
// decodes as "Paused / Head Up", and the 81-character reply in the table decodes as nothing.
std::string kdxzReply(std::initializer_list<size_t> ones) {
    std::string reply(82, '0');
    for (size_t position : ones) reply[position] = '1';
    return reply;
}

TEST(StatusDecoding, RepliesBecomeStateTextsInEachLanguage) {
    using enum platform::UiLanguage;
    // KDXA expects eight Y/N characters, KDXT one byte, KDXC two bytes, and KDXE a two-digit code
    // that may sit anywhere but needs more than the bare digits. Several faults are joined with "
    // / ", and KDXQ, having no profile, decodes nothing.
    const Case cases[] = {
        {"KDXA", "NYNNNNNN", English, "Paper Out", false},
        {"KDXA", "NNNNNNNN", English, "No Error", true},
        {"KDXA", "YYNNNNN", English, std::nullopt, false},  // 7 characters change nothing
        {"KDXA", "NYYNNNNN", English, "Paper Out / Ribbon Out", false},
        {"KDXA", "NYYNNNNN", SimplifiedChinese, "缺纸 / 缺色带", false},
        {"KDXA", "NNNNNNNN", TraditionalChinese, "正常", true},
        {"KDXA", std::string("NYNN\0NNN", 8), English, std::nullopt, false},  // text ends at its zero byte
        {"KDXT", "\x06", English, "No Error", true},
        {"KDXT", std::string(1, '\0'), English, "No Error", true},
        {"KDXT", "\x0c", English, "Out of ribbon and out of paper", false},
        {"KDXT", "\x0c", TraditionalChinese, "缺碳帶 / 缺紙", false},
        {"KDXT", "", English, std::nullopt, false},
        {"KDXC", std::string("\x0a\x00", 2), English, "Low battery / Out of paper", false},
        {"KDXC", std::string("\x10\x00", 2), English, "Printer reset", false},
        {"KDXC", std::string("\x00\x90", 2), SimplifiedChinese, "缺碳带 / 塞纸", false},
        {"KDXE", "07\r\n", English, "Paper or Ribbon Empty", false},
        {"KDXE", "xx10yy", English, "Not in Data Entry Mode", false},
        {"KDXE", "00\r\n", SimplifiedChinese, "正常", true},
        {"KDXE", "zzzz", English, "", false},  // no known code: empty text, shown as a fault
        {"KDXE", "07", English, std::nullopt, false},
        {"KDXZ", kdxzReply({7, 43}), English, "Paused / Head Up", false},
        {"KDXZ", kdxzReply({53}), TraditionalChinese, "標簽等待", false},
        {"KDXZ", kdxzReply({}), English, "No Error", true},
        {"KDXZ", std::string(81, '0'), English, std::nullopt, false},
        {"KDXQ", "NNNNNNNN", English, std::nullopt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + testing::PrintToString(c.reply));
        // The same reply yields text in the column of the chosen UI language.
        const auto state = printer::DecodeStatus(c.language, c.reply, c.column);
        // Presence is compared first so the dereferences below are only reached when both sides
        // hold a state.
        ASSERT_EQ(state.has_value(), c.text.has_value());
        if (!state) continue;
        EXPECT_EQ(state->text, *c.text);
        EXPECT_EQ(state->noError, c.noError);
    }
}

TEST(StatusDecoding, QueriesDifferOnlyWhereTheNetworkWantsThem) {
    // The network form of the KDXZ query drops the trailing CR LF; a language with no profile gets
    // an empty query.
    EXPECT_EQ(printer::StatusQuery("KDXZ", false), "~HS\r\n");
    EXPECT_EQ(printer::StatusQuery("KDXZ", true), "~HS");
    EXPECT_EQ(printer::StatusQuery("KDXA", false), std::string_view("\x01" "A\r\n", 4));
    EXPECT_EQ(printer::StatusQuery("KDXC", true), "\x1bh\x1bi");
    EXPECT_EQ(printer::StatusQuery("KDXQ", false), "");
}

}  // namespace
