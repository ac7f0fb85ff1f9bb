/*
 * Splits a watch file's text into entries labelled "file:line", then parses each entry into a port
 * choice. Parsing fails at the first bad entry, with its origin put in front of the cause.
 * WatchFileEntries only splits and filters; ParseWatchEntries does the parsing.
 */
#include "beaconry/core/watch_list.h"

namespace beaconry {
namespace {

std::string_view trimmed(std::string_view text) {
    // Only ASCII white space counts as blank; other bytes, such as UTF-8 spaces, stay in the line.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::vector<WatchEntry> WatchFileEntries(std::string_view text, std::string_view fileName) {
    std::vector<WatchEntry> entries;
    std::size_t number = 0;
    while (!text.empty()) {
        // Every line is counted, skipped ones included, so an entry on the third line reads
        // "printers.txt:3" even after a blank line and a comment.
        ++number;
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // With no newline left, the rest was the last line; a trailing newline leaves text empty
        // and adds no extra line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // The "#" is tested after trimming, so an indented comment is skipped too.
        if (line.empty() || line.front() == '#') continue;
        entries.push_back({std::string(line), std::string(fileName) + ":" + std::to_string(number)});
    }
    return entries;
}

platform::Result<std::vector<PortChoice>> ParseWatchEntries(const std::vector<WatchEntry> &entries) {
    std::vector<PortChoice> choices;
    for (const WatchEntry &entry : entries) {
        platform::Result<PortChoice> choice = ParsePrinterParameters(entry.parameters);
        // Stops at the first failure; the choices gathered so far are dropped.
        if (!choice) return platform::Failure{entry.origin + ": " + choice.cause()};
        choices.push_back(*choice);
    }
    return choices;
}

}  // namespace beaconry
