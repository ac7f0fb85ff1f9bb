// The download-mode dialog's rule for what a bitmap font file holds: a file is sent unchanged
// only when it is a whole font saved for the bound language, and converted only when it is not
// a saved font that cannot be taken apart. Anything else is refused with what the file is and
// what to do instead; sending unchanged may still be insisted on.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "printer/font_file_finding.h"

namespace glyphmill {

class FontFileCheck {
public:
    FontFileCheck(std::span<const uint8_t> file, std::string language);

    const printer::FontFileFinding &finding() const { return finding_; }

    // "Send the file unchanged": 0 for a whole font saved for the language; otherwise the
    // message that refuses it: 810 a font saved for another language that can be converted,
    // 815 one that cannot (KDXA, KDXE), 811 a font cut short, 812 a font image or raw glyphs,
    // 813 a TrueType font, 814 anything else.
    int unchangedRefusal() const;
    // The question that follows the refusal, for a user who sends it all the same.
    static int insistQuestion();

    // "Convert the file, then send it": 0 when the file can be read for a conversion; 811 for a
    // saved font or font image cut short (never taken for raw glyphs), 815 for a font saved for
    // KDXA or KDXE.
    int conversionRefusal() const;

    // The finding in words, for the cause under a refusal.
    std::string cause() const { return finding_.describe(); }

private:
    printer::FontFileFinding finding_;
    std::string language_;
};

}  // namespace glyphmill
