/*
 * Builds and runs Beaconry's main window: the printer list over a skin picture, the tray icon and
 * its menu, the list's context menu and the menu bar, all sharing one set of QAction objects that
 * are tagged with command numbers and found again through action(). The constructor builds actions
 * first, then menus, list and tray, then applies the language texts, adds any command-line printer
 * and starts polling. Each list command first pulls pending roster events into the model, so it
 * judges the rows on screen, then pulls again so the result shows at once. localise() reapplies
 * every text whenever the language changes.
 */
#include "beaconry/ui/monitor_window.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <cstdio>

#include "beaconry/core/interface_language.h"
#include "beaconry/ui/about_dialog.h"
#include "beaconry/ui/command_numbers.h"
#include "beaconry/ui/language_sections.h"
#include "beaconry/ui/row_icons.h"
#include "beaconry/ui/window_rules.h"
#include "beaconry/ui/window_texts.h"
#include "link/dialogs/qt/select_printer_dialog.h"
#include "qtcommon/message_box.h"
#include "qtcommon/numbered.h"
#include "qtcommon/qt_text.h"
#include "qtcommon/qt_translations.h"

namespace beaconry {
namespace {

// The area under the menu bar: the skin picture stretched over all of it (nothing when the
// picture is missing), the list below a strip that shows the picture.
class SkinnedArea : public QWidget {
public:
    // A picture that fails to load leaves skin_ null, and paintEvent then draws nothing.
    SkinnedArea(const std::filesystem::path &picture, QWidget *parent) : QWidget(parent) {
        skin_.load(qtcommon::QtName(picture.string()));
    }

protected:
    // Scales the picture to the whole widget; smooth transformation keeps a stretched picture from
    // looking blocky.
    void paintEvent(QPaintEvent *) override {
        if (skin_.isNull()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), skin_);
    }

private:
    QPixmap skin_;
};

// Pairs a command number with the resource text its action starts with and returns to in
// applyBuiltInTexts().
struct BuiltInText {
    int command;
    const char *text;
};

// The texts of the window's resources, which stay where a language file says nothing.
constexpr BuiltInText kBuiltInTexts[] = {
    {numbers::kShowWindow, "显示主窗口(&D)"},      {numbers::kAddPrinter, "添加打印机(&A)"},
    {numbers::kStartMonitoring, "开始监控打印机(&S)"}, {numbers::kStopMonitoring, "停止监控打印机(&P)"},
    {numbers::kEnglish, "&English"},                {numbers::kSimplifiedChinese, "简体中文(&S)"},
    {numbers::kTraditionalChinese, "繁体中文(T)"},   {numbers::kExit, "退出(&E)"},
    {numbers::kAddPort, "添加新端口(&A)"},          {numbers::kChangePort, "更改端口设置(&M)"},
    {numbers::kDeletePort, "删除端口(&D)"},         {numbers::kHelpContents, "帮助主题(&H)"},
    {numbers::kAbout, "关于 Beaconry(&A)..."},
};
constexpr char kLanguageMenuText[] = "语言(&L)";
constexpr char kMonitorMenuText[] = "监控(&M)";
constexpr char kHelpMenuText[] = "帮助(&H)";

// The default help opener: it turns the path into a file URL and reports whether the desktop
// accepted it.
bool openInBrowser(const std::filesystem::path &page) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(qtcommon::QtName(page.string())));
}

}  // namespace

