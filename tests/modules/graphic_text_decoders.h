// Readers of what the compression plug-in writes, written from the rules alone, so that its
// output can be checked by decoding it back: the KDXZ family's compressed hexadecimal rows,
// Base64, and CRC-16/XMODEM computed bit by bit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace graphic_text {

using Bytes = std::vector<std::uint8_t>;

// The rows of `imageBytes` bytes, `rowBytes` a row, that a compressed text stands for; nothing
// when the text breaks a rule: a count without its digit or over 400, a run past the end of
// its row, "," away from a byte boundary, ":" on the first row or inside one, any other
// character ("!" included), or a length other than imageBytes.
inline std::optional<Bytes> DecodeGrf(std::string_view text, std::size_t imageBytes, std::size_t rowBytes) {
    if (rowBytes == 0 || imageBytes % rowBytes != 0) return std::nullopt;
    const std::size_t rowDigits = 2 * rowBytes;
    Bytes rows;
    std::vector<int> row;  // the digits of the row being read
    std::size_t count = 0;
    auto finishRow = [&] {
        for (std::size_t i = 0; i < rowDigits; i += 2) rows.push_back(std::uint8_t(row[i] << 4 | row[i + 1]));
        row.clear();
    };
    for (const char c : text) {
        if (c >= 'G' && c <= 'Y') {
            count += std::size_t(c - 'G' + 1);
        } else if (c >= 'g' && c <= 'z') {
            count += 20 * std::size_t(c - 'g' + 1);
        } else if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) {
            const std::size_t run = count == 0 ? 1 : count;
            if (count > 400 || row.size() + run > rowDigits) return std::nullopt;
            row.insert(row.end(), run, c <= '9' ? c - '0' : c - 'A' + 10);
            count = 0;
            if (row.size() == rowDigits) finishRow();
        } else if (c == ',') {
            if (count != 0 || row.size() % 2 != 0) return std::nullopt;
            row.resize(rowDigits, 0);
            finishRow();
        } else if (c == ':') {
            if (count != 0 || !row.empty() || rows.empty()) return std::nullopt;
            rows.insert(rows.end(), rows.end() - std::ptrdiff_t(rowBytes), rows.end());
        } else {
            return std::nullopt;
        }
        if (rows.size() > imageBytes) return std::nullopt;
    }
    if (count != 0 || !row.empty() || rows.size() != imageBytes) return std::nullopt;
    return rows;
}

// Standard Base64 with padding and no line breaks; nothing for any other text.
inline std::optional<Bytes> DecodeBase64(std::string_view text) {
    constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    if (text.size() % 4 != 0) return std::nullopt;
    Bytes bytes;
    for (std::size_t at = 0; at < text.size(); at += 4) {
        const bool last = at + 4 == text.size();
        std::uint32_t group = 0;
        int padding = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text[at + std::size_t(i)];
            const std::size_t value = kAlphabet.find(c);
            if (c == '=' && last && i >= 2) {
                ++padding;
            } else if (value == std::string_view::npos || padding > 0) {
                return std::nullopt;
            }
            group = group << 6 | std::uint32_t(value == std::string_view::npos ? 0 : value);
        }
        bytes.push_back(std::uint8_t(group >> 16));
        if (padding < 2) bytes.push_back(std::uint8_t(group >> 8));
        if (padding < 1) bytes.push_back(std::uint8_t(group));
    }
    return bytes;
}

// CRC-16/XMODEM: polynomial 0x1021, initial 0, most significant bit first, no final XOR.
inline std::uint16_t Crc16Xmodem(std::string_view text) {
    std::uint16_t crc = 0;
    for (const char c : text) {
        crc ^= std::uint16_t(std::uint8_t(c) << 8);
        for (int bit = 0; bit < 8; ++bit) crc = std::uint16_t(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

}  // namespace graphic_text
