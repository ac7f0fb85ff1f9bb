// The two character-set lists of the bitmap-font dialogs: the group list ("编码标准") as the
// language's fonts::BitmapFontCapabilities offers it, and the sets of the chosen group ("字符集") from Setting.xml.
// Choosing a group lists its sets anew and selects the first.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "fonts/bitmap_font_capabilities.h"
#include "kdx/module_abi.h"

namespace glyphmill {

class CharsetChoice {
public:
    // Lists the groups and selects the first with its first set.
    CharsetChoice(const fonts::BitmapFontCapabilities &prop, std::filesystem::path settingFile);

    const std::vector<std::string> &groups() const { return groups_; }
    int group() const { return group_; }
    // Selects the group and lists its sets, selecting the first; an index outside the list is
    // ignored. When Setting.xml cannot give the list, it stays empty and problem() says why.
    void selectGroup(int index);

    const std::vector<std::string> &charsets() const { return charsets_; }
    int charset() const { return charset_; }
    void selectCharset(int index);  // an index outside the list is ignored

    // Why the set list of the group is empty; empty when it is not.
    const std::string &problem() const { return problem_; }

private:
    fonts::BitmapFontCapabilities prop_;
    std::filesystem::path settingFile_;
    std::vector<std::string> groups_;
    int group_ = 0;
    std::vector<std::string> charsets_;
    int charset_ = 0;
    std::string problem_;
};

}  // namespace glyphmill
