#include "glyphmill/dialogs/graphics/image_name.h"

#include <locale.h>
#include <wctype.h>

#include "glyphmill/dialogs/downloads/name_dialog_model.h"
#include "platform/text_codec.h"
#include "printer/source_file.h"

namespace glyphmill {
namespace {

// A locale whose character classes cover all of Unicode, made once and kept: the process's own
// locale is never changed.
locale_t UnicodeLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    return locale;
}

char32_t Upper(char32_t c) {
    if (const locale_t locale = UnicodeLocale()) return char32_t(towupper_l(wint_t(c), locale));
    return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c;
}

void AppendUtf16(std::u16string &out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(char16_t(c));
        return;
    }
    c -= 0x10000;
    out.push_back(char16_t(0xD800 + (c >> 10)));
    out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
}

}  // namespace

std::u16string UpperCaseName(const std::u16string &text) {
    std::u16string upper;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        const bool pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                          text[i + 1] <= 0xDFFF;
        if (!pair) {
            // A lone surrogate is no character: it stays as it is.
            AppendUtf16(upper, unit >= 0xD800 && unit <= 0xDFFF ? unit : Upper(unit));
            continue;
        }
        AppendUtf16(upper, Upper(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00)));
        ++i;
    }
    return upper;
}

std::u16string DefaultImageName(const std::string &path) {
    // Upper case first, then the cut, so the name that is proposed is the name that fits.
    const std::u16string name = FitObjectName(UpperCaseName(platform::FromUtf8(printer::FileTitle(path))));
    return name.empty() ? kFallbackImageName : name;
}

}  // namespace glyphmill
