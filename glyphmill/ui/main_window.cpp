/*
 * Builds and runs the program's main window: a menu bar from the MainMenus table, a tool bar, and
 * a splitter holding a grey cover with the link guide beside the printer's resource list. Every
 * menu item and tool button is a numbered action whose trigger goes to runCommand. runCommand
 * refreshes the enabling from CommandEnabled, refuses a disabled command, and dispatches the rest.
 * Until the link is set up from the menu, the window is reduced: only menus marked for it stay,
 * the tool bar is hidden and the guide shows; restoreMenus brings the rest back.
 */
#include "glyphmill/ui/main_window.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "glyphmill/session/glyphmill_session.h"
#include "glyphmill/dialogs/window/main_window_rules.h"
#include "glyphmill/settings/text_catalogue.h"
#include "qtcommon/numbered.h"
#include "glyphmill/ui/menu_bar_texts.h"
#include "qtcommon/cursors.h"
#include "qtcommon/qt_text.h"
#include "qtcommon/qt_translations.h"
#include "glyphmill/ui/resource_list_view.h"
#include "glyphmill/ui/user_prompts.h"
#include "glyphmill/ui/widget_texts.h"
#include "glyphmill/ui/window_commands.h"
#include "link/link_settings.h"
#include "printer/print_readiness.h"
#include "printer/printer_resources.h"

namespace glyphmill {
namespace {

// Visits depth first, each action and then the actions of its submenu, so nested menus are reached
// too.
void forEachAction(const QList<QAction *> &actions, const std::function<void(QAction *)> &visit) {
    for (QAction *action : actions) {
        visit(action);
        if (action->menu()) forEachAction(action->menu()->actions(), visit);
    }
}

}  // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Glyphmill"));
    resize(620, 470);
    // Centred on the primary screen's free area, when Qt reports a primary screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Menus, tool bar and client area all exist before the texts are applied and the window is
    // reduced, since reduceMenus shows the guide built in the client area.
    buildMenus();
    buildToolBar();
    statusBar()->setSizeGripEnabled(true);
    buildClientArea();

    // The texts get the same action factory, so any action they make is numbered and routed to
    // runCommand too.
    MenuBarTexts texts(*menuBar(), [this](int command, const QString &text) { return makeAction(command, text); });
    if (!ApplyMenuTexts(GlyphmillSession::current().languageFile, texts)) ShowMessage(this, messages::kMenuTextsFailed);
    // When started with parameters, the link counts as set up and the full window shows; otherwise
    // the window starts reduced.
    if (GlyphmillSession::current().link().startedWithParameters()) linkGuide_->hide();
    else reduceMenus();
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // F1 goes through runCommand like a menu item, so the help command's enabling applies to it.
    connect(help, &QShortcut::activated, this, [this] { runCommand(kCommandHelp); });
    updateCommandStates();
}

QAction *MainWindow::makeAction(int command, const QString &text) {
    auto *action = new QAction(text, this);
    // The number is what action() and updateCommandStates look the action up by.
    qtcommon::Numbered(action, command);
    connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
    return action;
}

void MainWindow::buildMenus() {
    for (const MenuDefinition &definition : MainMenus()) {
        QMenu *menu = menuBar()->addMenu(qtcommon::QtText(std::u16string(definition.label)));
        for (const MenuEntry &entry : definition.entries) {
            // A command of 0 in the table marks a separator.
            if (entry.command == 0) menu->addSeparator();
            else menu->addAction(makeAction(entry.command, qtcommon::QtText(std::u16string(entry.label))));
        }
    }
    // States are refreshed when the pointer moves over the menu bar, so a menu opens with current
    // enabling.
    connect(menuBar(), &QMenuBar::hovered, this, [this] { updateCommandStates(); });
}

QMenu *MainWindow::createPopupMenu() {
    // Qt's menu of bars would offer to show the tool bar of the reduced window; the bars are
    // the program's to show.
    return nullptr;
}

