/*
 * Reads and edits one INI file line by line. loadLines splits the file into Line records that keep
 * their own terminators, parse sorts each line body into section, entry or other, and find and
 * write both walk those records looking for the first section of the given name. find only reads.
 * write holds one mutex shared across the process, patches a single line or inserts one or two,
 * joins every raw line back together and hands the text to SaveFileAtomically. Both reread the
 * file on every call, so nothing is cached between calls.
 */
#include "platform/profile_store.h"

#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/atomic_file.h"

namespace platform {
namespace {

// parse strips this prefix from every line body, not only the first, so a byte order mark never
// becomes part of a section name or key.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t";

// An empty or all-blank text gives an empty view. Otherwise "  a b \t" gives "a b": inner blanks
// stay and only spaces and tabs count as blanks.
std::string_view trimmed(std::string_view text) {
    size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// Only A to Z are folded, so bytes of multi-byte UTF-8 characters compare exactly.
char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

// One line of the file as it was read, terminator included, so untouched lines are written
// back exactly.
struct Line {
    std::string raw;

    // LF is removed first and then CR, so "x\r\n" and "x\n" both give "x". A lone trailing "\r"
    // with no LF is removed as well.
    std::string_view body() const {
        std::string_view text = raw;
        if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        return text;
    }
    // Only the last line of a file can lack its terminator, because loadLines cuts after each
    // '\n'.
    bool hasTerminator() const { return !raw.empty() && raw.back() == '\n'; }
};

struct ParsedLine {
    enum Kind { Other, Section, Entry } kind = Other;
    std::string_view name;   // section name or key
    std::string_view value;  // entry value, white space and quotes removed
};

// Worked example: the line "  Port = \"9100\" " gives Entry, name "Port", value "9100". Comment
// lines, blank lines, lines without '=' and a '[' with no ']' all give Other. The views point into
// body, which write relies on to measure indentation.
ParsedLine parse(std::string_view body) {
    if (body.substr(0, kUtf8Bom.size()) == kUtf8Bom) body.remove_prefix(kUtf8Bom.size());
    std::string_view text = trimmed(body);
    if (text.empty() || text.front() == ';' || text.front() == '#') return {};
    if (text.front() == '[') {
        size_t close = text.find(']');
        if (close == std::string_view::npos) return {};
        // Text after ']' is ignored, so "[ Net ] x" names section "Net".
        return {ParsedLine::Section, trimmed(text.substr(1, close - 1)), {}};
    }
    size_t equals = text.find('=');
    if (equals == std::string_view::npos) return {};
    std::string_view value = trimmed(text.substr(equals + 1));
    // Quotes are removed only when both ends hold the same quote character, so "'a\"" stays as it
    // is. A single quote character on its own (size 1) is kept.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    // The key is everything before the first '=', trimmed. "=x" is therefore an Entry with an
    // empty name, and "a=b=c" has key "a" and value "b=c".
    return {ParsedLine::Entry, trimmed(text.substr(0, equals)), value};
}

// The file's lines; nothing when the file exists but cannot be read.
std::optional<std::vector<Line>> loadLines(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code error;
        // A file that cannot be opened but is known not to exist reads as no lines. A failing
        // existence check, or a file that exists but will not open, gives nothing.
        if (!std::filesystem::exists(file, error) && !error) return std::vector<Line>{};
        return std::nullopt;
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return std::nullopt;
    std::vector<Line> lines;
    const std::string text = content.str();
    size_t start = 0;
    // Each piece ends just after its '\n', so "a\nb" becomes "a\n" and "b", and joining the raw
    // texts gives back the file byte for byte.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back({text.substr(start, end - start)});
        start = end;
    }
    return lines;
}

// Forbidden characters are looked for in the untrimmed name, and a name made only of blanks is
// refused.
bool validName(std::string_view name, std::string_view forbidden) {
    return !trimmed(name).empty() && name.find_first_of(forbidden) == std::string_view::npos;
}

// Writes the text as the whole file: complete or untouched, through a symbolic link to its
// target, the file's permissions and owner kept.
bool replaceFile(const std::filesystem::path &file, std::string_view text) {
    try {
        SaveFileAtomically(file, text);
        return true;
    } catch (const SaveError &) {
        return false;
    }
}

// This is a function-local static, so one mutex serves every ProfileStore and every file in the
// process.
std::mutex &writeMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

ProfileStore::ProfileStore(std::filesystem::path file) : file_(std::move(file)) {}

// This takes no lock. A concurrent write still leaves either the old or the new whole file to
// read, because the file is replaced whole.
std::optional<std::string> ProfileStore::find(std::string_view section,
                                              std::string_view key) const {
    std::optional<std::vector<Line>> lines = loadLines(file_);
    if (!lines) return std::nullopt;
    section = trimmed(section);
    key = trimmed(key);
    bool inSection = false;
    bool seenSection = false;
    for (const Line &line : *lines) {
        ParsedLine parsed = parse(line.body());
        if (parsed.kind == ParsedLine::Section) {
            // Only the first section of a name counts, as with the classic profile functions.
            if (inSection) return std::nullopt;
            // seenSection keeps a later duplicate of the same section name from opening the search
            // again.
            inSection = !seenSection && sameName(parsed.name, section);
            seenSection = seenSection || inSection;
        } else if (inSection && parsed.kind == ParsedLine::Entry && sameName(parsed.name, key)) {
            return std::string(parsed.value);
        }
    }
    return std::nullopt;
}

std::string ProfileStore::read(std::string_view section, std::string_view key,
                               std::string_view fallback) const {
    std::optional<std::string> value = find(section, key);
    return value ? *value : std::string(fallback);
}

// The value and names are checked before the lock is taken. The file is reloaded under the lock,
// so two threads never edit the same stale copy.
bool ProfileStore::write(std::string_view section, std::string_view key, std::string_view value) {
    if (!validName(section, "\r\n]") || !validName(key, "\r\n=") ||
        value.find_first_of("\r\n") != std::string_view::npos)
        return false;
    section = trimmed(section);
    key = trimmed(key);

    std::lock_guard<std::mutex> lock(writeMutex());
    std::optional<std::vector<Line>> loaded = loadLines(file_);
    if (!loaded) return false;
    std::vector<Line> &lines = *loaded;
    // Only the first line decides the terminator for new lines. A file whose first line ends in
    // "\r\n" gets "\r\n" on every inserted line.
    bool crlf = !lines.empty() && lines.front().raw.size() >= 2 &&
                lines.front().raw.compare(lines.front().raw.size() - 2, 2, "\r\n") == 0;
    const std::string newline = crlf ? "\r\n" : "\n";

    // Locate the first section of that name, its matching key and its last entry.
    std::optional<size_t> header, match, lastEntry;
    for (size_t i = 0; i < lines.size(); ++i) {
        ParsedLine parsed = parse(lines[i].body());
        if (parsed.kind == ParsedLine::Section) {
            // The scan stops at the header after the matching section, so later duplicate sections
            // are never touched.
            if (header) break;
            // lastEntry starts at the header, so a new key in an empty section is inserted right
            // after the header line.
            if (sameName(parsed.name, section)) header = lastEntry = i;
        } else if (header && parsed.kind == ParsedLine::Entry) {
            lastEntry = i;
            if (!match && sameName(parsed.name, key)) match = i;
        }
    }

    auto entryLine = [&](std::string_view name) { return std::string(name) + "=" + std::string(value); };
    if (match) {
        Line &line = lines[*match];
        std::string_view body = line.body();
        // The terminator is whatever follows the body: "\r\n", "\n" or nothing for a final line
        // without one.
        std::string terminator = line.raw.substr(body.size());
        ParsedLine parsed = parse(body);
        // indent counts any byte order mark and leading blanks in front of the key. Example: "
        // Port = 1\r\n" set to 2 becomes "  Port=2\r\n", keeping the key's spelling but not the
        // spacing around '=' or any quotes.
        size_t indent = size_t(parsed.name.data() - body.data());
        line.raw = std::string(body.substr(0, indent)) + entryLine(parsed.name) + terminator;
    } else if (header) {
        size_t at = *lastEntry;
        // When the section's last entry is the file's final line and has no terminator, it gets
        // one first; otherwise the new entry would be joined onto it.
        if (!lines[at].hasTerminator()) lines[at].raw += newline;
        lines.insert(lines.begin() + long(at + 1), Line{entryLine(key) + newline});
    } else {
        if (!lines.empty() && !lines.back().hasTerminator()) lines.back().raw += newline;
        // A new section and its key always go at the end of the file.
        lines.push_back({"[" + std::string(section) + "]" + newline});
        lines.push_back({entryLine(key) + newline});
    }

    std::string text;
    for (const Line &line : lines) text += line.raw;
    // The result reports only whether the save succeeded. When it fails, the file on disk stays as
    // it was.
    return replaceFile(file_, text);
}

}  // namespace platform
