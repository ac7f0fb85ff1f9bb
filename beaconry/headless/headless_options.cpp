/*
 * Parses the headless command line with CLI11 into HeadlessOptions. It then checks the language,
 * gathers the --watch values and the watch file's lines into one list of entries, and parses them
 * as port choices. Last it reads the metrics address. Every mistake comes back as a Failure
 * carrying a message for the user rather than as an exception.
 */
#include "beaconry/headless/headless_options.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <sstream>

#include "beaconry/core/interface_language.h"
#include "beaconry/core/watch_list.h"

namespace beaconry {

platform::Result<HeadlessOptions> ParseHeadlessOptions(const std::vector<std::string> &arguments) {
    CLI::App app{"beaconry --headless"};
    bool headless = false;
    HeadlessOptions options;
    std::string language, metrics, watchFile;
    std::vector<std::string> watches;
    bool noCups = false;
    app.add_flag("--headless", headless);
    app.add_flag("--once", options.once);
    app.add_flag("--json", options.json);
    app.add_option("--language", language);
    // Each --watch takes exactly one value, so several parameter lists need --watch repeated.
    app.add_option("--watch", watches)->allow_extra_args(false);
    app.add_option("--watch-file", watchFile);
    app.add_option("--metrics", metrics);
    app.add_flag("--no-cups", noCups);
    // CLI11's parse of a vector expects the arguments in reverse order, because it takes them from
    // the back.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        // Unknown options and missing values arrive as a ParseError.
        app.parse(reversed);
    } catch (const CLI::ParseError &error) {
        return platform::Failure{error.what()};
    }
    if (!headless) return platform::Failure{"--headless is missing"};
    options.cups = !noCups;
    // An empty --language value counts as no --language at all.
    if (!language.empty()) {
        options.language = LanguageFromOption(language);
        if (!options.language) return platform::Failure{"--language takes en, zh_CN or zh_TW, not \"" + language + "\""};
    }
    std::vector<WatchEntry> entries;
    // The --watch values come first in the order given, then the file's lines; the origin repeats
    // the parameters so that a message shows which one failed.
    for (const std::string &watch : watches) entries.push_back({watch, "--watch " + watch});
    if (!watchFile.empty()) {
        // Binary mode keeps the bytes as they are; a "\r" before each "\n" is removed by the
        // trimming in WatchFileEntries.
        std::ifstream in(watchFile, std::ios::binary);
        if (!in) return platform::Failure{"cannot read the watch file " + watchFile};
        std::ostringstream text;
        text << in.rdbuf();
        for (WatchEntry &entry : WatchFileEntries(text.str(), watchFile)) entries.push_back(std::move(entry));
    }
    platform::Result<std::vector<PortChoice>> choices = ParseWatchEntries(entries);
    if (!choices) return platform::Failure{choices.cause()};
    options.watches = *choices;
    // Origins are copied only after every entry parsed, so watchOrigins[i] belongs to watches[i].
    for (const WatchEntry &entry : entries) options.watchOrigins.push_back(entry.origin);
    if (!metrics.empty()) {
        platform::Result<ListenAddress> address = ParseListenAddress(metrics);
        if (!address) return platform::Failure{"--metrics: " + address.cause()};
        options.metrics = *address;
    }
    return options;
}

}  // namespace beaconry
