// Whether a printer can print now, as far as its status reply tells: a test label sent to a
// printer with its head open or out of paper waits unseen until that is put right.
#pragma once

#include <string>
#include <string_view>

#include "kdx/module_abi.h"
#include "link/memory.h"
#include "link/printer_port.h"
#include "platform/result.h"
#include "platform/ui_language.h"

namespace kdx {
class LanguageModule;
}

namespace printer {

struct PrintReadiness {
    bool known = false;  // the printer answered its language's status query with a state
    bool ready = true;   // the state stops nothing (also when it is not known)
    std::string state;   // the state's text in the asked column; empty when not known
};

// Asks the printer its state with the language's status query (the network form for a network
// printer). A printer that does not answer, or answers what the language does not decode, is
// not known, and counts as ready: the status query is an extra, never a reason not to print.
PrintReadiness AskPrintReadiness(const printer_link::PrinterPort &printer, std::string_view language,
                                 platform::UiLanguage column);

// A test print as every front end sends it: the printer's state asked first, then the label
// (PrintTestFile). A front end says "sent" only when the label went and the state was ready.
struct TestPrintOutcome {
    platform::Outcome sent;
    PrintReadiness readiness;  // the state before the label went
};
TestPrintOutcome SendTestPrint(const printer_link::PrinterPort &printer, const kdx::LanguageModule *module,
                               const FileRecord &record, printer_link::Memory memory, const std::u16string &testText,
                               platform::UiLanguage column);

}  // namespace printer
