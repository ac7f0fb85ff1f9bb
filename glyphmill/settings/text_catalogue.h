// Every text number Glyphmill looks up in its language files besides the messages ("Warn" /
// "Title<n>", named once in link/message_numbers.h): the dialogs ("Dlg<n>") with the controls that
// take a text or a list, and the named sections. Code refers to these names, and the
// language-file test checks every entry against each of the three files, so a text that is
// looked up is never missing.
#pragma once

#include <array>

#include "link/dialogs/link_dialog_numbers.h"
#include "link/message_numbers.h"

namespace glyphmill::texts {

using namespace printer_link::dialog_numbers;

// Buttons every dialog shares.
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;

// Dialog numbers and the numbers of their controls.
namespace about {                 // the about box
inline constexpr int kDialog = 100;
inline constexpr int kTitle = 1001, kCopyright = 1002;
}
namespace main_view {             // the grey pane over the resource list
inline constexpr int kDialog = 130;
inline constexpr int kLinkGuide = 1070;  // how to set up the printer link, in the reduced window
}
namespace language_dialog {
inline constexpr int kDialog = 132;
inline constexpr int kLabel = 1051, kList = 1052;
}
namespace common_options {
inline constexpr int kDialog = 135;
inline constexpr int kLabel = 1061, kTestText = 1062;
}
namespace name_dialog {
inline constexpr int kDialog = 143;
inline constexpr int kCaption = 1011, kName = 1023;
}
namespace font_type_dialog {
inline constexpr int kDialog = 350;
inline constexpr int kLabel = 1004, kList = 1005;
}
namespace download_mode {          // a bitmap font file sent as it is or wrapped again
inline constexpr int kDialog = 333;
inline constexpr int kLabel = 1090, kSendUnchanged = 1027, kRewrap = 1028;
}
namespace bitmap_font_set {        // the properties a bitmap font file is wrapped with
inline constexpr int kDialog = 146;
inline constexpr int kMbcs = 1002, kUnicode = 1003, kGroup = 1036, kCharset = 1037, kWidth = 1045, kHeight = 1046,
                     kName = 1023, kNumber = 1047, kPreview = 1049;
inline constexpr int kEncodingLabel = 1090, kGroupLabel = 1091, kCharsetLabel = 1092, kWidthLabel = 1093,
                     kHeightLabel = 1094, kNameLabel = 1095, kNumberLabel = 1096;
}
namespace agreement_dialog {
inline constexpr int kDialog = 343;
inline constexpr int kText = 1003;
}
namespace transfer_dialog {
inline constexpr int kDialog = 351;
inline constexpr int kLabel = 1058, kProgress = 1059;
}
namespace font_generation {       // the bitmap-font generation dialog with its two pages
inline constexpr int kDialog = 141;
inline constexpr int kTabs = 1039, kPreview = 1042, kSave = 1041, kDownload = 1040;
}
namespace font_page {             // first tab: the installed font and the character set
inline constexpr int kDialog = 107;
inline constexpr int kFace = 1043, kStyle = 1034, kSize = 1035, kStrikeout = 1044, kUnderline = 1039,
                     kGroup = 1036, kCharset = 1037, kSample = 1045;
inline constexpr int kFaceLabel = 1090, kStyleLabel = 1091, kSizeLabel = 1092, kGroupLabel = 1093,
                     kCharsetLabel = 1094, kSampleLabel = 1095;
inline constexpr int kStyles = 4;
}
namespace save_page {             // second tab: encoding, interval, cell, name and number
inline constexpr int kDialog = 137;
inline constexpr int kMbcs = 1002, kUnicode = 1003, kStart = 1023, kEnd = 1026, kFixedPitch = 1038,
                     kWidth = 1045, kHeight = 1046, kName = 1034, kNumber = 1033;
inline constexpr int kEncodingLabel = 1090, kStartLabel = 1091, kEndLabel = 1092, kWidthLabel = 1093,
                     kHeightLabel = 1094, kNameLabel = 1095, kNumberLabel = 1096;
// A font of only the characters of a text file, and why a language cannot have one.
inline constexpr int kSubset = 1097, kSubsetChoose = 1098, kSubsetUnavailable = 1099;
}
namespace render_progress {       // the glyphs being drawn, with Cancel
inline constexpr int kDialog = 151;
inline constexpr int kLabel = 1058, kProgress = 1059;
}
namespace font_preview {          // the glyphs page by page
inline constexpr int kDialog = 162;
inline constexpr int kFirst = 1034, kPrevious = 1033, kNext = 1064, kLast = 1065, kView = 1063,
                     kPageNumber = 1066;
}
namespace graphic_rotation {       // the graphic wizard's first page: the quarter turn
inline constexpr int kDialog = 147;
inline constexpr int kZero = 1019, kQuarter = 1020, kHalf = 1021, kThreeQuarters = 1034, kFrame = 1040,
                     kPreview = 1058;
}
namespace graphic_size {           // its second page: the size in dots or percent
inline constexpr int kDialog = 148;
inline constexpr int kWidthLabel = 1035, kWidth = 1055, kWidthUnit = 1048, kHeightLabel = 1036, kHeight = 1056,
                     kHeightUnit = 1049, kKeepRatio = 1060, kApply = 1050, kFrame = 1041, kPreview = 1059;
inline constexpr int kUnits = 2;
}
namespace graphic_storage {        // its last page: format, name and the black-and-white method
inline constexpr int kDialog = 150;
inline constexpr int kFormatLabel = 1070, kFormat = 1060, kNameLabel = 1038, kName = 1023, kMethodLabel = 1037,
                     kMethod = 1058, kThresholdLabel = 1051, kThreshold = 1052, kApply = 1050, kFrame = 1042,
                     kPreview = 1057;
inline constexpr int kMethods = 3;
}
// What the language-file test checks for one dialog section: the controls that need a text
// and the combo boxes that need a list of `entries` entries.
struct ComboList {
    int control;
    int entries;
};
struct DialogTexts {
    int dialog;
    std::array<int, 16> controls;  // 0 ends the list
    std::array<ComboList, 2> lists;
};

inline constexpr std::array kDialogs = {
    DialogTexts{about::kDialog, {about::kTitle, about::kCopyright, kOk}, {}},
    DialogTexts{main_view::kDialog, {main_view::kLinkGuide}, {}},
    DialogTexts{language_dialog::kDialog, {language_dialog::kLabel, kOk, kCancel}, {}},
    DialogTexts{common_options::kDialog, {common_options::kLabel, kOk, kCancel}, {}},
    DialogTexts{name_dialog::kDialog, {name_dialog::kCaption, kOk, kCancel}, {}},
    DialogTexts{font_type_dialog::kDialog, {font_type_dialog::kLabel, kOk, kCancel}, {}},
    DialogTexts{download_mode::kDialog,
                {download_mode::kLabel, download_mode::kSendUnchanged, download_mode::kRewrap, kOk, kCancel}, {}},
    DialogTexts{bitmap_font_set::kDialog,
                {bitmap_font_set::kEncodingLabel, bitmap_font_set::kMbcs, bitmap_font_set::kUnicode,
                 bitmap_font_set::kGroupLabel, bitmap_font_set::kCharsetLabel, bitmap_font_set::kWidthLabel,
                 bitmap_font_set::kHeightLabel, bitmap_font_set::kNameLabel, bitmap_font_set::kNumberLabel,
                 bitmap_font_set::kPreview, kOk, kCancel},
                {}},
    DialogTexts{agreement_dialog::kDialog, {agreement_dialog::kText, kOk, kCancel}, {}},
    DialogTexts{transfer_dialog::kDialog, {transfer_dialog::kLabel}, {}},
    DialogTexts{search_dialog::kDialog, {search_dialog::kLabel}, {}},
    DialogTexts{font_generation::kDialog,
                {font_generation::kPreview, font_generation::kSave, font_generation::kDownload}, {}},
    DialogTexts{font_page::kDialog,
                {font_page::kFaceLabel, font_page::kStyleLabel, font_page::kSizeLabel, font_page::kGroupLabel,
                 font_page::kCharsetLabel, font_page::kSampleLabel, font_page::kStrikeout, font_page::kUnderline},
                {ComboList{font_page::kStyle, font_page::kStyles}}},
    DialogTexts{save_page::kDialog,
                {save_page::kEncodingLabel, save_page::kMbcs, save_page::kUnicode, save_page::kStartLabel,
                 save_page::kEndLabel, save_page::kFixedPitch, save_page::kWidthLabel, save_page::kHeightLabel,
                 save_page::kNameLabel, save_page::kNumberLabel, save_page::kSubset, save_page::kSubsetChoose,
                 save_page::kSubsetUnavailable},
                {}},
    DialogTexts{render_progress::kDialog, {render_progress::kLabel, kCancel}, {}},
    DialogTexts{font_preview::kDialog,
                {font_preview::kFirst, font_preview::kPrevious, font_preview::kNext, font_preview::kLast, kOk},
                {}},
    DialogTexts{graphic_rotation::kDialog,
                {graphic_rotation::kZero, graphic_rotation::kQuarter, graphic_rotation::kHalf,
                 graphic_rotation::kThreeQuarters},
                {}},
    DialogTexts{graphic_size::kDialog,
                {graphic_size::kWidthLabel, graphic_size::kHeightLabel, graphic_size::kKeepRatio, graphic_size::kApply},
                {ComboList{graphic_size::kWidthUnit, graphic_size::kUnits},
                 ComboList{graphic_size::kHeightUnit, graphic_size::kUnits}}},
    DialogTexts{graphic_storage::kDialog,
                {graphic_storage::kFormatLabel, graphic_storage::kNameLabel, graphic_storage::kMethodLabel,
                 graphic_storage::kThresholdLabel, graphic_storage::kApply},
                {ComboList{graphic_storage::kMethod, graphic_storage::kMethods}}},
    DialogTexts{link_dialog::kDialog,
                {link_dialog::kLanguageLabel, link_dialog::kMemoryLabel, link_dialog::kFamilyLabel,
                 link_dialog::kPageFrame, kOk, kCancel},
                {ComboList{link_dialog::kLanguageList, 5}, ComboList{link_dialog::kFamilyList, 4}}},
    DialogTexts{serial_page::kDialog,
                {serial_page::kNameLabel, serial_page::kSpeedLabel, serial_page::kDataBitsLabel,
                 serial_page::kStopBitsLabel, serial_page::kParityLabel, serial_page::kFlowLabel},
                {ComboList{serial_page::kParity, 5}, ComboList{serial_page::kFlow, 4}}},
    DialogTexts{network_page::kDialog, {network_page::kIpv4, network_page::kIpv6, network_page::kPortLabel}, {}},
    DialogTexts{installed_page::kDialog,
                {installed_page::kPrinterLabel, installed_page::kNetworkPrinter, installed_page::kIpv4,
                 installed_page::kIpv6, installed_page::kPortLabel},
                {}},
};

// Sections read by name, with the least number of child elements each must have.
struct NamedSection {
    const char *name;
    int children;
};
inline constexpr std::array kNamedSections = {
    NamedSection{"Menu", 6},     NamedSection{"Tab", 2},    NamedSection{"FileType", 2},
    NamedSection{"ResList", 4},  NamedSection{"Wizard", 3}, NamedSection{"WizardButton", 4},
    NamedSection{"Phrases", 8},  // kPhraseCount
};

}  // namespace glyphmill::texts
