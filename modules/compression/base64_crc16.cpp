// Base64DataEncodeCRC16: bytes as Base64 text followed by ":" and the text's CRC-16/XMODEM.
#include <array>
#include <cstddef>
#include <cstdint>

#include "modules/compression/datacompress.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kHexDigits[] = "0123456789ABCDEF";

// CRC-16/XMODEM a byte at a time: polynomial 0x1021, most significant bit first.
constexpr std::array<std::uint16_t, 256> MakeCrcTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        // Each entry is the byte shifted through eight steps of the polynomial, so Crc16 can
        // advance a whole byte with one lookup.
        unsigned crc = byte << 8;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
        table[byte] = static_cast<std::uint16_t>(crc);
    }
    return table;
}
constexpr std::array<std::uint16_t, 256> kCrcTable = MakeCrcTable();

std::uint16_t Crc16(const std::uint8_t *text, std::size_t length) {
    std::uint16_t crc = 0;
    // The table index is the high byte of the running CRC XORed with the next byte, the MSB-first
    // update that matches the table.
    for (std::size_t i = 0; i < length; ++i)
        crc = static_cast<std::uint16_t>((crc << 8) ^ kCrcTable[((crc >> 8) ^ text[i]) & 0xFF]);
    return crc;
}

std::size_t PutBase64(const std::uint8_t *bytes, std::size_t length, std::uint8_t *out) {
    std::size_t used = 0;
    std::size_t at = 0;
    for (; at + 3 <= length; at += 3) {
        const unsigned group = (unsigned(bytes[at]) << 16) | (unsigned(bytes[at + 1]) << 8) | bytes[at + 2];
        out[used++] = kAlphabet[(group >> 18) & 63];
        out[used++] = kAlphabet[(group >> 12) & 63];
        out[used++] = kAlphabet[(group >> 6) & 63];
        out[used++] = kAlphabet[group & 63];
    }
    // A one-byte tail gives two characters and "==", and a two-byte tail gives three and "=": "M"
    // (0x4D) encodes as "TQ==".
    if (at < length) {
        const bool two = at + 1 < length;
        const unsigned group = (unsigned(bytes[at]) << 16) | (two ? unsigned(bytes[at + 1]) << 8 : 0u);
        out[used++] = kAlphabet[(group >> 18) & 63];
        out[used++] = kAlphabet[(group >> 12) & 63];
        out[used++] = two ? kAlphabet[(group >> 6) & 63] : '=';
        out[used++] = '=';
    }
    return used;
}

}  // namespace

extern "C" int Base64DataEncodeCRC16(const uint8_t *bytes, int32_t length, uint8_t *out, int32_t *capacity) {
    if ((!bytes && length > 0) || !out || !capacity || length < 0 || *capacity < 0) return KDX_COMPRESS_BAD_INPUT;
    // Checked before any write, so a refusal leaves out and capacity as they were: 4 input bytes
    // need (6 / 3) * 4 + 5 = 13, which is eight Base64 characters plus ":" and four digits.
    if (KDX_BASE64_CRC16_BOUND(length) > *capacity) return KDX_COMPRESS_NO_ROOM;
    std::size_t used = PutBase64(bytes, static_cast<std::size_t>(length), out);
    // The CRC covers the Base64 text just written, not the input bytes.
    const std::uint16_t crc = Crc16(out, used);
    out[used++] = ':';
    // High nibble first: 0x31C3 becomes "31C3".
    for (int shift = 12; shift >= 0; shift -= 4) out[used++] = static_cast<std::uint8_t>(kHexDigits[(crc >> shift) & 0x0F]);
    *capacity = static_cast<int32_t>(used);
    return KDX_COMPRESS_OK;
}