// language_ is read from setup_.configFolder and not from setup, which is moved-from by then; this
// works because setup_ is declared before language_. host_ gets a getter that reads language_ at
// each call, so later language changes reach it.
MonitorWindow::MonitorWindow(Monitor &monitor, WindowSetup setup, QWidget *parent)
    : QMainWindow(parent),
      monitor_(monitor),
      setup_(std::move(setup)),
      language_(StartLanguage(setup_.configFolder, setup_.systemLanguageId)),
      commands_(monitor.roster()),
      host_(setup_.programFolder, [this] { return language_; }),
      openHelp_(openInBrowser) {
    // Tags the window itself with its command number, as the controls are tagged, so language
    // sections can find it.
    qtcommon::NumberedDialog(this, numbers::kMainWindow);
    // The real port dialog by default; setPrinterDialog() replaces it in tests.
    printerDialog_ = [this](QWidget *parent, const printer_link::SelectPrinterInputs &inputs) {
        return printer_link::RunSelectPrinterDialog(parent, inputs, host_);
    };
    icon_ = QIcon(qtcommon::QtName((setup_.programFolder / "skin" / "beaconry_icon.png").string()));
    // Without the skin's icon file, a row icon stands in, so the window and tray never have an
    // empty icon.
    if (icon_.isNull()) icon_ = RowIcon(2);
    setWindowIcon(icon_);

    // Actions must exist before the menus, which fetch them through action(); the menus must exist
    // before localise() sets their titles.
    buildActions();
    buildMenus();
    buildList();
    buildTray();
    updateMonitoringMenu();

    monitor_.roster().setLanguage(language_);
    qtcommon::UseQtTranslations(language_);
    localise();

    // A refused command-line printer does not stop start-up; its reason is kept for
    // commandLineProblem().
    if (!setup_.commandLinePrinter.empty()) {
        platform::Result<RowId> added = commands_.addFromCommandLine(setup_.commandLinePrinter);
        if (!added) commandLineProblem_ = added.cause();
    }
    // The model attaches before polling starts, and the pull after start() brings in whatever
    // start() has already posted.
    model_.attach(monitor_.roster());
    monitor_.start();
    model_.takeEventsNow();
}

// Undoes the attach from the constructor, so the roster no longer reaches the model while the
// window is torn down.
MonitorWindow::~MonitorWindow() { model_.detach(); }

// The action is a child of the window and carries its command number; that is how action() finds
// it later, so the return value may be ignored.
QAction *MonitorWindow::makeAction(int command, const char *text) {
    auto *action = qtcommon::Numbered(new QAction(QString::fromUtf8(text), this), command);
    return action;
}

QAction *MonitorWindow::action(int command) const { return CommandAction(this, command); }

void MonitorWindow::buildActions() {
    for (const BuiltInText &entry : kBuiltInTexts) makeAction(entry.command, entry.text);
    connect(action(numbers::kShowWindow), &QAction::triggered, this, &MonitorWindow::showWindow);
    connect(action(numbers::kAddPrinter), &QAction::triggered, this, &MonitorWindow::addPrinter);
    // Adding from the list menu runs the same add as the tray's Add Printer.
    connect(action(numbers::kAddPort), &QAction::triggered, this, &MonitorWindow::addPrinter);
    connect(action(numbers::kChangePort), &QAction::triggered, this, &MonitorWindow::changePort);
    connect(action(numbers::kDeletePort), &QAction::triggered, this, &MonitorWindow::deletePorts);
    connect(action(numbers::kStartMonitoring), &QAction::triggered, this, [this] { setPaused(false); });
    connect(action(numbers::kStopMonitoring), &QAction::triggered, this, [this] { setPaused(true); });
    connect(action(numbers::kExit), &QAction::triggered, this, &MonitorWindow::exitProgram);
    connect(action(numbers::kAbout), &QAction::triggered, this, &MonitorWindow::showAbout);
    QAction *help = action(numbers::kHelpContents);
    help->setShortcut(QKeySequence::HelpContents);
    connect(help, &QAction::triggered, this, &MonitorWindow::showHelp);

    // A QActionGroup is exclusive by default, so checking one language unchecks the others.
    languages_ = new QActionGroup(this);
    for (platform::UiLanguage language : platform::kUiLanguages) {
        QAction *entry = action(LanguageCommand(language));
        entry->setCheckable(true);
        languages_->addAction(entry);
        // Each entry captures its own language value, so the handler needs no lookup.
        connect(entry, &QAction::triggered, this, [this, language] { setLanguage(language); });
    }
}

