// How the shared text conversion picks the "ANSI" code page and the system language from the
// environment and the locale.
#include "platform/text_codec.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "tests/modules/module_test_support.h"

namespace kdxtest {
namespace {

// One table row: a locale string and the code page and language id both lookups must return for
// it; a plain C string lets the empty locale be listed too.
struct LocaleCase {
    const char *locale;
    int codePage;
    int languageId;
};
// gtest uses PrintTo when it reports a failing parameter, so a failure shows the locale instead of
// the struct's raw bytes.
void PrintTo(const LocaleCase &c, std::ostream *os) { *os << c.locale; }

class LocaleRules : public ::testing::TestWithParam<LocaleCase> {};

// Both lookups get the locale string directly, so no environment variable is touched here, unlike
// the TextCodec tests below.
TEST_P(LocaleRules, GiveTheWindowsCodePageAndLanguage) {
    EXPECT_EQ(platform::CodePageForLocale(GetParam().locale), GetParam().codePage);
    EXPECT_EQ(platform::LanguageIdForLocale(GetParam().locale), GetParam().languageId);
}

// Only the Chinese, Japanese and Korean rows have a language id other than 1033, while the code
// page still varies by language for the rest; "C", "POSIX", "" and an "@euro" modifier all give
// 1252. Among the Chinese rows the region decides: zh_CN and zh_SG share 936, zh_TW and zh_HK
// share 950, and each has its own id.
INSTANTIATE_TEST_SUITE_P(Locales, LocaleRules,
                         ::testing::Values(LocaleCase{"zh_CN.UTF-8", 936, 2052}, LocaleCase{"zh_SG", 936, 4100},
                                           LocaleCase{"zh_TW.UTF-8", 950, 1028}, LocaleCase{"zh_HK.Big5", 950, 3076},
                                           LocaleCase{"ja_JP.UTF-8", 932, 1041}, LocaleCase{"ko_KR.EUC-KR", 949, 1042},
                                           LocaleCase{"th_TH", 874, 1033}, LocaleCase{"vi_VN", 1258, 1033},
                                           LocaleCase{"ru_RU.UTF-8", 1251, 1033}, LocaleCase{"uk_UA", 1251, 1033},
                                           LocaleCase{"bg_BG", 1251, 1033}, LocaleCase{"pl_PL", 1250, 1033},
                                           LocaleCase{"cs_CZ.UTF-8", 1250, 1033}, LocaleCase{"hu_HU", 1250, 1033},
                                           LocaleCase{"el_GR", 1253, 1033}, LocaleCase{"tr_TR", 1254, 1033},
                                           LocaleCase{"az_AZ", 1254, 1033}, LocaleCase{"he_IL", 1255, 1033},
                                           LocaleCase{"ar_EG.UTF-8", 1256, 1033}, LocaleCase{"fa_IR", 1256, 1033},
                                           LocaleCase{"lt_LT", 1257, 1033}, LocaleCase{"lv_LV", 1257, 1033},
                                           LocaleCase{"et_EE", 1257, 1033}, LocaleCase{"en_US.UTF-8", 1252, 1033},
                                           LocaleCase{"de_DE@euro", 1252, 1033}, LocaleCase{"C", 1252, 1033},
                                           LocaleCase{"POSIX", 1252, 1033}, LocaleCase{"", 1252, 1033}),
                         [](const auto &info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "zh_CN.UTF-8" becomes "zh_CN_UTF_8" and "de_DE@euro" becomes
                             // "de_DE_euro".
                             std::string name = info.param.locale;
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             // The "" row would get an empty name, which gtest does not accept, so
                             // it is called "empty".
                             return name.empty() ? std::string("empty") : name;
                         });

TEST(TextCodec, ExplicitSettingsWinOverTheLocale) {
    // LC_ALL alone would give 932 and 1041 as in the table, so getting 936 and 1042 shows each
    // explicit setting takes precedence.
    ScopedEnv all("LC_ALL", "ja_JP.UTF-8");
    ScopedEnv codePage("KDX_CODEPAGE", "936");
    ScopedEnv language("KDX_LANGID", "1042");
    EXPECT_EQ(platform::AnsiCodePage(), 936);
    EXPECT_EQ(platform::SystemLanguageId(), 1042);
}

// A code page the conversions do not know is not taken silently: the locale's is used, and the
// front ends learn why.
TEST(TextCodec, UnknownCodePageSettingIsReportedAndTheLocalesIsUsed) {
    ScopedEnv all("LC_ALL", "zh_CN.UTF-8");
    // An unknown code page, text, zero, a known number with trailing text, and a number far
    // outside the list; each falls back to the locale's 936.
    for (const char *value : {"437", "abc", "0", "1252x", "99999999"}) {
        SCOPED_TRACE(value);
        ScopedEnv codePage("KDX_CODEPAGE", value);
        EXPECT_EQ(platform::AnsiCodePage(), 936);
        const std::string problem = platform::CodePageSettingProblem();
        // 13 is the length of "KDX_CODEPAGE=", so for "abc" the first 16 characters must read
        // "KDX_CODEPAGE=abc".
        EXPECT_EQ(problem.substr(0, 13 + std::string(value).size()), "KDX_CODEPAGE=" + std::string(value));
        // The message lists the known code pages in ascending order; only the start of that list
        // is checked.
        EXPECT_NE(problem.find("874, 932, 936, 949, 950, 1250"), std::string::npos) << problem;
        EXPECT_NE(problem.find("code page 936 of the locale is used"), std::string::npos) << problem;
        // Text goes out in the code page that is used.
        EXPECT_EQ(platform::ToAnsi(u"\u6d4b"), "\xB2\xE2");
    }
    // Known values, an empty value and an unset variable all give no problem text.
    for (const char *value : std::initializer_list<const char *>{"936", "1252", "65001", "", nullptr}) {
        ScopedEnv codePage("KDX_CODEPAGE", value);
        EXPECT_EQ(platform::CodePageSettingProblem(), "") << (value ? value : "unset");
    }
    // 1258 appears in the table through vi_VN, and 437 is among the refused values above.
    EXPECT_TRUE(platform::IsKnownCodePage(1258));
    EXPECT_FALSE(platform::IsKnownCodePage(437));
}

// The KDX_ variables are unset first because they would win over every locale variable; the
// nesting then checks LC_ALL over LC_CTYPE over LANG.
TEST(TextCodec, LocaleVariablesAreTakenInOrder) {
    ScopedEnv codePage("KDX_CODEPAGE", nullptr);
    ScopedEnv language("KDX_LANGID", nullptr);
    ScopedEnv lang("LANG", "ko_KR.UTF-8");
    {
        ScopedEnv ctype("LC_CTYPE", "zh_TW.UTF-8");
        {
            ScopedEnv all("LC_ALL", "ja_JP.UTF-8");
            EXPECT_EQ(platform::AnsiCodePage(), 932);
            EXPECT_EQ(platform::SystemLanguageId(), 1041);
        }
        // LC_ALL is unset explicitly, so an LC_ALL from the test's own environment cannot hide
        // LC_CTYPE.
        ScopedEnv noAll("LC_ALL", nullptr);
        EXPECT_EQ(platform::AnsiCodePage(), 950);
        EXPECT_EQ(platform::SystemLanguageId(), 1028);
    }
    // Both higher variables are unset, so 949 and 1042 can only come from LANG.
    ScopedEnv noAll("LC_ALL", nullptr);
    ScopedEnv noCtype("LC_CTYPE", nullptr);
    EXPECT_EQ(platform::AnsiCodePage(), 949);
    EXPECT_EQ(platform::SystemLanguageId(), 1042);
}

// The code page is passed explicitly, so the environment plays no part; each character missing
// from the page becomes one '?', while é exists in 1252 as a single byte.
TEST(TextCodec, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(platform::ToAnsi(u"宋体", 1252), "??");
    EXPECT_EQ(platform::ToAnsi(u"宋体", 936), "\xCB\xCE\xCC\xE5");
    EXPECT_EQ(platform::ToAnsi(u"caf\u00e9", 1252), "caf\xE9");
}

// refused names each unencodable character once, in order of first appearance: the sharp s occurs
// twice but is named once, and a character beyond 16 bits counts once although it takes two UTF-16
// units.
TEST(TextCodec, UnencodableCharactersAreNamedOnceEach) {
    struct Case {
        std::u16string text;
        int codePage;
        std::u16string refused;
    };
    const Case cases[] = {
        {u"FONT?", 1252, u""},             // a real question mark is not a refusal
        {u"caf\u00e9", 1252, u""},
        {u"\u5b57\u4f53", 1252, u"\u5b57\u4f53"},
        {u"\u5b57\u4f53\u5b57", 936, u""},
        {u"a\u00dfb\u00df\u0416", 936, u"\u00df"},  // GBK holds Cyrillic, not the sharp s
        {u"x\U0001F600y", 1252, u"\U0001F600"},  // a surrogate pair is one character
    };
    // The code page is streamed into the failure message so a failing row can be told apart.
    for (const Case &c : cases) EXPECT_EQ(platform::UnencodableCharacters(c.text, c.codePage), c.refused) << c.codePage;
}

}  // namespace
}  // namespace kdxtest
