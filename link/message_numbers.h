// The numbered messages of the programs' language files: section "Warn", entry "Title" and the
// number. Every layer that shows a message, from the link dialogs up, names it here and only
// here; each front end shows the language file's text for it (the window in a message box,
// glyphmill-cli on its terminal from the English file).
#pragma once

#include <array>

namespace messages {

enum Message : int {
    kNoFontSetForPreview = 100,   // the preview cannot be built from the chosen set
    kFontWrapFailed = 101,        // a bitmap font file cannot be re-wrapped
    kFontFileEmpty = 102,         // the bitmap font file to send is empty
    kTrueTypeBuildFailed = 103,   // the TrueType command cannot be built
    kDataFileBuildFailed = 104,   // the data-file command cannot be built
    kFileUnreadable = 105,        // the chosen file cannot be read or is empty
    kNoGraphicFormats = 106,      // the language offers no graphic format
    kGraphicBuildFailed = 107,    // the graphic command cannot be built
    kNotAFontFile = 108,          // the chosen file has no TrueType or OpenType signature
    kNameCharacterRefused = 109,  // a character that may not stand in an object name
    kBadSettings = 200,           // Setting.xml, the language value or the port kind
    kSettingsNotWritten = 201,    // a confirmed choice cannot be stored in Config.ini
    kNoModule = 400,              // the language module cannot be loaded
    kOutOfMemory = 502,           // a download buffer cannot be allocated or the printer is silent
    kDownloadFailed = 503,        // the free-memory query or the send failed
    kNotEnoughPrinterMemory = 504,
    kMissingTexts = 600,          // a section of the language file or a module procedure is missing
    kFontFileMissing = 601,
    kNoNetworkPrinter = 602,      // the network search found nothing
    kFontSaveFailed = 603,
    kGraphicFailed = 604,
    kMenuTextsFailed = 605,
    kLanguageMenuFailed = 606,
    kResourceListTextsFailed = 607,
    kListingFailed = 608,
    kFormatFailed = 609,
    kDeleteFailed = 610,
    kTestPrintFailed = 611,
    kBadCommandLine = 612,
    kFontNotMade = 613,           // a bitmap font cannot be made from the chosen font, set and interval
    kNotAPicture = 614,           // the chosen file is no picture a graphic can be made from
    kCannotCreateFile = 700,
    kEncodingRefused = 701,
    kPitchRefused = 702,
    kRangeRefused = 703,
    kImageNameRestored = 704,
    kThresholdRestored = 705,
    kImageSizeReset = 706,
    kPortCannotOpen = 707,        // the port test of the link settings failed
    kBitmapFontSent = 800,
    kTrueTypeSent = 801,
    kGraphicSent = 802,
    kDataFileSent = 803,
    kFontFileSaved = 804,
    kSentUnconfirmed = 805,       // every byte went out, but the printer's listing cannot confirm it
    kPrinterNotReady = 806,       // a test print went to a printer whose state stops printing
    kListingFull = 807,           // a listing as long as one can be: the printer may hold more
    // What a bitmap font file sent unchanged or converted turns out to hold.
    kFontFileForOtherLanguage = 810,  // a complete font saved for another language
    kFontFileCutShort = 811,          // a saved font or font image that ends before its font
    kFontFileNeedsWrap = 812,         // a font image or raw glyphs: glyphs without a command
    kFontFileIsTrueType = 813,
    kFontFileNotAFont = 814,
    kFontFileNotConvertible = 815,    // a font saved for KDXA or KDXE: no image to take apart
    kAskSendFontFileAsIs = 816,
    kAskFormat = 900,
    kAskDelete = 901,
    kAskSendDataFile = 902,       // a data file the printer may not store as it is, sent only when the user agrees
};

// Every message, for the check that each language file has a text for each.
inline constexpr std::array kMessages = {
    kNoFontSetForPreview, kFontWrapFailed, kFontFileEmpty, kTrueTypeBuildFailed, kDataFileBuildFailed,
    kFileUnreadable, kNoGraphicFormats, kGraphicBuildFailed, kNotAFontFile, kNameCharacterRefused, kBadSettings,
    kSettingsNotWritten, kNoModule, kOutOfMemory, kDownloadFailed, kNotEnoughPrinterMemory, kMissingTexts,
    kFontFileMissing, kNoNetworkPrinter, kFontSaveFailed, kGraphicFailed, kMenuTextsFailed, kLanguageMenuFailed,
    kResourceListTextsFailed, kListingFailed, kFormatFailed, kDeleteFailed, kTestPrintFailed, kBadCommandLine,
    kFontNotMade, kNotAPicture,
    kCannotCreateFile, kEncodingRefused, kPitchRefused, kRangeRefused, kImageNameRestored, kThresholdRestored,
    kImageSizeReset, kPortCannotOpen, kBitmapFontSent, kTrueTypeSent, kGraphicSent, kDataFileSent, kFontFileSaved,
    kFontFileForOtherLanguage, kFontFileCutShort, kFontFileNeedsWrap, kFontFileIsTrueType, kFontFileNotAFont,
    kFontFileNotConvertible, kAskSendFontFileAsIs,
    kSentUnconfirmed, kPrinterNotReady, kListingFull, kAskFormat, kAskDelete, kAskSendDataFile,
};

}  // namespace messages
