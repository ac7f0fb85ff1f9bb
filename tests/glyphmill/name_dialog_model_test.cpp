// The name dialog's model: the caption by workflow, the proposed name and the 8-byte rule,
// for typed characters as well as for pasted text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "glyphmill/dialogs/downloads/name_dialog_model.h"
#include "platform/text_codec.h"
#include "printer/object_names.h"

namespace {

const std::vector<std::u16string> kFileTypes{u"font caption", u"data caption"};

// Sets KDX_CODEPAGE for one test and puts the old value back.
class CodePage {
public:
    explicit CodePage(const char *codePage) {
        if (const char *old = std::getenv("KDX_CODEPAGE")) before_ = old;
        setenv("KDX_CODEPAGE", codePage, 1);
    }
    ~CodePage() {
        if (before_) setenv("KDX_CODEPAGE", before_->c_str(), 1);
        else unsetenv("KDX_CODEPAGE");
    }

private:
    std::optional<std::string> before_;
};

TEST(NameDialogModel, CaptionFollowsTheWorkflow) {
    EXPECT_EQ(glyphmill::NameDialogModel(printer::Workflow::TrueTypeFont, "/f/a.ttf", kFileTypes).caption(), u"font caption");
    EXPECT_EQ(glyphmill::NameDialogModel(printer::Workflow::DataFile, "/f/a.txt", kFileTypes).caption(), u"data caption");
}

TEST(NameDialogModel, ProposesTheFileTitleWithinEightBytes) {
    CodePage codePage("936");
    struct Case {
        std::string path;
        std::u16string proposal;
    };
    const Case cases[] = {
        {"/fonts/my.font.ttf", u"my.font"},
        {"/fonts/NODOT", u"NODOT"},
        {"plain.otf", u"plain"},
        {"/fonts/ABCDEFGH.ttf", u"ABCDEFGH"},
        {"/fonts/LongFontName.ttf", u"LongFont"},         // longer titles are cut to what fits
        {"/fonts/\u4e2d\u6587\u5b57\u4f53\u540d.ttf", u"中文字体"},  // four Chinese characters are 8 bytes
        {"/fonts/.ttf", u""},
    };
    for (const Case &c : cases) {
        const glyphmill::NameDialogModel model(printer::Workflow::TrueTypeFont, c.path, kFileTypes);
        EXPECT_EQ(model.proposal(), c.proposal) << c.path;
        EXPECT_EQ(model.name(), c.proposal) << c.path;
        EXPECT_LE(platform::ToAnsi(model.result()).size(), 8u) << c.path;
    }
}

TEST(NameDialogModel, TypedCharactersFollowTheByteRule) {
    CodePage codePage("936");
    struct Case {
        std::u16string name;
        std::u16string typed;
        bool accepted;
    };
    const Case cases[] = {
        {u"ABCDEFG", u"H", true},   // seven ASCII characters take one more
        {u"ABCDEFG", u"中", false},  // but not a Chinese one, which counts 2
        {u"中文字", u"A", true},     // six bytes take one ASCII character
        {u"中文字", u"中", true},    // and a Chinese one still fits in 8
        {u"中文字A", u"B", true},
        {u"中文字A", u"中", false},
        {u"ABCDEFGH", u"I", false},
        {u"", u"\r", false},        // control characters never belong in a name
        {u"AB", u"\n", false},
        {u"AB", u"\t", false},
    };
    for (const Case &c : cases) {
        glyphmill::NameDialogModel model(printer::Workflow::DataFile, "/d/x", kFileTypes);
        model.edit(c.name);
        ASSERT_EQ(model.name(), c.name);
        const glyphmill::GuardedText kept = model.edit(c.name + c.typed);
        EXPECT_EQ(kept.text, c.accepted ? c.name + c.typed : c.name) << platform::ToUtf8(c.name + c.typed);
        EXPECT_EQ(model.name(), kept.text);
        EXPECT_EQ(kept.cursor, kept.text.size());
    }
}

TEST(NameDialogModel, PastedTextIsCutWhereTheRuleStopsIt) {
    CodePage codePage("936");
    struct Case {
        std::u16string before;
        std::u16string after;  // the edit's text once the paste went in
        std::u16string kept;
        std::size_t cursor;
    };
    const Case cases[] = {
        {u"", u"ABCDEFGHIJKL", u"ABCDEFGH", 8},
        {u"AB", u"ABCDEFGHIJKL", u"ABCDEFGH", 8},
        {u"AB", u"A1234567890B", u"A123456B", 7},          // pasted between A and B
        {u"ABC", u"ABC中文字体", u"ABC中文", 5},           // 3 + 2 + 2 bytes; the next would pass 8
        {u"ABCDEFGH", u"ABCDEFGHXYZ", u"ABCDEFGH", 8},
        {u"ABCDEFGH", u"ABXYZ", u"ABXYZ", 5},               // a paste over a selection that shrinks it
        {u"AB", u"AB\r\nCD", u"AB", 2},                       // stops at the line break
        {u"ABCDEF", u"ABC", u"ABC", 3},                       // deleting is always allowed
    };
    for (const Case &c : cases) {
        glyphmill::NameDialogModel model(printer::Workflow::DataFile, "/d/x", kFileTypes);
        model.edit(c.before);
        ASSERT_EQ(model.name(), c.before);
        const glyphmill::GuardedText kept = model.edit(c.after);
        EXPECT_EQ(kept.text, c.kept) << platform::ToUtf8(c.after);
        EXPECT_EQ(kept.cursor, c.cursor) << platform::ToUtf8(c.after);
        EXPECT_LE(platform::ToAnsi(model.result()).size(), 8u);
    }
}

TEST(NameDialogModel, RealBytesCountWhereACharacterTakesMoreThanTwo) {
    // In UTF-8 a Chinese character takes 3 bytes, more than the typed-character rule counts.
    CodePage codePage("65001");
    glyphmill::NameDialogModel model(printer::Workflow::DataFile, "/d/x", kFileTypes);
    model.edit(u"中文");
    EXPECT_EQ(model.edit(u"中文字").text, u"中文");
    EXPECT_EQ(model.edit(u"中文AB").text, u"中文AB");
    EXPECT_EQ(model.edit(u"中文ABC").text, u"中文AB");
    EXPECT_EQ(platform::ToAnsi(model.result()).size(), 8u);
}

TEST(NameDialogModel, CharactersBeyondTheBasicPlaneJoinWholeOrNotAtAll) {
    CodePage codePage("65001");
    glyphmill::NameDialogModel model(printer::Workflow::DataFile, "/d/x", kFileTypes);
    model.edit(u"ABCD");
    // U+1F600 is one character of two UTF-16 units and four UTF-8 bytes.
    EXPECT_EQ(model.edit(u"ABCD\U0001F600").text, u"ABCD\U0001F600");
    EXPECT_EQ(model.edit(u"ABCD\U0001F600\U0001F600").text, u"ABCD\U0001F600");
}

TEST(NameDialogModel, AnEmptyEditDownloadsUnderTheProposal) {
    glyphmill::NameDialogModel model(printer::Workflow::TrueTypeFont, "/fonts/my.font.ttf", kFileTypes);
    EXPECT_EQ(model.result(), u"my.font");
    model.edit(u"");
    EXPECT_EQ(model.name(), u"");
    EXPECT_EQ(model.result(), u"my.font");
    model.edit(u"OTHER");
    EXPECT_EQ(model.result(), u"OTHER");
}

TEST(ObjectName, ProblemsNameTheirCause) {
    CodePage codePage("1252");
    struct Case {
        std::u16string name;
        std::string problem;  // part of the text; empty: the name is fine
    };
    const Case cases[] = {
        {u"FONT", ""},
        {u"caf\u00e9", ""},
        {u"", "empty"},
        {u"ABCDEFGHI", "longer than 8 bytes"},
        {u"A,B", "\",\" would end the name"},
        {u"A\tB", "control character 9"},
        {u"\u5b57\u4f53", "code page 1252 cannot write \"\u5b57\""},
    };
    for (const Case &c : cases) {
        const std::string problem = printer::ObjectNameProblem(c.name);
        if (c.problem.empty()) EXPECT_EQ(problem, "") << platform::ToUtf8(c.name);
        else EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

TEST(NameDialogModel, CharactersThatCannotStandInANameAreRefusedAndReported) {
    CodePage codePage("1252");
    glyphmill::NameDialogModel model(printer::Workflow::TrueTypeFont, "/f/AB.ttf", kFileTypes);
    EXPECT_EQ(model.edit(u"AB,CD").text, u"AB");
    EXPECT_EQ(model.refusedCharacter(), u",");
    EXPECT_EQ(model.edit(u"ABC").text, u"ABC");
    EXPECT_EQ(model.refusedCharacter(), u"");
    EXPECT_EQ(model.edit(u"ABC\u5b57").text, u"ABC");
    EXPECT_EQ(model.refusedCharacter(), u"\u5b57");
    // Running out of room is not a refused character.
    model.edit(u"ABCDEFGH");
    EXPECT_EQ(model.edit(u"ABCDEFGHI").text, u"ABCDEFGH");
    EXPECT_EQ(model.refusedCharacter(), u"");
}

TEST(NameDialogModel, ProposalLeavesOutWhatANameCannotHold) {
    CodePage codePage("1252");
    EXPECT_EQ(glyphmill::NameDialogModel(printer::Workflow::TrueTypeFont, "/f/AB,CD.ttf", kFileTypes).proposal(), u"AB");
}

}  // namespace