void MonitorWindow::buildMenus() {
    languageMenu_ = new QMenu(QString::fromUtf8(kLanguageMenuText), this);
    for (int command : {numbers::kEnglish, numbers::kSimplifiedChinese, numbers::kTraditionalChinese})
        languageMenu_->addAction(action(command));

    // The notification-area menu; the language submenu at position 7.
    trayMenu_ = new QMenu(this);
    trayMenu_->addAction(action(numbers::kShowWindow));
    trayMenu_->addSeparator();
    trayMenu_->addAction(action(numbers::kAddPrinter));
    trayMenu_->addSeparator();
    trayMenu_->addAction(action(numbers::kStartMonitoring));
    trayMenu_->addAction(action(numbers::kStopMonitoring));
    trayMenu_->addSeparator();
    trayMenu_->addMenu(languageMenu_);
    trayMenu_->addSeparator();
    trayMenu_->addAction(action(numbers::kExit));

    listMenu_ = new QMenu(this);
    for (int command : {numbers::kAddPort, numbers::kChangePort, numbers::kDeletePort}) listMenu_->addAction(action(command));
    // Enabling is refreshed right before the menu opens, as well as on each selection change.
    connect(listMenu_, &QMenu::aboutToShow, this, &MonitorWindow::updateListMenu);

    // The window's own menus carry the same commands (but showing the window).
    monitorMenu_ = qtcommon::Numbered(menuBar()->addMenu(QString::fromUtf8(kMonitorMenuText)), numbers::kMonitorMenu);
    monitorMenu_->addAction(action(numbers::kAddPrinter));
    monitorMenu_->addSeparator();
    monitorMenu_->addAction(action(numbers::kStartMonitoring));
    monitorMenu_->addAction(action(numbers::kStopMonitoring));
    monitorMenu_->addSeparator();
    monitorMenu_->addMenu(languageMenu_);
    monitorMenu_->addSeparator();
    monitorMenu_->addAction(action(numbers::kExit));
    helpMenu_ = qtcommon::Numbered(menuBar()->addMenu(QString::fromUtf8(kHelpMenuText)), numbers::kHelpMenu);
    helpMenu_->addAction(action(numbers::kHelpContents));
    helpMenu_->addSeparator();
    helpMenu_->addAction(action(numbers::kAbout));
}

void MonitorWindow::buildList() {
    auto *area = new SkinnedArea(setup_.programFolder / "skin" / "beaconry.png", this);
    setCentralWidget(area);
    auto *layout = new QVBoxLayout(area);
    // The strip above the list shows the picture: 28 dialog units of the window's font.
    layout->setContentsMargins(0, fontMetrics().height() * 28 / 8, 0, 0);
    list_ = qtcommon::Numbered(new QTableView(area), numbers::kPrinterList);
    layout->addWidget(list_);
    list_->setModel(&model_);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setShowGrid(true);
    list_->setWordWrap(false);
    list_->setIconSize(QSize(10, 15));
    list_->verticalHeader()->hide();
    // Rows of one height let the view lay out thousands of rows without measuring them.
    list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    list_->horizontalHeader()->setSectionsMovable(true);
    list_->horizontalHeader()->setHighlightSections(false);
    list_->horizontalHeader()->setStretchLastSection(true);
    // Only the first two columns get fixed widths; the last column stretches to fill the rest.
    list_->setColumnWidth(RosterTableModel::PrinterColumn, 220);
    list_->setColumnWidth(RosterTableModel::StateColumn, 425);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // Pending events are pulled first, so the menu's enabling is judged on current rows.
        model_.takeEventsNow();
        listMenu_->exec(list_->viewport()->mapToGlobal(at));
    });
    // A double-click changes only the topmost selected row, as the Change command does.
    connect(list_, &QAbstractItemView::doubleClicked, this, [this] { changePort(); });
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &MonitorWindow::updateListMenu);
    updateListMenu();
    resize(680, 360);
}

void MonitorWindow::buildTray() {
    tray_ = new QSystemTrayIcon(icon_, this);
    tray_->setToolTip(QStringLiteral("Beaconry"));
    tray_->setContextMenu(trayMenu_);
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) showWindow();
    });
    // Without a tray the icon stays hidden; trayInUse() shows it once a tray appears.
    if (QSystemTrayIcon::isSystemTrayAvailable()) tray_->show();
}

