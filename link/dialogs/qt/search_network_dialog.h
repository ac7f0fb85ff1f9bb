// The network search dialog (dialog 352): a progress bar that shows time passing while the
// search runs on a worker thread. It has no buttons and cannot be closed before the search is
// over, so nothing it fills goes away under the worker.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "link/dialogs/link_dialog_context.h"
#include "link/dialogs/qt/link_dialog_host.h"

namespace printer_link {

struct SearchTiming {
    std::chrono::milliseconds tick{300};        // the bar creeps by 1 per tick, up to 90
    std::chrono::milliseconds finishStep{100};  // then runs from 90 to 100 in these steps
};

class SearchNetworkDialog : public QDialog {
    Q_OBJECT
public:
    using Search = decltype(LinkDevices::searchNetwork);

    // search runs on the worker thread with a copy of port once the dialog is shown.
    SearchNetworkDialog(const tagPORTINFO &port, int ipVersion, Search search, LinkDialogHost &host,
                        QWidget *parent = nullptr, SearchTiming timing = {});
    // Waits for the worker when the dialog is destroyed before the search is over.
    ~SearchNetworkDialog() override;

    // What the search found; complete once the dialog has closed.
    NetworkSearchOutcome outcome() const;

    QProgressBar *progress() const { return progress_; }

    // Closing (Esc, the window's close button) is refused until the search is over.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void start();
    void tick();
    void finishStep();

    tagPORTINFO port_;
    int ipVersion_;
    Search search_;
    SearchTiming timing_;
    QLabel *label_;
    QProgressBar *progress_;
    QTimer ticker_, finisher_;
    int counter_ = 0;
    bool closable_ = false;

    // Shared with the worker: it writes addresses_ and status_, then sets finished_ last.
    std::thread worker_;
    SearchStatus status_;
    std::vector<std::string> addresses_;
    std::atomic<bool> finished_{false};
};

// Runs the search dialog modally over parent and returns what it found.
NetworkSearchOutcome RunNetworkSearch(QWidget *parent, const tagPORTINFO &port, int ipVersion,
                                      const SearchNetworkDialog::Search &search, LinkDialogHost &host,
                                      SearchTiming timing = {});

}  // namespace printer_link
