// What the link settings dialog needs from Glyphmill: the session's language file for its
// texts, Glyphmill's message boxes, and the "Printer" section for a confirmed printer choice.
#pragma once

#include "link/dialogs/qt/link_dialog_host.h"

namespace glyphmill {

class GlyphmillLinkHost : public printer_link::LinkDialogHost {
public:
    void applyTexts(QWidget *dialog, int dialogNumber) override;
    void showMessage(QWidget *parent, int messageNumber) override;
    void showFailure(QWidget *parent, int messageNumber, const QString &cause) override;
    void showText(QWidget *parent, const QString &text) override;
    bool storePrinterChoice(const std::string &language, printer_link::Memory memory) override;
    bool bindModule(const std::string &language) override;
};

}  // namespace glyphmill