void MainWindow::buildToolBar() {
    toolBar_ = addToolBar(QStringLiteral("Glyphmill"));
    toolBar_->setObjectName(QStringLiteral("tasks"));
    // Hidden so the tool bar's own toggle cannot show up in any menu.
    toolBar_->toggleViewAction()->setVisible(false);
    toolBar_->setIconSize(QSize(24, 24));
    struct Button {
        int command;
        QStyle::StandardPixmap icon;
    };
    // Entries with command 0 become separators. The actions start without text, which
    // applyToolTips supplies.
    const Button buttons[] = {{kButtonLinkSettings, QStyle::SP_DriveNetIcon},
                              {0, {}},
                              {kButtonBitmapFont, QStyle::SP_FileDialogNewFolder},
                              {0, {}},
                              {kButtonShowResources, QStyle::SP_BrowserReload},
                              {kButtonFormat, QStyle::SP_DialogResetButton}};
    for (const Button &button : buttons) {
        if (button.command == 0) {
            toolBar_->addSeparator();
            continue;
        }
        QAction *action = makeAction(button.command, QString());
        action->setIcon(style()->standardIcon(button.icon));
        toolBar_->addAction(action);
    }
    applyToolTips();
}

void MainWindow::applyToolTips() {
    for (QAction *action : toolBar_->actions()) {
        if (action->isSeparator()) continue;
        // One text, looked up by the button's number and the session's language, serves as text,
        // tooltip and status tip. changeLanguage calls this again.
        const QString tip = qtcommon::QtText(ToolTipText(qtcommon::ControlNumber(action), GlyphmillSession::current().language));
        action->setText(tip);
        action->setToolTip(tip);
        action->setStatusTip(tip);
    }
}

void MainWindow::buildClientArea() {
    splitter_ = new QSplitter(Qt::Horizontal, this);
    cover_ = new QWidget(splitter_);
    cover_->setProperty(qtcommon::kDialogNumberProperty, texts::main_view::kDialog);
    cover_->setAutoFillBackground(true);
    QPalette grey = cover_->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    grey.setColor(QPalette::WindowText, Qt::white);
    cover_->setPalette(grey);
    // A first start explains itself: the reduced window says how to set up the printer link.
    linkGuide_ = qtcommon::Numbered(new QLabel(cover_), texts::main_view::kLinkGuide);
    linkGuide_->setWordWrap(true);
    linkGuide_->setAlignment(Qt::AlignCenter);
    linkGuide_->setMargin(24);
    auto *coverLayout = new QVBoxLayout(cover_);
    coverLayout->addWidget(linkGuide_);
    ApplyWidgetTexts(cover_, texts::main_view::kDialog);
    resources_ = new ResourceListView(splitter_);
    splitter_->addWidget(cover_);
    splitter_->addWidget(resources_);
    splitter_->setChildrenCollapsible(true);
    splitter_->setHandleWidth(0);
    splitter_->handle(1)->setEnabled(false);  // the bar does not move
    // The cover takes the whole width and the list none. coverShown reads the first size, and
    // showResources swaps the two.
    splitter_->setSizes({width(), 0});
    setCentralWidget(splitter_);
    // A failure to apply the list's texts is reported, and the window carries on.
    if (!resources_->applyTexts()) ShowMessage(this, messages::kMissingTexts);
    connect(resources_, &ResourceListView::commandRequested, this, &MainWindow::runCommand);
    // Opening the list's context menu refreshes the enabling first, as the selection count feeds
    // CommandEnabled.
    connect(resources_->list(), &QWidget::customContextMenuRequested, this, [this] { updateCommandStates(); });
}

bool MainWindow::isReduced() const { return reduced_; }

// The cover counts as shown while the splitter gives its first pane any width. value(0) yields 0
// if there are no sizes.
bool MainWindow::coverShown() const { return splitter_->sizes().value(0) > 0; }

QAction *MainWindow::action(int command) const {
    QAction *found = nullptr;
    forEachAction(menuBar()->actions(), [&](QAction *action) {
        if (!found && qtcommon::ControlNumber(action) == command) found = action;
    });
    // Menus are searched first and their first match is kept. The tool bar is searched only when
    // no menu item has the number.
    if (!found)
        for (QAction *action : toolBar_->actions())
            if (qtcommon::ControlNumber(action) == command) found = action;
    return found;
}

