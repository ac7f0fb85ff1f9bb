/*
 * Runs a network search on a worker thread behind a modal progress dialog. Showing the dialog
 * starts the worker; one timer creeps the bar up to 90 while it runs, then a second timer steps it
 * to 100 and accepts. The worker writes its addresses and status before setting finished_, which
 * the GUI thread reads with acquire before touching them. Until then reject() refuses to close.
 */
#include "link/dialogs/qt/search_network_dialog.h"

#include <QVBoxLayout>
#include <algorithm>

#include "link/dialogs/link_dialog_numbers.h"
#include "qtcommon/numbered.h"

namespace printer_link {

namespace numbers = dialog_numbers::search_dialog;

SearchNetworkDialog::SearchNetworkDialog(const tagPORTINFO &port, int ipVersion, Search search, LinkDialogHost &host,
                                         QWidget *parent, SearchTiming timing)
    : QDialog(parent), port_(port), ipVersion_(ipVersion), search_(std::move(search)), timing_(timing) {
    qtcommon::NumberedDialog(this, numbers::kDialog);
    setModal(true);
    setWindowTitle(QStringLiteral("Search Network Printers"));
    auto *layout = new QVBoxLayout(this);
    label_ = qtcommon::Numbered(new QLabel(QStringLiteral("Searching for network printers, please wait..."), this), numbers::kLabel);
    progress_ = qtcommon::Numbered(new QProgressBar(this), numbers::kProgress);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    layout->addWidget(label_);
    layout->addWidget(progress_);
    host.applyTexts(this, numbers::kDialog);

    ticker_.setInterval(timing_.tick);
    finisher_.setInterval(timing_.finishStep);
    connect(&ticker_, &QTimer::timeout, this, &SearchNetworkDialog::tick);
    connect(&finisher_, &QTimer::timeout, this, &SearchNetworkDialog::finishStep);
}

SearchNetworkDialog::~SearchNetworkDialog() {
    // Joining here keeps the worker from writing into members after they are destroyed.
    if (worker_.joinable()) worker_.join();
}

void SearchNetworkDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Starts only on the first show: a running or finished worker is not started again.
    if (!worker_.joinable() && !finished_.load()) start();
}

void SearchNetworkDialog::start() {
    status_.NetFound = 0;
    status_.Done = 0;
    counter_ = 0;
    progress_->setValue(0);
    // The worker sees only copies and its own results, never a widget.
    worker_ = std::thread([this, search = search_, port = port_, ipVersion = ipVersion_] {
        std::vector<std::string> found;
        // A search that throws counts as finding nothing.
        try {
            if (search) found = search(port, ipVersion, status_);
        } catch (...) {
            found.clear();
            status_.NetFound = 0;
        }
        addresses_ = std::move(found);
        status_.Done = 1;
        // Stored last, with release, so a reader that sees true also sees addresses_ and status_.
        finished_.store(true, std::memory_order_release);
    });
    ticker_.start();
}

void SearchNetworkDialog::tick() {
    // With the default 300 ms tick the bar reaches its cap of 90 after 90 ticks, 27 seconds, and
    // waits there for the worker.
    counter_ = std::min(counter_ + 1, 90);
    progress_->setValue(counter_);
    if (!finished_.load(std::memory_order_acquire)) return;
    ticker_.stop();
    // Setting finished_ is the worker's last step, so this join waits only for the thread to exit.
    worker_.join();
    counter_ = 90;
    progress_->setValue(counter_);
    finisher_.start();
}

void SearchNetworkDialog::finishStep() {
    // From 90 the bar takes ten steps to 100 and an eleventh timeout accepts, 1.1 s at the default
    // 100 ms.
    if (counter_ < 100) {
        progress_->setValue(++counter_);
        return;
    }
    finisher_.stop();
    closable_ = true;
    accept();
}

void SearchNetworkDialog::reject() {
    if (closable_) QDialog::reject();
}

NetworkSearchOutcome SearchNetworkDialog::outcome() const {
    if (!finished_.load(std::memory_order_acquire)) return {};
    return {status_.NetFound.load() != 0, addresses_};
}

NetworkSearchOutcome RunNetworkSearch(QWidget *parent, const tagPORTINFO &port, int ipVersion,
                                      const SearchNetworkDialog::Search &search, LinkDialogHost &host,
                                      SearchTiming timing) {
    SearchNetworkDialog dialog(port, ipVersion, search, host, parent, timing);
    // exec shows the dialog, which starts the search, and returns only after finishStep accepts.
    dialog.exec();
    return dialog.outcome();
}

}  // namespace printer_link
