// Adding, changing and deleting the user's printers, as the window's commands and the command
// line do it: what the port dialog starts from, and what its confirmed choice does to the
// roster. Beaconry keeps one port description of its own, the local port's: the add dialog
// starts from it, and a confirmed local port becomes it.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "beaconry/core/roster.h"
#include "link/dialogs/select_printer_model.h"
#include "platform/result.h"

namespace beaconry {

class PrinterCommands {
public:
    explicit PrinterCommands(Roster &roster);

    // The command line's printer, added without the dialog. Refused with the reason: a
    // parameter list that names no printer Beaconry can watch.
    platform::Result<RowId> addFromCommandLine(std::string_view parameters);

    // The add dialog: Beaconry's own port and language, every port family, or only the
    // network while a local port is listed.
    printer_link::SelectPrinterInputs addInputs() const;
    // The change dialog of a row: its own settings, local families for a local port, the
    // network alone for a network printer; nothing for installed printers and unknown rows.
    std::optional<printer_link::SelectPrinterInputs> changeInputs(RowId id) const;

    // A confirmed add: after row `after` (appended when none). A confirmed change of row `id`.
    // Refused with the reason: settings that name no port (an empty name, port 0, ...), an
    // installed printer, a change of kind.
    platform::Result<RowId> confirmAdd(const printer_link::SelectPrinterResult &result, std::optional<RowId> after);
    platform::Result<RowId> confirmChange(RowId id, const printer_link::SelectPrinterResult &result);

    std::size_t remove(std::span<const RowId> ids) { return roster_.remove(ids); }

    const printer_link::tagPORTINFO &ownPort() const { return ownPort_; }
    int ownInstructionType() const { return ownInstructionType_; }

    // The languages of the dialog's buttons, in their order: KDXZ, KDXE, KDXT, KDXA, KDXC.
    static std::vector<printer_link::MonitorLanguage> DialogLanguages();

private:
    platform::Result<PortChoice> choiceOf(const printer_link::SelectPrinterResult &result) const;
    void keepIfLocal(const PortChoice &choice);

    Roster &roster_;
    printer_link::tagPORTINFO ownPort_;
    int ownInstructionType_;
};

}  // namespace beaconry
