// A main window over a program folder of its own, connected to an emulated printer on
// loopback either through a command line or through the stored port.
#pragma once

#include <QString>
#include <fstream>
#include <memory>
#include <sstream>

#include "glyphmill/ui/main_window.h"
#include "tests/glyphmill_ui/ui_test_support.h"
#include "tests/support/emulated_printers.h"
#include "tools/printer-emulator/printer_emulator.h"

namespace ui_tests {

class WindowTest : public ProgramFolder {
protected:
    void SetUp() override {
        ProgramFolder::SetUp();
        ASSERT_TRUE(glyphmill::GlyphmillSession::current().bindModule("KDXZ"));
        printer = test_printers::startPrinter(language());
    }

    virtual std::string language() const { return "KDXZ"; }

    // As a start without parameters leaves it, after the port was confirmed earlier in the run.
    void useStoredPort() {
        printer_link::LinkSettings &link = glyphmill::GlyphmillSession::current().link();
        link.setPort(test_printers::netPort(printer->port()));
        link.setNetIPVersion(2);
    }

    // As a start whose command line named the emulated printer.
    void useCommandLinePort() {
        const std::u16string part = u"NET,127.0.0.1," + QString::number(printer->port()).toStdU16String();
        ASSERT_TRUE(glyphmill::GlyphmillSession::current().link().takeCommandLine(part));
    }

    // A command language other than KDXZ, bound as the start-up would bind it.
    void useLanguage(const std::string &name) {
        glyphmill::GlyphmillSession &session = glyphmill::GlyphmillSession::current();
        session.print.cmdType = name;
        ASSERT_TRUE(session.bindModule(name));
    }

    void addFile(const std::string &name, emulator::ObjectKind kind, const std::string &format = "") {
        ASSERT_TRUE(printer->addObject(emulator::Memory::Flash, {name, kind, format, std::string(64, 'x')}));
    }

    std::string configText() const {
        std::ifstream in(glyphmill::GlyphmillSession::current().configFile);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    RecordingPrompts prompts;
    std::unique_ptr<emulator::Printer> printer;
};

}  // namespace ui_tests
