// The command-line reader's refusals in this program's own words: which option, what was
// typed and what is wrong, never the reader library's phrasing ("At Most 1 required").
#pragma once

#include <string>

namespace CLI {
class ParseError;
}

namespace glyphmill::cli {

// "--name is given more than once", "--memory needs a value", "unknown option '-x'", ...;
// a refusal of one of our own checks ("--memory: 'ROM' is not a memory type ...") as it is.
std::string ParseErrorWords(const CLI::ParseError &error);

}  // namespace glyphmill::cli
