/*
 * Writes and reads the key=value lines a case child prints, in std::map key order. It formats
 * numbers to nine significant digits and hashes byte streams with 64-bit FNV-1a.
 */
#include "bench/case_figures.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace bench {

std::string FormatFigures(const CaseFigures &figures) {
    std::string text;
    for (const auto &[key, value] : figures) text += key + "=" + value + "\n";
    return text;
}

CaseFigures ParseFigures(const std::string &text) {
    CaseFigures figures;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) throw std::runtime_error("a benchmark case printed '" + line + "'");
        // Everything after the first '=' is kept, so a value may itself hold '='; a repeated key
        // keeps its last value.
        figures[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return figures;
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string Fnv1aHex(std::span<const std::uint8_t> bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    // Each byte is XORed in before the multiply by the FNV prime, and the product wraps modulo
    // 2^64.
    for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001b3ull;
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace bench
