// The numbers of Beaconry's window, its menus and its commands. The language files key the
// texts of controls and menu entries by them.
#pragma once

namespace beaconry::numbers {

// The main window (section "MainDlg") and its list of printers.
inline constexpr int kMainWindow = 102;
inline constexpr int kPrinterList = 1000;
// The window's own menu bar: its two menus and the help entry (the about entry is kAbout).
inline constexpr int kMonitorMenu = 32800, kHelpMenu = 32801, kHelpContents = 32802;

// The about box (section "AboutDlg").
inline constexpr int kAboutBox = 100;
inline constexpr int kAboutText = 1101, kAboutOk = 1;

// Commands of the notification-area menu (section "MenuTask") and the list menu ("MenuList").
inline constexpr int kAbout = 16;
inline constexpr int kAddPrinter = 32776;
inline constexpr int kStartMonitoring = 32777;
inline constexpr int kStopMonitoring = 32778;
inline constexpr int kExit = 32779;
inline constexpr int kAddPort = 32781;
inline constexpr int kDeletePort = 32782;
inline constexpr int kChangePort = 32784;
inline constexpr int kEnglish = 32789;
inline constexpr int kSimplifiedChinese = 32790;
inline constexpr int kShowWindow = 32791;
inline constexpr int kTraditionalChinese = 32795;

// Where the language submenu stands in the notification-area menu, separators counted.
inline constexpr int kLanguageMenuPosition = 7;

}  // namespace beaconry::numbers