// Not pure despite being const: it may show the icon as a side effect.
bool MonitorWindow::trayInUse() const {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
    // A notification area that came after the window takes the icon now.
    if (!tray_->isVisible()) tray_->show();
    return tray_->isVisible();
}

// Resets every text to the resource texts, including the two column headers, so the language file
// only has to override.
void MonitorWindow::applyBuiltInTexts() {
    setWindowTitle(QStringLiteral("Beaconry"));
    for (const BuiltInText &entry : kBuiltInTexts) action(entry.command)->setText(QString::fromUtf8(entry.text));
    languageMenu_->setTitle(QString::fromUtf8(kLanguageMenuText));
    monitorMenu_->setTitle(QString::fromUtf8(kMonitorMenuText));
    helpMenu_->setTitle(QString::fromUtf8(kHelpMenuText));
    model_.setHeaderData(RosterTableModel::PrinterColumn, Qt::Horizontal, QStringLiteral("打印机"));
    model_.setHeaderData(RosterTableModel::StateColumn, Qt::Horizontal, QStringLiteral("状态"));
}

void MonitorWindow::localise() {
    // A language without a file or a section shows the built-in texts, not the last language's.
    applyBuiltInTexts();
    const std::filesystem::path file = LanguageFile(setup_.programFolder, language_);
    // MainDlg applies to the window and its controls; MenuList and MenuTask go to the two popup
    // menus by command number. The menu bar holds the same actions as the tray menu, so MenuTask
    // texts show there too.
    ApplyWindowSection(file, "MainDlg", this);
    ApplyWindowSection(file, "MenuList", nullptr, listMenu_);
    ApplyWindowSection(file, "MenuTask", nullptr, trayMenu_);
    // Checking the current language unchecks the previous one through the exclusive group.
    action(LanguageCommand(language_))->setChecked(true);
}

void MonitorWindow::setLanguage(platform::UiLanguage language) {
    // A failed store is only logged: the language still changes for this session but will not
    // carry over to the next start.
    if (!StoreLanguage(setup_.configFolder, language))
        std::fprintf(stderr, "beaconry: the language cannot be stored in %s\n", (setup_.configFolder / "Config.ini").c_str());
    // language_ is set before the translations, the roster and localise() run, since each of them
    // reads it.
    language_ = language;
    qtcommon::UseQtTranslations(language_);
    monitor_.roster().setLanguage(language_);
    localise();
}

void MonitorWindow::setPaused(bool paused) {
    // The menu is refreshed after every call, whether or not the monitor's pause state actually
    // changed.
    if (paused) monitor_.pause();
    else monitor_.resume();
    updateMonitoringMenu();
}

// MonitoringMenuFor decides from the paused flag, so Start and Stop follow the monitor even if it
// was paused elsewhere.
void MonitorWindow::updateMonitoringMenu() {
    const MonitoringMenuState state = MonitoringMenuFor(monitor_.paused());
    action(numbers::kStartMonitoring)->setEnabled(state.start);
    action(numbers::kStopMonitoring)->setEnabled(state.stop);
}

