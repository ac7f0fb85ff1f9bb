/*
 * Turns the window's port-dialog steps and the command line into roster changes, and keeps
 * Beaconry's own local port and command language. addInputs() and changeInputs() prepare what the
 * dialog starts from; confirmAdd() and confirmChange() check the dialog's result through
 * choiceOf() before the roster sees it. Only a change the roster accepts, and only for a local
 * port, replaces the kept port and language.
 */
#include "beaconry/ui/printer_commands.h"

#include "link/port_checks.h"

namespace beaconry {
namespace {

// The instruction type the add dialog starts with until the command line or a confirmed local port
// replaces it.
constexpr int kKdxz = 2;

printer_link::SelectPrinterMode dialogMode(DialogMode mode) {
    switch (mode) {
    case DialogMode::LocalOnly: return printer_link::SelectPrinterMode::LocalOnly;
    case DialogMode::NetworkOnly: return printer_link::SelectPrinterMode::NetworkOnly;
    // AllKinds falls through to the shared return below, as would any value outside the three
    // cases.
    case DialogMode::AllKinds: break;
    }
    return printer_link::SelectPrinterMode::AllKinds;
}

}  // namespace

PrinterCommands::PrinterCommands(Roster &roster) : roster_(roster), ownPort_(DefaultPort()), ownInstructionType_(kKdxz) {}

std::vector<printer_link::MonitorLanguage> PrinterCommands::DialogLanguages() {
    std::vector<printer_link::MonitorLanguage> languages;
    // A name FindLanguage does not know is skipped, so the dialog can show fewer than five
    // buttons.
    for (std::string_view name : {"KDXZ", "KDXE", "KDXT", "KDXA", "KDXC"})
        if (const printer::LanguageProfile *profile = printer::FindLanguage(name))
            languages.push_back({std::string(profile->name), profile->instructionType});
    return languages;
}

platform::Result<RowId> PrinterCommands::addFromCommandLine(std::string_view parameters) {
    platform::Result<PortChoice> choice = ParsePrinterParameters(parameters);
    if (!choice) return platform::Failure{choice.cause()};
    platform::Result<RowId> added = roster_.add(*choice);
    if (!added) return added;
    // The kept port changes only after the roster has accepted the printer.
    ownPort_ = choice->port;
    ownInstructionType_ = choice->language->instructionType;
    // A network printer from the command line leaves Beaconry's own port a local one.
    if (choice->port.PortType == printer_link::kNetworkPrinter) ownPort_.PortType = printer_link::kSerialPort;
    return added;
}

printer_link::SelectPrinterInputs PrinterCommands::addInputs() const {
    return {DialogLanguages(), ownPort_, ownInstructionType_, dialogMode(roster_.addMode())};
}

std::optional<printer_link::SelectPrinterInputs> PrinterCommands::changeInputs(RowId id) const {
    const std::optional<DialogMode> mode = roster_.changeMode(id);
    const std::optional<PortChoice> settings = roster_.settingsOf(id);
    if (!mode || !settings) return std::nullopt;
    return printer_link::SelectPrinterInputs{DialogLanguages(), settings->port, settings->language->instructionType,
                                             dialogMode(*mode)};
}

platform::Result<PortChoice> PrinterCommands::choiceOf(const printer_link::SelectPrinterResult &result) const {
    // The language comes from the dialog's instruction type; a type with no language gives a null
    // pointer and a refusal.
    PortChoice choice{LanguageOfInstructionType(result.instructionType), result.port};
    if (!choice.language) return platform::Failure{"no command language is chosen"};
    if (const std::string problem = printer_link::PortSettingsProblem(choice.port); !problem.empty())
        return platform::Failure{problem};
    return choice;
}

void PrinterCommands::keepIfLocal(const PortChoice &choice) {
    // A network or installed printer leaves the kept port as it is.
    if (RowKindOfPort(choice.port) != RowKind::Local) return;
    ownPort_ = choice.port;
    ownInstructionType_ = choice.language->instructionType;
}

platform::Result<RowId> PrinterCommands::confirmAdd(const printer_link::SelectPrinterResult &result,
                                                    std::optional<RowId> after) {
    platform::Result<PortChoice> choice = choiceOf(result);
    if (!choice) return platform::Failure{choice.cause()};
    platform::Result<RowId> added = roster_.add(*choice, after);
    // A refused add leaves the kept port unchanged.
    if (added) keepIfLocal(*choice);
    return added;
}

platform::Result<RowId> PrinterCommands::confirmChange(RowId id, const printer_link::SelectPrinterResult &result) {
    platform::Result<PortChoice> choice = choiceOf(result);
    if (!choice) return platform::Failure{choice.cause()};
    platform::Result<RowId> changed = roster_.change(id, *choice);
    if (changed) keepIfLocal(*choice);
    return changed;
}

}  // namespace beaconry
