#include "glyphmill/cli/parse_error_words.h"

#include <CLI/CLI.hpp>
#include <sstream>
#include <vector>

#include "glyphmill/cli/option_values.h"

namespace glyphmill::cli {
namespace {

// The option a message of the library starts with ("--name: ..."), or empty.
std::string leadingOption(const std::string &text) {
    const std::size_t colon = text.find(": ");
    if (colon == std::string::npos || !text.starts_with('-')) return {};
    return text.substr(0, colon);
}

// What follows the last ": " of a message: the words the library quotes.
std::string tail(const std::string &text) {
    const std::size_t colon = text.rfind(": ");
    return colon == std::string::npos ? text : text.substr(colon + 2);
}

}  // namespace

std::string ParseErrorWords(const CLI::ParseError &error) {
    const std::string text = error.what();
    if (dynamic_cast<const CLI::ExtrasError *>(&error)) {
        // The library lists them last first, since the line is handed to it backwards.
        std::vector<std::string> extras;
        std::istringstream words(tail(text));
        for (std::string word; words >> word;) extras.insert(extras.begin(), "'" + word + "'");
        return (extras.size() == 1 ? "unknown option " : "unknown options ") + SentenceList(extras);
    }
    if (dynamic_cast<const CLI::ArgumentMismatch *>(&error)) {
        const std::string option = leadingOption(text);
        if (option.empty()) return "an option is given the wrong number of values";
        if (text.find("At Most") != std::string::npos) return option + " is given more than once";
        return option + " needs a value";
    }
    if (dynamic_cast<const CLI::ConversionError *>(&error)) {
        // "Could not convert: --json = maybe": a switch given a value.
        const std::string subject = tail(text);
        const std::size_t equals = subject.find(" = ");
        if (equals != std::string::npos)
            return subject.substr(0, equals) + " is a switch and takes no value ('" + subject.substr(equals + 3) + "')";
        return leadingOption(text).empty() ? "a switch takes no value" : leadingOption(text) + " is a switch and takes no value";
    }
    return text;  // our validators' refusals already read "--option: 'TEXT' is not WHAT"
}

}  // namespace glyphmill::cli
