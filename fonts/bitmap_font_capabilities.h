// What kind of bitmap fonts a printer language takes, as its module reports it in the CmdUIProp
// record: the encodings, the size of the character sets, the table set the sets come from, the
// pitch, whether fonts go by number, and the longest name. The record's codes are decoded here,
// once (the module front hands out this view); everything else asks these typed questions.
#pragma once

#include <cstdint>

#include "fonts/charset_groups.h"
#include "fonts/code_tables.h"
#include "kdx/module_abi.h"

namespace fonts {

enum class EncodingSupport : uint8_t { MbcsOnly, UnicodeOnly, Both };
enum class SetSizes : uint8_t { UpTo256, Over256, Both };  // characters in one font's set
enum class PitchSupport : uint8_t { Proportional, Fixed, Either };

struct BitmapFontCapabilities {
    EncodingSupport encodings = EncodingSupport::Both;
    SetSizes setSizes = SetSizes::Both;
    TableSet tableSet = TableSet::First;
    PitchSupport pitch = PitchSupport::Either;
    bool numberedFonts = false;  // fonts are called by their number
    int maxNameBytes = 8;        // the longest font name, in ANSI bytes

    // The module's record: encodingSupport 0 MBCS only, 1 Unicode only, else both;
    // setSizeSupport 0 up to 256, 1 more than 256, else both; tableVariant 1 the first table
    // set, else the second; widthMode 0 proportional, 1 fixed, else the user's choice;
    // fontIdSupport 1 numbered fonts; maxNameLength the name's bytes.
    static BitmapFontCapabilities FromRecord(const CmdUIProp &record);

    bool takes(CodeMode mode) const;       // FileOrder is no encoding: never taken
    bool takesPitch(bool fixedPitch) const;
    // The encoding and pitch a new font starts with.
    CodeMode defaultEncoding() const { return encodings == EncodingSupport::UnicodeOnly ? CodeMode::Unicode : CodeMode::Mbcs; }
    bool defaultFixedPitch() const { return pitch != PitchSupport::Proportional; }
    bool pitchChangeable() const { return pitch == PitchSupport::Either; }
    // Languages that take single-byte sets only list each set's single-byte entry.
    bool singleByteSetsOnly() const { return setSizes == SetSizes::UpTo256; }
    // "Asia" is offered only to MBCS-only languages that number their fonts.
    bool asiaOffered() const { return encodings == EncodingSupport::MbcsOnly && numberedFonts; }
    // Whether a font of charCount characters has a set size the language takes.
    bool takesSetOf(int32_t charCount) const;
    // A one-byte name is one lower-case letter.
    bool letterNames() const { return maxNameBytes == 1; }
};

}  // namespace fonts
