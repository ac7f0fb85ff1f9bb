// The serial port page (dialog 129): port name, speed, data bits, stop bits, parity and flow
// control of the dialog's copy.
#pragma once

#include <QComboBox>
#include <QWidget>

#include "link/dialogs/serial_page_model.h"

namespace printer_link {

class SerialPage : public QWidget {
    Q_OBJECT
public:
    SerialPage(SerialPageModel &model, QWidget *parent = nullptr);

    // Takes the parity and flow-control names the language file put into their lists.
    void adoptListTexts();
    // Shows the model's state.
    void refresh();

    QComboBox *name() const { return name_; }
    QComboBox *speed() const { return speed_; }
    QComboBox *dataBits() const { return dataBits_; }
    QComboBox *stopBits() const { return stopBits_; }
    QComboBox *parity() const { return parity_; }
    QComboBox *flow() const { return flow_; }

private:
    SerialPageModel &model_;
    QComboBox *name_, *speed_, *dataBits_, *stopBits_, *parity_, *flow_;
};

}  // namespace printer_link
