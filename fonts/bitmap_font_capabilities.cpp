/*
 * Decodes the module's capability codes into typed fields and answers compatibility questions from
 * those fields.
 */
#include "fonts/bitmap_font_capabilities.h"

namespace fonts {

BitmapFontCapabilities BitmapFontCapabilities::FromRecord(const CmdUIProp &record) {
    BitmapFontCapabilities capabilities;
    // Codes other than 0 and 1 fall to the last choice, so an encodingSupport of 2 or of 7 both
    // mean Both.
    capabilities.encodings = record.encodingSupport == 0   ? EncodingSupport::MbcsOnly
                             : record.encodingSupport == 1 ? EncodingSupport::UnicodeOnly
                                                           : EncodingSupport::Both;
    capabilities.setSizes = record.setSizeSupport == 0   ? SetSizes::UpTo256
                            : record.setSizeSupport == 1 ? SetSizes::Over256
                                                         : SetSizes::Both;
    capabilities.tableSet = record.tableVariant == 1 ? TableSet::First : TableSet::Second;
    capabilities.pitch = record.widthMode == 0   ? PitchSupport::Proportional
                         : record.widthMode == 1 ? PitchSupport::Fixed
                                                 : PitchSupport::Either;
    capabilities.numberedFonts = record.fontIdSupport == 1;
    capabilities.maxNameBytes = record.maxNameLength;
    return capabilities;
}

bool BitmapFontCapabilities::takes(CodeMode mode) const {
    if (mode == CodeMode::Mbcs) return encodings != EncodingSupport::UnicodeOnly;
    if (mode == CodeMode::Unicode) return encodings != EncodingSupport::MbcsOnly;
    // Any other mode, FileOrder among them, is taken by no language.
    return false;
}

bool BitmapFontCapabilities::takesPitch(bool fixedPitch) const {
    return fixedPitch ? pitch != PitchSupport::Proportional : pitch != PitchSupport::Fixed;
}

bool BitmapFontCapabilities::takesSetOf(int32_t charCount) const {
    // An UpTo256 language rejects sets over 256 unless Asia is offered (MBCS-only with numbered
    // fonts), in which case any size passes. For example, 300 characters pass then; under Over256,
    // exactly 256 fails.
    if (setSizes == SetSizes::UpTo256) return charCount <= 256 || asiaOffered();
    if (setSizes == SetSizes::Over256) return charCount > 256;
    return true;
}

}  // namespace fonts
