// Starting Glyphmill with a parameter list.
#include <gtest/gtest.h>

#include <vector>

#include "glyphmill/startup/command_line.h"

namespace {

// Everything one parse leaves behind: the result, the printer choice, the link's port, whether the
// link counts as started with parameters, and each language the bind callback was asked for, in
// order.
struct Outcome {
    bool ok;
    glyphmill::PrinterChoice choice;
    printer_link::tagPORTINFO port;
    bool started;
    std::vector<std::string> bound;
};

// Starts from KDXZ in RAM so that changes made by the parser show. The callback records every
// language it is asked to bind and answers with bindable, which lets a test make binding fail.
Outcome parse(std::u16string_view line, bool bindable = true) {
    printer_link::LinkSettings link;
    Outcome outcome{};
    outcome.choice = {"KDXZ", printer_link::Memory::Ram};
    outcome.ok = glyphmill::ParseCommandLine(line, outcome.choice, link, [&](const std::string &language) {
        outcome.bound.push_back(language);
        return bindable;
    });
    outcome.port = link.port();
    outcome.started = link.startedWithParameters();
    return outcome;
}

// A quoted program path followed by a blank counts as a start without parameters: the parse
// succeeds, memory stays RAM and nothing is bound.
TEST(CommandLine, StartWithoutParametersChangesNothing) {
    const Outcome o = parse(u"\"/opt/glyphmill/Glyphmill.exe\" ");
    EXPECT_TRUE(o.ok);
    EXPECT_FALSE(o.started);
    EXPECT_EQ(printer_link::MemoryName(o.choice.memory), "RAM");
    EXPECT_TRUE(o.bound.empty());
}

// The comma-separated list selects the language, switches memory to FLASH and sets a serial port.
// Binding is asked for once, for KDXT.
TEST(CommandLine, ParameterListSetsLanguageFlashAndPort) {
    const Outcome o = parse(u"KDXT,COM,1,9600,8,0,0,1");
    ASSERT_TRUE(o.ok);
    EXPECT_EQ(o.choice.language, "KDXT");
    EXPECT_EQ(printer_link::MemoryName(o.choice.memory), "FLASH");
    EXPECT_EQ(o.bound, std::vector<std::string>{"KDXT"});
    EXPECT_EQ(o.port.PortType, printer_link::kSerialPort);
    EXPECT_TRUE(o.started);
}

// binds records whether the bind callback was reached. A known language with a missing or bad port
// part binds KDXZ before failing. Lowercase or non-ASCII language names are refused before any
// binding. In every case the port type stays 0.
TEST(CommandLine, FailuresLeaveThePortAlone) {
    struct Case {
        const char16_t *line;
        bool binds;  // the module is bound before the port part fails
    };
    const Case cases[] = {
        {u"", false},
        {u"\"/opt/glyphmill/Glyphmill.exe\"", false},  // no trailing blank: a parameter list without ","
        {u"Glyphmill", false},
        {u"KDXZ", true},
        {u"KDXZ,FOO,1", true},
        {u"kdxz,COM,1,9600,8,0,0,1", false},
        {u"KDXAⅡ,COM,1,9600,8,0,0,1", false},
    };
    for (const Case &c : cases) {
        const Outcome o = parse(c.line);
        EXPECT_FALSE(o.ok);
        EXPECT_FALSE(o.started);
        EXPECT_EQ(o.port.PortType, 0);
        EXPECT_EQ(!o.bound.empty(), c.binds);
    }
    // Even a complete network parameter list fails when binding the module returns false.
    EXPECT_FALSE(parse(u"KDXZ,NET,127.0.0.1,9100", false).ok);  // the module cannot be bound
}

}  // namespace
