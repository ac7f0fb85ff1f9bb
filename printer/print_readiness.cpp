/*
 * Asks a printer for its state before a test print, then sends the label whatever the answer. The
 * readiness is only reported back to the front end.
 */
#include "printer/print_readiness.h"

#include "link/port_info.h"
#include "link/transactions/transactions.h"
#include "modules/host/language_module.h"
#include "printer/printer_resources.h"
#include "printer/status_decoding.h"

namespace printer {

PrintReadiness AskPrintReadiness(const printer_link::PrinterPort &printer, std::string_view language,
                                 platform::UiLanguage column) {
    // A queue that takes jobs only has no way back from the printer.
    if (printer.port.PortType == printer_link::kSpoolerSendOnly) return {};
    const bool network = printer.port.PortType == printer_link::kNetworkPrinter;
    const std::string_view query = StatusQuery(language, network);
    // This return and each later early return give the default readiness: not known and ready,
    // with no state text.
    if (query.empty()) return {};
    const platform::Result<std::string> reply = printer_link::QueryTransaction(
        printer.port, reinterpret_cast<const uint8_t *>(query.data()), query.size(), printer.replyWait);
    if (!reply || reply->empty()) return {};
    const std::optional<PrinterState> state = DecodeStatus(language, *reply, column);
    if (!state || state->text.empty()) return {};
    // The state text is kept only when the state stops printing; a ready printer's text is
    // dropped.
    return {true, state->noError, state->noError ? std::string() : state->text};
}

TestPrintOutcome SendTestPrint(const printer_link::PrinterPort &printer, const kdx::LanguageModule *module,
                               const FileRecord &record, printer_link::Memory memory, const std::u16string &testText,
                               platform::UiLanguage column) {
    TestPrintOutcome outcome;
    // Without a module the readiness keeps its defaults and PrintTestFile fails for the missing
    // module. The label goes even when the state is not ready.
    if (module) outcome.readiness = AskPrintReadiness(printer, module->name(), column);
    outcome.sent = PrintTestFile(printer, module, record, memory, testText);
    return outcome;
}

}  // namespace printer
