// The font-type dialog (dialog 350): which kinds of font file the command language takes and
// which of them this program can download.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace glyphmill {

inline constexpr char kTrueTypeFontTag[] = "True Type Font";
inline constexpr char kBitmapFontTag[] = "Bitmap Font";

struct FontTypeEntry {
    std::string text;  // also the workflow tag of the download
    bool available;    // whether its workflow exists in this program
};

class FontTypeModel {
public:
    // The entries of FontTypeChoices. Bitmap font files are listed, as the language takes
    // them, but their download workflow is not part of this program yet, so the entry is
    // unavailable: it can be seen, not chosen.
    explicit FontTypeModel(const std::string &language);

    const std::vector<FontTypeEntry> &entries() const { return entries_; }

    int selection() const { return selection_; }
    void select(int index);  // an index outside the list is ignored

    // Whether OK may close the dialog: only on an available entry.
    bool canAccept() const;

    // The workflow tag OK starts, or nothing when the selected entry is unavailable.
    std::optional<std::string> chosenTag() const;

private:
    std::vector<FontTypeEntry> entries_;
    int selection_ = 0;
};

}  // namespace glyphmill