void MainWindow::updateCommandStates() {
    // Enabling depends on the printer language, how many resources are selected, and whether the
    // window is reduced.
    const CommandState state{GlyphmillSession::current().print.cmdType, resources_->model().selectedCount(),
                             isReduced()};
    auto update = [&state](QAction *action) {
        // Actions with no number (0) are left as they are.
        if (const int command = qtcommon::ControlNumber(action)) action->setEnabled(CommandEnabled(command, state));
    };
    forEachAction(menuBar()->actions(), update);
    for (QAction *action : toolBar_->actions()) update(action);
}

void MainWindow::reduceMenus() {
    // The menu bar is still as MainMenus() builds it: its items stand in the table's order.
    const QList<QAction *> items = menuBar()->actions();
    const std::vector<MenuDefinition> &menus = MainMenus();
    // Stops at whichever runs out first, menu items or table entries.
    for (qsizetype position = 0; position < items.size() && std::size_t(position) < menus.size(); ++position) {
        if (menus[std::size_t(position)].inReducedWindow) continue;
        QMenu *menu = items[position]->menu();
        menuBar()->removeAction(items[position]);
        // The bar item is removed at once; its menu is deleted once control returns to the event
        // loop.
        if (menu) menu->deleteLater();
    }
    reduced_ = true;
    toolBar_->hide();
    linkGuide_->show();
}

void MainWindow::restoreMenus() {
    // Only a reduced window is rebuilt, so a second call does nothing.
    if (!reduced_) return;
    reduced_ = false;
    MenuBarTexts texts(*menuBar(), [this](int command, const QString &text) { return makeAction(command, text); });
    RebuildMenus(GlyphmillSession::current().languageFile, texts);
    toolBar_->show();
    linkGuide_->hide();
    // The restored items get their enabling refreshed for the full window.
    updateCommandStates();
}

void MainWindow::runCommand(int command) {
    // States are refreshed first, so a command from a menu, F1 or the resource list is checked
    // against current conditions.
    updateCommandStates();
    // A command that has no action at all is not checked, and runs.
    if (QAction *source = action(command); source && !source->isEnabled()) return;
    // The count of streams sent before the command tells afterwards whether the command sent
    // anything to the printer.
    const uint64_t streamsBefore = GlyphmillSession::current().linkStatus().StreamsSent;
    switch (command) {
        case kCommandLinkSettings: linkSettings(true); break;
        case kButtonLinkSettings: linkSettings(false); break;
        case kCommandBitmapFont:
        case kButtonBitmapFont: RunBitmapFontGeneration(this); break;
        case kCommandFontDownload: RunFontDownload(this); break;
        case kCommandDataFileDownload: RunDataFileDownload(this); break;
        case kCommandGraphicDownload: RunGraphicDownload(this); break;
        case kCommandShowResources:
        case kButtonShowResources: showResources(); break;
        case kCommandFormat:
        case kButtonFormat: formatDevice(); break;
        case kCommandDelete: deleteFiles(); break;
        case kCommandTestPrint: testPrint(); break;
        case kCommandLanguage: changeLanguage(); break;
        case kCommandCommonOptions: RunCommonOptions(this); break;
        case kCommandHelp: openHelp(); break;
        case kCommandAbout: ShowAbout(this); break;
        case kCommandExit: close(); break;
        default: break;  // 158, which this program does not have yet
    }
    // A list on show keeps up with what the command downloaded.
    if (!coverShown() && GlyphmillSession::current().linkStatus().StreamsSent != streamsBefore) listResources();
    // Refreshed after the command, as it may have changed the selection, the language or the
    // reduced state.
    updateCommandStates();
}

void MainWindow::linkSettings(bool fromMenu) {
    if (!RunLinkSettings(this, fromMenu)) return;
    // Only the menu command takes the window out of its reduced state.
    if (fromMenu) restoreMenus();
}

void MainWindow::showResources() {
    // The list replaces the cover only when listing succeeded.
    if (listResources()) splitter_->setSizes({0, splitter_->width()});
}

