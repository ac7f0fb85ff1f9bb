// The USB page (dialog 344): the attached printer-class devices, or else the devices of the
// maker's USB interface. It takes no texts from the language file.
#pragma once

#include <QComboBox>
#include <QWidget>

#include "link/dialogs/usb_page_model.h"

namespace printer_link {

class UsbPage : public QWidget {
    Q_OBJECT
public:
    UsbPage(UsbPageModel &model, QWidget *parent = nullptr);

    void refresh();
    QComboBox *devices() const { return devices_; }

private:
    UsbPageModel &model_;
    QComboBox *devices_;
};

}  // namespace printer_link
