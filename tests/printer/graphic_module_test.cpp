// The module front's graphic procedures: the format list each language offers, read no further
// than it reaches, and the graphic stream, refused whenever the module does not build one
// within its bound. Real modules from the program folder, and a test module that answers as
// its environment says.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modules/host/language_module.h"
#include "printer/graphic_payload.h"
#include "printer/module_front.h"
#include "tests/link/support/scoped_env.h"

namespace {

using printer::Memory;
using printer::ModuleFront;
using test_support::ScopedEnv;
using Formats = std::vector<std::u16string>;

// Opens the test module named here from the answering program folder, so any KDX_ANSWER_* variable
// a test sets must already be in place when this is called. The test below uses "SILENT" as a
// module that has no graphic procedures.
std::unique_ptr<kdx::LanguageModule> Answering(const char *name = "ANSWER") {
    return std::make_unique<kdx::LanguageModule>(KDX_ANSWERING_APP_DIR, name);
}

// One real language and the format names its module should list, compared as a whole vector, so
// the order counts too.
struct LanguageFormats {
    const char *language;
    Formats formats;
};

class OfferedFormats : public ::testing::TestWithParam<LanguageFormats> {};

// Real modules come from the program folder of the build, not from the answering one.
TEST_P(OfferedFormats, AreTheModulesListInItsOrder) {
    const kdx::LanguageModule module(KDX_TEST_APP_DIR, GetParam().language);
    EXPECT_EQ(ModuleFront(module).graphicFormats(), GetParam().formats);
}

INSTANTIATE_TEST_SUITE_P(Languages, OfferedFormats,
                         ::testing::Values(LanguageFormats{"KDXZ", {u"BMP", u"GRF", u"PNG"}},
                                           LanguageFormats{"KDXT", {u"BMP", u"PCX"}},
                                           LanguageFormats{"KDXA", {u"BMP", u"PCX"}},
                                           LanguageFormats{"KDXC", {u"PCX"}}, LanguageFormats{"KDXE", {u"PCX"}}),
                         [](const auto &info) { return std::string(info.param.language); });

// The list and the count are strings because they reach the module through its environment. The
// count can therefore be anything, negative or past the names.
struct ListCase {
    const char *label;
    std::string list;
    const char *count;
    Formats formats;
};
void PrintTo(const ListCase &c, std::ostream *out) { *out << c.label; }

class FormatLists : public ::testing::TestWithParam<ListCase> {};

// Both variables are set before the module is opened and stay set for the whole body of the test.
TEST_P(FormatLists, AreReadNoFurtherThanTheyReach) {
    const ListCase &c = GetParam();
    const ScopedEnv list("KDX_ANSWER_FORMATS", c.list);
    const ScopedEnv count("KDX_ANSWER_COUNT", c.count);
    const auto module = Answering();
    EXPECT_EQ(ModuleFront(*module).graphicFormats(), c.formats);
}

// Traced cases: "BMP;PCX;" with a count of 1 stops after BMP. "BMP;" with a count of 5 ends when
// the names run out. ";BMP;;PCX;" with a count of 4 keeps only the two real names. "BMP;PCX" drops
// PCX because no semicolon ends it. Sixty A's plus ";BMP;" make 65 units: the A name and its
// semicolon fill 61 of the 64, and BMP's semicolon would be the 65th, so only the A name is
// listed.
INSTANTIATE_TEST_SUITE_P(
    Answers, FormatLists,
    ::testing::Values(ListCase{"as_counted", "BMP;GRF;PNG;", "3", {u"BMP", u"GRF", u"PNG"}},
                      ListCase{"count_below_the_names", "BMP;PCX;", "1", {u"BMP"}},
                      ListCase{"count_past_the_names", "BMP;", "5", {u"BMP"}},
                      ListCase{"empty_names_left_out", ";BMP;;PCX;", "4", {u"BMP", u"PCX"}},
                      ListCase{"no_names", "", "2", {}},
                      ListCase{"negative_count", "BMP;", "-1", {}},
                      ListCase{"name_without_its_semicolon", "BMP;PCX", "2", {u"BMP"}},
                      // 64 units and no terminating 0: nothing past the buffer is read.
                      ListCase{"buffer_filled_without_an_end", std::string(60, 'A') + ";BMP;", "9",
                               {std::u16string(60, u'A')}}),
    [](const auto &info) { return std::string(info.param.label); });

// With neither procedure present, the list is an empty optional rather than an empty vector. The
// refused stream's cause says so.
TEST(GraphicModule, AModuleWithoutTheProceduresHasNoListAndBuildsNoStream) {
    const auto module = Answering("SILENT");
    EXPECT_FALSE(ModuleFront(*module).graphicFormats());
    // The payload is three bytes followed by its two numbers, both 0.
    const auto stream = ModuleFront(*module).graphicStream(u"LOGO", u"BMP", Memory::Flash, {{1, 2, 3}, 0, 0});
    EXPECT_FALSE(stream);
    EXPECT_NE(stream.cause().find("has no graphic download"), std::string::npos) << stream.cause();
}

// The stream is "G", then the name, the format, the memory selector (0 for RAM, 1 for flash) and
// the payload's two numbers, separated by commas, followed by the payload bytes. For example, RAM
// gives "GLOGO,GRF,0,2,1,xy".
TEST(GraphicModule, TheStreamCarriesTheNameFormatSelectorAndNumbers) {
    const auto module = Answering();
    for (const Memory memory : {Memory::Ram, Memory::Flash}) {
        const auto stream = ModuleFront(*module).graphicStream(u"LOGO", u"GRF", memory, {{'x', 'y'}, 2, 1});
        ASSERT_TRUE(stream) << stream.cause();
        EXPECT_EQ(std::string(stream->begin(), stream->end()),
                  std::string("GLOGO,GRF,") + (memory == Memory::Ram ? "0" : "1") + ",2,1,xy");
    }
}

class RefusedStreams : public ::testing::TestWithParam<const char *> {};

// Each answer makes the module fail differently: it refuses outright, it gives no bound, or it
// builds past its bound. Every cause still has to name the module.
TEST_P(RefusedStreams, AreFailuresNamingTheModule) {
    const ScopedEnv answer("KDX_ANSWER_GRAPHIC", GetParam());
    const auto module = Answering();
    const auto stream = ModuleFront(*module).graphicStream(u"LOGO", u"BMP", Memory::Flash, {{1, 2, 3}, 0, 0});
    EXPECT_FALSE(stream);
    EXPECT_NE(stream.cause().find("ANSWER module"), std::string::npos) << stream.cause();
}

// Test names may not contain '-', so each hyphen becomes an underscore.
INSTANTIATE_TEST_SUITE_P(Answers, RefusedStreams, ::testing::Values("refuse", "no-bound", "past-bound"),
                         [](const auto &info) {
                             std::string name = info.param;
                             for (char &c : name) c = c == '-' ? '_' : c;
                             return name;
                         });

// Each real module is assumed to offer at least one format; its first one is used with a payload
// of no bytes and zero numbers.
TEST(GraphicModule, AnEmptyPayloadIsRefusedByEveryLanguage) {
    for (const char *language : {"KDXZ", "KDXT", "KDXA", "KDXC", "KDXE"}) {
        const kdx::LanguageModule module(KDX_TEST_APP_DIR, language);
        const Formats formats = *ModuleFront(module).graphicFormats();
        EXPECT_FALSE(ModuleFront(module).graphicStream(u"LOGO", formats.front(), Memory::Flash, {}));
    }
}

}  // namespace
