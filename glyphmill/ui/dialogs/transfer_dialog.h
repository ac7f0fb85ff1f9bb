// Dialog 351 and the download step's user interface in the window: the agreement before a
// TrueType download, a progress bar while the transfer runs, and the outcome message.
#pragma once

#include <QDialog>
#include <memory>

#include "printer/download_ui.h"

class QProgressBar;

namespace glyphmill {

// One progress bar and no buttons; the user cannot close it while the transfer runs.
class TransferDialog : public QDialog {
    Q_OBJECT
public:
    explicit TransferDialog(QWidget *parent = nullptr);

    void setPosition(int percent);
    int position() const;
    void finish();  // closes it for good

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QProgressBar *bar_;
    bool finished_ = false;
};

// The transfer runs on the user-interface thread's stack (RunTransfer waits for its worker
// and reports progress between waits), so each position shown also lets the window system
// repaint; input stays queued until the transfer is over.
class TransferProgress : public printer::LinkUi {
public:
    explicit TransferProgress(QWidget *parent);
    ~TransferProgress() override;

    bool confirmDownload() override;
    void showProgress(int percent) override;
    void showMessage(int number, printer::MessageKind kind, const std::string &detail) override;

private:
    void closeDialog();

    QWidget *parent_;
    std::unique_ptr<TransferDialog> dialog_;
};

}  // namespace glyphmill
