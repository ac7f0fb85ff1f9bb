// What the printer layer's font tests share: a language module loaded from the built program
// folder with the capabilities it reports, and the Setting.xml shipped beside it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "modules/host/language_module.h"
#include "printer/module_front.h"

namespace printer::test {

inline std::filesystem::path settingFile() { return std::filesystem::path(KDX_TEST_APP_DIR) / "XML" / "Setting.xml"; }

struct Language {
    std::unique_ptr<kdx::LanguageModule> module;
    fonts::BitmapFontCapabilities prop{};
};

inline Language load(const std::string &name) {
    Language language;
    language.module = std::make_unique<kdx::LanguageModule>(KDX_TEST_APP_DIR, name);
    language.prop = ModuleFront(*language.module).fontCapabilities().value();
    return language;
}

}  // namespace printer::test
