// Beaconry's window: the list of watched printers (printer, state, and the row's image), the
// notification-area icon with its menu, the list menu, and the window's own menu bar, which
// carries the notification-area menu's commands too, so that everything can be reached where
// the desktop has no notification area. Closing the window (or Escape, or Exit) ends the
// program; minimising hides the window only while its notification-area icon is shown.
#pragma once

#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTableView>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "beaconry/core/monitor.h"
#include "beaconry/ui/beaconry_link_host.h"
#include "beaconry/ui/printer_commands.h"
#include "beaconry/ui/roster_table_model.h"
#include "link/dialogs/select_printer_model.h"

namespace beaconry {

struct WindowSetup {
    std::filesystem::path programFolder;  // language/, skin/, Guide/
    std::filesystem::path configFolder;   // Config.ini
    int systemLanguageId = 0;             // chooses the language at a first start
    std::string commandLinePrinter;       // a parameter list; empty: none
};

class MonitorWindow : public QMainWindow {
    Q_OBJECT
public:
    using PrinterDialog = std::function<printer_link::SelectPrinterResult(QWidget *parent, const printer_link::SelectPrinterInputs &)>;

    // Opens on monitor: the interface language from Config.ini (chosen and stored at a first
    // start), the texts of the language file, the command line's printer, then polling.
    MonitorWindow(Monitor &monitor, WindowSetup setup, QWidget *parent = nullptr);
    ~MonitorWindow() override;

    // Why the command line's printer was not added; empty when it was, or when none was named.
    const std::string &commandLineProblem() const { return commandLineProblem_; }

    platform::UiLanguage language() const { return language_; }
    void setLanguage(platform::UiLanguage language);
    void setPaused(bool paused);

    // The commands.
    void addPrinter();
    void changePort();
    void deletePorts();
    void showWindow();
    void showHelp();
    void showAbout();
    void exitProgram();

    // Whether minimising hides the window: only while its notification-area icon is shown.
    bool trayInUse() const;

    RosterTableModel &model() { return model_; }
    QTableView *list() const { return list_; }
    QMenu *trayMenu() const { return trayMenu_; }
    QMenu *listMenu() const { return listMenu_; }
    QMenu *languageMenu() const { return languageMenu_; }
    QSystemTrayIcon *tray() const { return tray_; }
    // The action of a command number (of any menu), or null.
    QAction *action(int command) const;
    // The enabling of the list menu for the present selection (also done before it shows).
    void updateListMenu();

    // Replaces the port dialog (tests).
    void setPrinterDialog(PrinterDialog dialog) { printerDialog_ = std::move(dialog); }
    // Replaces how a help page is opened (tests); it returns whether the page was opened.
    void setHelpOpener(std::function<bool(const std::filesystem::path &)> opener) { openHelp_ = std::move(opener); }

signals:
    // The program is to end: the window was closed, or Exit was chosen.
    void exitRequested();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildActions();
    void buildMenus();
    void buildList();
    void buildTray();
    void applyBuiltInTexts();
    void localise();
    void updateMonitoringMenu();
    void showFailure(const std::string &cause);
    std::vector<RowId> selectedIds() const;
    std::optional<RowId> focusedSelectedRow() const;
    QAction *makeAction(int command, const char *text);

    Monitor &monitor_;
    WindowSetup setup_;
    platform::UiLanguage language_;
    PrinterCommands commands_;
    BeaconryLinkHost host_;
    RosterTableModel model_;
    QIcon icon_;
    QTableView *list_ = nullptr;
    QMenu *trayMenu_ = nullptr, *listMenu_ = nullptr, *languageMenu_ = nullptr;
    QMenu *monitorMenu_ = nullptr, *helpMenu_ = nullptr;
    QActionGroup *languages_ = nullptr;
    QSystemTrayIcon *tray_ = nullptr;
    PrinterDialog printerDialog_;
    std::function<bool(const std::filesystem::path &)> openHelp_;
    std::string commandLineProblem_;
    bool exiting_ = false;
};

}  // namespace beaconry
