/*
 * Loads the list's language module and turns any failure to build it into std::runtime_error
 * naming the module and the folder. It then takes the module's bitmap-font options, refusing a
 * module that states none, and refusing one that lacks the "Asia" group when the list needs it.
 */
#include "bench/bench_language.h"

#include <stdexcept>
#include <string>

#include "fonts/charset_groups.h"
#include "printer/module_front.h"

namespace bench {

BenchLanguage LoadLanguage(const std::filesystem::path &appFolder, const CharacterList &list) {
    const std::string name(list.language);
    BenchLanguage language;
    try {
        language.module = std::make_unique<kdx::LanguageModule>(appFolder, name);
    } catch (const std::exception &error) {
        throw std::runtime_error("cannot load the " + name + " module from " + appFolder.string() + ": " +
                                 error.what());
    }
    const auto prop = printer::ModuleFront(*language.module).fontCapabilities();
    if (!prop) throw std::runtime_error("the " + name + " module states no bitmap-font options");
    // Only the plane list has a negative asiaPosition, so this check applies just to the GB2312
    // and Big5 lists.
    if (list.asiaPosition >= 0 && !(*prop).asiaOffered())
        throw std::runtime_error("the " + name + " module does not offer the \"Asia\" group");
    language.prop = *prop;
    return language;
}

}  // namespace bench
