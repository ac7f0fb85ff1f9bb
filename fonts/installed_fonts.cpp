/*
 * Looks up installed scalable fonts through fontconfig: it lists family names, finds the default
 * sans-serif family, and resolves a family and style to a file, a face index and the styles that
 * must be imitated. Each public function loads its own configuration and releases it on return,
 * and every fontconfig object is held by a unique_ptr with its matching destroy call, so a throw
 * part way through frees everything. ResolveInstalledFace matches the asked weight and slant,
 * requires that the match really carries the asked family, then reads the face's own style to
 * decide on synthetic bold or italic.
 */
#include "fonts/installed_fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>

#include "fonts/font_error.h"
#include "platform/ascii_case.h"

namespace fonts {
namespace {

struct ConfigDeleter {
    void operator()(FcConfig *config) const { FcConfigDestroy(config); }
};
struct PatternDeleter {
    void operator()(FcPattern *pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet *set) const { FcObjectSetDestroy(set); }
};
struct FontSetDeleter {
    void operator()(FcFontSet *set) const { FcFontSetDestroy(set); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using ConfigPtr = std::unique_ptr<FcConfig, ConfigDeleter>;

// A configuration of our own for each lookup, released at its end: the process-wide one is shared
// with whatever else in the program uses fontconfig, and is never released (leak checkers report
// it). Loading takes a few milliseconds with the system's font cache.
ConfigPtr LoadConfig() {
    // A null configuration means fontconfig could not load it.
    ConfigPtr config(FcInitLoadConfigAndFonts());
    if (!config) throw FontError("the font configuration cannot be loaded");
    return config;
}

// The pointer is valid only while the string lives and is not modified.
const FcChar8 *AsFc(const std::string &text) {
    return reinterpret_cast<const FcChar8 *>(text.c_str());
}

// Family names compare as fontconfig compares them: without regard to ASCII case and blanks.
std::string FamilyKey(std::string_view family) {
    // Only the space character is dropped, not other blanks: "DejaVu Sans" and "dejavusans" both
    // give the key "dejavusans".
    std::string key;
    for (char c : family) {
        if (c != ' ') key += c;
    }
    return platform::LowerAscii(key);
}

// Every family name of a face counts, for instance "WenQuanYi Micro Hei" and its Chinese names.
bool HasFamily(FcPattern *face, const std::string &family) {
    const std::string wanted = FamilyKey(family);
    FcChar8 *name = nullptr;
    // Reads family values at index 0, 1, 2 … until one is absent.
    for (int i = 0; FcPatternGetString(face, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FamilyKey(reinterpret_cast<const char *>(name)) == wanted) return true;
    }
    return false;
}

// Returns the fallback when the pattern holds no integer value for the object.
int IntegerOf(FcPattern *face, const char *object, int fallback) {
    int value = fallback;
    return FcPatternGetInteger(face, object, 0, &value) == FcResultMatch ? value : fallback;
}

bool IsScalable(FcPattern *face) {
    FcBool scalable = FcFalse;
    // A face that does not state scalability counts as not scalable.
    return FcPatternGetBool(face, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable;
}

// The weight and slant of the face as its file states them. The pattern FcFontMatch returns has
// been prepared for drawing, and the usual configuration rewrites a regular face's weight to bold
// (and its slant to oblique) when it asks for synthetic styles, so it cannot tell.
struct OwnStyle {
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
};

// Lists the faces with this exact file and index and reads weight and slant from the first one.
// When the patterns cannot be built or nothing is listed, the face counts as regular roman, so a
// bold or italic request for it becomes synthetic.
OwnStyle OwnStyleOf(FcConfig *config, const FcChar8 *file, int index) {
    OwnStyle style;
    PatternPtr face(FcPatternBuild(nullptr, FC_FILE, FcTypeString, file, FC_INDEX, FcTypeInteger,
                                   index, nullptr));
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
        FcObjectSetBuild(FC_WEIGHT, FC_SLANT, nullptr));
    if (!face || !objects) return style;
    std::unique_ptr<FcFontSet, FontSetDeleter> found(FcFontList(config, face.get(), objects.get()));
    if (found && found->nfont > 0) {
        style.weight = IntegerOf(found->fonts[0], FC_WEIGHT, style.weight);
        style.slant = IntegerOf(found->fonts[0], FC_SLANT, style.slant);
    }
    return style;
}

PatternPtr BestMatch(FcConfig *config, const std::string &family, FontStyle style) {
    PatternPtr asked(FcPatternCreate());
    if (!asked) throw FontError("out of memory while looking for font family '" + family + "'");
    FcPatternAddString(asked.get(), FC_FAMILY, AsFc(family));
    FcPatternAddInteger(asked.get(), FC_WEIGHT, IsBold(style) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(asked.get(), FC_SLANT, IsItalic(style) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(asked.get(), FC_SCALABLE, FcTrue);
    // Configuration substitutions, then defaults, must be applied before FcFontMatch.
    FcConfigSubstitute(config, asked.get(), FcMatchPattern);
    FcDefaultSubstitute(asked.get());
    FcResult result = FcResultNoMatch;
    PatternPtr found(FcFontMatch(config, asked.get(), &result));
    // The matcher can return the closest face of another family; HasFamily turns such a substitute
    // into an error.
    if (!found || !HasFamily(found.get(), family)) {
        throw FontError("no installed font family '" + family + "'");
    }
    return found;
}

}  // namespace

std::vector<std::string> InstalledFamilies() {
    PatternPtr scalable(FcPatternBuild(nullptr, FC_SCALABLE, FcTypeBool, FcTrue, nullptr));
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    if (!scalable || !objects) throw FontError("out of memory while listing the installed fonts");
    const ConfigPtr config = LoadConfig();
    std::unique_ptr<FcFontSet, FontSetDeleter> faces(
        FcFontList(config.get(), scalable.get(), objects.get()));
    if (!faces) throw FontError("the installed fonts cannot be listed");

    std::vector<std::string> families;
    for (int i = 0; i < faces->nfont; ++i) {
        FcChar8 *name = nullptr;
        if (FcPatternGetString(faces->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch) {
            families.emplace_back(reinterpret_cast<const char *>(name));
        }
    }
    // Sorts regardless of ASCII case, with the exact comparison breaking ties, so identical names
    // end up next to each other for unique.
    std::sort(families.begin(), families.end(), [](const std::string &a, const std::string &b) {
        const std::string lowerA = platform::LowerAscii(a), lowerB = platform::LowerAscii(b);
        return lowerA != lowerB ? lowerA < lowerB : a < b;
    });
    // Only exact duplicates are removed: "Foo" and "foo" both stay.
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

std::string DefaultFamily() {
    const ConfigPtr config = LoadConfig();
    PatternPtr asked(FcNameParse(AsFc("sans-serif")));
    // Returns an empty name rather than throwing when nothing matches, though LoadConfig can still
    // throw.
    if (!asked) return {};
    FcPatternAddBool(asked.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config.get(), asked.get(), FcMatchPattern);
    FcDefaultSubstitute(asked.get());
    FcResult result = FcResultNoMatch;
    const PatternPtr found(FcFontMatch(config.get(), asked.get(), &result));
    FcChar8 *name = nullptr;
    if (!found || FcPatternGetString(found.get(), FC_FAMILY, 0, &name) != FcResultMatch) return {};
    // The string is built while found still owns the name it points to.
    return reinterpret_cast<const char *>(name);
}

FontFace ResolveInstalledFace(std::string_view family, FontStyle style) {
    const std::string asked(family);
    const ConfigPtr config = LoadConfig();
    const PatternPtr found = BestMatch(config.get(), asked, style);
    if (!IsScalable(found.get())) {
        throw FontError("font family '" + asked + "' has only fixed-size bitmaps");
    }
    FcChar8 *file = nullptr;
    if (FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch) {
        throw FontError("font family '" + asked + "' has no file");
    }
    FontFace face;
    face.file = reinterpret_cast<const char *>(file);
    // Face index 0 when the pattern states none.
    face.index = IntegerOf(found.get(), FC_INDEX, 0);
    // Records the family as asked, not as the matched face names it.
    face.family = asked;
    const OwnStyle own = OwnStyleOf(config.get(), file, face.index);
    // A face whose own weight is below demibold gets synthetic bold when bold is asked; a demibold
    // or heavier face does not. Only a roman face gets synthetic italic, so an oblique face counts
    // as already leaned.
    face.syntheticBold = IsBold(style) && own.weight < FC_WEIGHT_DEMIBOLD;
    face.syntheticItalic = IsItalic(style) && own.slant == FC_SLANT_ROMAN;
    return face;
}

}  // namespace fonts
