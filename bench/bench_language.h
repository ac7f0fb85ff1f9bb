// The language module a character list is wrapped by, loaded from the program folder the way
// the programs load it, with the bitmap-font options it offers.
#pragma once

#include <filesystem>
#include <memory>

#include "bench/character_lists.h"
#include "fonts/bitmap_font_capabilities.h"
#include "kdx/module_abi.h"
#include "modules/host/language_module.h"

namespace bench {

struct BenchLanguage {
    std::unique_ptr<kdx::LanguageModule> module;
    fonts::BitmapFontCapabilities prop{};
};

// Loads DLL/<language>.so of the list from appFolder. std::runtime_error when the module cannot
// be loaded, states no fonts::BitmapFontCapabilities, or (for an "Asia" list) does not offer that group.
BenchLanguage LoadLanguage(const std::filesystem::path &appFolder, const CharacterList &list);

}  // namespace bench