std::vector<RowId> MonitorWindow::selectedIds() const {
    std::vector<int> rows;
    // selectedRows() lists rows in the order they were selected; sorting gives top-to-bottom
    // order, so front() is the topmost row.
    for (const QModelIndex &index : list_->selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    std::vector<RowId> ids;
    // Rows become ids, which keep naming the same printers if later events shift the rows.
    for (int row : rows) ids.push_back(model_.rowAt(row).id);
    return ids;
}

void MonitorWindow::updateListMenu() {
    std::vector<RowKind> kinds;
    // ListMenuFor decides Add, Change and Delete from the kinds of all selected rows; an empty
    // selection is passed as an empty list.
    for (const QModelIndex &index : list_->selectionModel()->selectedRows()) kinds.push_back(model_.rowAt(index.row()).kind);
    const ListMenuState state = ListMenuFor(kinds);
    action(numbers::kAddPort)->setEnabled(state.add);
    action(numbers::kChangePort)->setEnabled(state.change);
    action(numbers::kDeletePort)->setEnabled(state.remove);
}

std::optional<RowId> MonitorWindow::focusedSelectedRow() const {
    const QModelIndex current = list_->currentIndex();
    // The current row counts only while it is also selected; otherwise the new printer is appended
    // rather than placed after it.
    if (!current.isValid() || !list_->selectionModel()->isRowSelected(current.row(), {})) return std::nullopt;
    return model_.rowAt(current.row()).id;
}

void MonitorWindow::showFailure(const std::string &cause) {
    qtcommon::ShowMessageBox(this, QStringLiteral("Beaconry"), qtcommon::QtText(cause), qtcommon::MessageIcon::Warning);
}

void MonitorWindow::addPrinter() {
    model_.takeEventsNow();
    // The position is taken before the dialog, which is modal and may run while the selection is
    // still visible.
    const std::optional<RowId> after = focusedSelectedRow();
    const printer_link::SelectPrinterResult result = printerDialog_(this, commands_.addInputs());
    if (!result.accepted) return;
    // The old selection and current row are cleared before the roster changes, so no earlier row
    // stays highlighted beside the new one.
    list_->clearSelection();
    list_->setCurrentIndex({});
    platform::Result<RowId> added = commands_.confirmAdd(result, after);
    // A refusal is shown to the user; the dialog is not reopened.
    if (!added) showFailure(added.cause());
    model_.takeEventsNow();
}

void MonitorWindow::changePort() {
    model_.takeEventsNow();
    const std::vector<RowId> selected = selectedIds();
    if (selected.empty()) return;
    // With several rows selected, only the topmost is changed.
    const RowId id = selected.front();
    const std::optional<printer_link::SelectPrinterInputs> inputs = commands_.changeInputs(id);
    if (!inputs) return;  // an installed printer, or a row that went meanwhile
    const printer_link::SelectPrinterResult result = printerDialog_(this, *inputs);
    if (!result.accepted) return;
    platform::Result<RowId> changed = commands_.confirmChange(id, result);
    if (!changed) showFailure(changed.cause());
    model_.takeEventsNow();
}

void MonitorWindow::deletePorts() {
    model_.takeEventsNow();
    const std::vector<RowId> selected = selectedIds();
    // Every selected row is passed to remove(); an empty selection passes an empty span.
    commands_.remove(selected);
    model_.takeEventsNow();
}

void MonitorWindow::showWindow() {
    show();
    // Drops only the minimised flag and keeps the rest; a window that was maximised before
    // minimising comes back maximised and active.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
}

void MonitorWindow::showHelp() {
    const std::filesystem::path page = HelpPage(setup_.programFolder, language_);
    std::error_code error;
    // The error_code form never throws; a missing page and a failed open are logged with different
    // messages.
    if (!std::filesystem::is_regular_file(page, error)) {
        std::fprintf(stderr, "beaconry: the user guide %s is missing\n", page.c_str());
        return;
    }
    if (!openHelp_(page)) std::fprintf(stderr, "beaconry: no program opens %s\n", page.c_str());
}

void MonitorWindow::showAbout() {
    // Modal; the dialog reads its own section from the current language's file.
    AboutDialog about(LanguageFile(setup_.programFolder, language_), icon_, this);
    about.exec();
}

void MonitorWindow::exitProgram() {
    // Set first, so the close that follows the exit signal does not call exitProgram() a second
    // time.
    exiting_ = true;
    // The tray icon is hidden first, so it does not linger after the window is gone.
    tray_->hide();
    hide();
    emit exitRequested();
}

void MonitorWindow::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    // Minimised, the window lives on in the notification area; without one it stays where
    // the desktop keeps minimised windows.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized) && trayInUse())
        QTimer::singleShot(0, this, [this] {
            if (windowState() & Qt::WindowMinimized) hide();
        });
}

void MonitorWindow::closeEvent(QCloseEvent *event) {
    // Close is always accepted; unless the program is already exiting, closing ends it.
    event->accept();
    if (!exiting_) exitProgram();
}

void MonitorWindow::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        // close() goes through closeEvent(), so Escape ends the program too.
        close();
        return;
    }
    // Enter never closes the window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

}  // namespace beaconry
