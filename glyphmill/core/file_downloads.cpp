/*
 * Prepares whole-file downloads. It reads a file into a job's source buffer, checks object names
 * and font signatures, and turns the source into the printer command in the job's command buffer.
 * LoadSourceFile comes first; a Build function then consumes SourceBuffer and frees it. Name
 * checks go code point by code point, then test the name's byte length in the ANSI code page.
 */
#include "file_downloads.h"

#include <fstream>
#include <iterator>

#include "language_module.h"
#include "text_codec.h"
#include "wide_text.h"

namespace glyphmill {

bool LoadSourceFile(const std::string &path, printer_link::DownloadJob &job) {
    // Cleared first so that a failed open leaves no bytes from an earlier file behind.
    job.SourceBuffer.clear();
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    job.SourceBuffer.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // bad() catches a read error in the middle of the file; an empty file is refused as well.
    if (file.bad() || job.SourceBuffer.empty()) {
        job.SourceBuffer.clear();
        return false;
    }
    return true;
}

std::string FileTitle(const std::string &path) {
    // Only '/' separates folders, so "a\b.ttf" gets the title "a\b".
    const std::size_t slash = path.find_last_of('/');
    std::string title = slash == std::string::npos ? path : path.substr(slash + 1);
    // The dot is searched in the title, not the path, so "dir.v2/font" keeps "font" whole.
    const std::size_t dot = title.rfind('.');
    return dot == std::string::npos ? title : title.substr(0, dot);
}

namespace {

bool isControl(char16_t c) { return c < 0x20 || c == 0x7F; }

std::size_t characterWidth(std::u16string_view text, std::size_t at) {
    // A high surrogate with another unit after it counts as two units, so a code point beyond the
    // BMP is checked whole. A high surrogate at the very end counts as one.
    return at + 1 < text.size() && text[at] >= 0xD800 && text[at] <= 0xDBFF ? 2 : 1;
}

}  // namespace

std::string NameCharacterProblem(std::u16string_view character) {
    if (character.empty()) return {};
    // Only the first unit is tested here; ObjectNameProblem passes one code point at a time.
    if (isControl(character.front()))
        return "control character " + std::to_string(int(character.front())) + " would break the printer's command";
    if (character == u",") return "\",\" would end the name in the printer's command";
    // Asks the codec which parts of the character the ANSI code page cannot write.
    if (!kdx::unencodableCharacters(character).empty())
        return "code page " + std::to_string(kdx::ansiCodePage()) + " cannot write \"" + kdx::toUtf8(character) +
               "\"";
    return {};
}

bool IsObjectNameCharacter(std::u16string_view character) {
    return !character.empty() && NameCharacterProblem(character).empty();
}

std::string ObjectNameProblem(const std::u16string &name) {
    if (name.empty()) return "the name is empty";
    // Steps one code point at a time; the first bad character ends the check, with the whole name
    // quoted in the message.
    for (std::size_t i = 0; i < name.size(); i += characterWidth(name, i)) {
        const std::string problem = NameCharacterProblem(std::u16string_view(name).substr(i, characterWidth(name, i)));
        if (!problem.empty()) return "the name '" + kdx::toUtf8(name) + "': " + problem;
    }
    // Bytes are counted after conversion, so a character that takes two bytes uses two of the 8:
    // four such characters fill a name.
    if (kdx::toAnsi(name).size() > kMaxObjectNameBytes)
        return "the name '" + kdx::toUtf8(name) + "' is longer than " + std::to_string(kMaxObjectNameBytes) +
               " bytes in code page " + std::to_string(kdx::ansiCodePage());
    return {};
}

bool IsValidObjectName(const std::u16string &name) { return ObjectNameProblem(name).empty(); }

std::string FontFileProblem(const std::vector<uint8_t> &bytes) {
    // At least 12 bytes are needed before the 4-byte tag is read; shorter files are refused
    // outright.
    if (bytes.size() < 12) return "the file is too short to be a font";
    const std::string tag(bytes.begin(), bytes.begin() + 4);
    // The length-4 constructor keeps the zero bytes; a bare literal would stop at the first zero.
    if (tag == std::string("\0\1\0\0", 4) || tag == "true" || tag == "OTTO") return {};
    if (tag == "ttcf") return "the file is a font collection (.ttc); choose one TrueType or OpenType font file";
    return "the file is not a TrueType or OpenType font (its first bytes are no font signature)";
}

bool BuildTtfCommand(const kdx::LanguageModule *module, const std::u16string &name,
                     const std::string &memoryType, printer_link::DownloadJob &job) {
    auto length = module ? module->procedure<GetTtfFontLengthFn>("GetTtfFontLength") : nullptr;
    auto data = module ? module->procedure<GetTtfFontDataFn>("GetTtfFontData") : nullptr;
    bool built = false;
    // The module takes a 32-bit size, so a larger file builds nothing and the result is false.
    if (length && data && job.SourceBuffer.size() <= INT32_MAX) {
        const auto size = static_cast<int32_t>(job.SourceBuffer.size());
        int32_t bound = 0;
        // The first call asks for an upper bound on the stream's size; a bound of zero or below
        // gives an empty buffer.
        length(name.c_str(), size, &bound);
        job.CommandBuffer.assign(std::size_t(bound > 0 ? bound : 0), 0);
        int32_t written = 0;
        data(name.c_str(), memoryType == "RAM" ? 0 : 1, job.SourceBuffer.data(), size, job.CommandBuffer.data(),
             &written);
        // A written count outside 1..bound is treated as nothing written. built stays true, and
        // the caller sees an empty command buffer.
        job.CommandBuffer.resize(std::size_t(written > 0 && written <= bound ? written : 0));
        built = true;
    }
    // Swapping with an empty vector frees the memory; clear() would keep the capacity.
    std::vector<uint8_t>().swap(job.SourceBuffer);
    if (!built) job.CommandBuffer.clear();
    return built;
}

bool BuildDataCommand(const std::u16string &name, const std::string &memoryType, printer_link::DownloadJob &job) {
    if (job.SourceBuffer.empty()) {
        job.CommandBuffer.clear();
        return false;
    }
    std::vector<uint8_t> kept;
    kept.reserve(job.SourceBuffer.size());
    for (uint8_t byte : job.SourceBuffer)
        if (byte != 0x0D && byte != 0x0A) kept.push_back(byte);
    const std::u16string text = (memoryType == "RAM" ? u"~DER:" : u"~DEE:") + name + u".DAT," +
                                kdx::widen(std::to_string(kept.size() / 2)) + u",";
    const std::string header = kdx::toAnsi(text);
    job.CommandBuffer.assign(header.begin(), header.end());
    job.CommandBuffer.insert(job.CommandBuffer.end(), kept.begin(), kept.end());
    // The source is freed once its bytes are in the command.
    std::vector<uint8_t>().swap(job.SourceBuffer);
    return true;
}

}  // namespace glyphmill
