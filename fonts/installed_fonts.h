// The fonts installed on this machine, as fontconfig knows them: the family list that the face
// combo box shows, and the file that holds a family in a style.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/font_choice.h"

namespace fonts {

// One face of a font file, and the styles the rasteriser must imitate because the family has no
// face of its own for them.
struct FontFace {
    std::filesystem::path file;
    int index = 0;  // the face within a collection (.ttc), as FreeType takes it; 0 for one face
    std::string family;  // the family as asked for
    bool syntheticBold = false;
    bool syntheticItalic = false;
};

// The families of the installed scalable fonts (each face's first family name, usually its
// English one), sorted without regard to ASCII case, each once. Thread-safe.
std::vector<std::string> InstalledFamilies();

// The family the desktop uses for sans-serif text (fontconfig's choice), to preselect in a face
// list; empty when fontconfig names none. Thread-safe.
std::string DefaultFamily();

// The installed face of the family in the style. The family is compared the way fontconfig
// compares families (ignoring case and blanks) with every name of the face found. A family
// without a bold or italic face resolves to its regular (or upright) face with syntheticBold or
// syntheticItalic set. Throws FontError "no installed font family 'X'" rather than accept the
// substitute fontconfig offers for a missing family, and a FontError naming the family when the
// only face found is not scalable. Thread-safe.
FontFace ResolveInstalledFace(std::string_view family, FontStyle style);

}  // namespace fonts