bool MainWindow::listResources() {
    // WaitCursor keeps the busy cursor up for the whole listing, until it goes out of scope.
    qtcommon::WaitCursor wait;
    GlyphmillSession &session = GlyphmillSession::current();
    printer::FileListing listing =
        printer::ListPrinterFiles(session.link().printer(), session.module(), session.print.memory);
    // Records are shown even when listing failed, so the view holds whatever came back.
    resources_->setRecords(std::move(listing.records));
    if (!listing.ok) {
        ShowFailure(this, messages::kListingFailed, QString::fromStdString(listing.failure));
        return false;
    }
    // A full listing still counts as success; the user only gets an information message.
    if (listing.full) ShowMessage(this, messages::kListingFull, MessageIcon::Information);
    return true;
}

void MainWindow::formatDevice() {
    if (!AskYesNo(this, messages::kAskFormat)) return;
    qtcommon::WaitCursor wait;
    GlyphmillSession &session = GlyphmillSession::current();
    const platform::Outcome formatted =
        printer::FormatStorage(session.link().printer(), session.module(), session.print.memory);
    if (!formatted) {
        ShowFailure(this, messages::kFormatFailed, QString::fromStdString(formatted.cause()));
        return;
    }
    // The view is cleared only after the printer reports the format done.
    resources_->clear();
}

void MainWindow::deleteFiles() {
    if (!AskYesNo(this, messages::kAskDelete)) return;
    if (!resources_->model().canDelete()) {
        ShowMessage(this, messages::kDeleteFailed);
        return;
    }
    const std::vector<FileRecord> chosen = resources_->model().selectedRecords();
    GlyphmillSession &session = GlyphmillSession::current();
    const platform::Outcome deleted =
        printer::DeleteFiles(session.link().printer(), session.module(), chosen);
    if (!deleted) {
        ShowFailure(this, messages::kDeleteFailed, QString::fromStdString(deleted.cause()));
        return;
    }
    // Only the selected rows leave the view; the printer is not listed again.
    resources_->removeSelected();
}

void MainWindow::testPrint() {
    if (!resources_->model().canTestPrint()) {
        ShowMessage(this, messages::kTestPrintFailed);
        return;
    }
    const std::vector<FileRecord> chosen = resources_->model().selectedRecords();
    // front() is taken only after canTestPrint has passed.
    const FileRecord &record = chosen.front();
    // For a record that needs text, the common options dialog must be accepted, or nothing is
    // sent.
    if (TestPrintAsksText(record) && !RunCommonOptions(this)) return;
    qtcommon::WaitCursor wait;
    GlyphmillSession &session = GlyphmillSession::current();
    const printer::TestPrintOutcome printed =
        printer::SendTestPrint(session.link().printer(), session.module(), record, session.print.memory,
                               session.print.testText, session.language);
    // A failed send is reported with its cause. A print that was sent to a printer that is not
    // ready reports the readiness state instead.
    if (!printed.sent) ShowFailure(this, messages::kTestPrintFailed, QString::fromStdString(printed.sent.cause()));
    else if (!printed.readiness.ready)
        ShowFailure(this, messages::kPrinterNotReady, QString::fromStdString(printed.readiness.state));
}

void MainWindow::changeLanguage() {
    if (!RunLanguageDialog(this)) return;
    // Qt's own texts follow the new language before the program's texts are reapplied.
    qtcommon::UseQtTranslations(GlyphmillSession::current().language);
    MenuBarTexts texts(*menuBar(), [this](int command, const QString &text) { return makeAction(command, text); });
    if (!ApplyMenuTexts(GlyphmillSession::current().languageFile, texts)) ShowMessage(this, messages::kLanguageMenuFailed);
    applyToolTips();
    ApplyWidgetTexts(cover_, texts::main_view::kDialog);
    if (!resources_->applyTexts()) ShowMessage(this, messages::kResourceListTextsFailed);
}

void MainWindow::openHelp() {
    const GlyphmillSession &session = GlyphmillSession::current();
    // The help file's name depends on the language, and the file sits in the program folder. The
    // desktop's handler for local files opens it.
    const std::filesystem::path page = session.programFolder / HelpFile(session.language);
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page.string())));
}

}  // namespace glyphmill
