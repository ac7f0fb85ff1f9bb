// The compression plug-in, loaded from the program folder like the host loads it: its two
// procedures' texts pinned on small rows, decoded back to their input on many more, and the
// capacity it is given never passed.
#include "modules/host/compression_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/link/support/temp_dir.h"
#include "tests/modules/graphic_text_decoders.h"

namespace {

using graphic_text::Bytes;

// The function-local static loads the plug-in once, on first use, and every test shares it. If
// loading failed, each call throws again with the cause, so tests fail instead of calling through
// a missing library.
const kdx::CompressionLibrary &Plugin() {
    static const platform::Result<kdx::CompressionLibrary> library = kdx::LoadCompression(KDX_TEST_APP_DIR);
    if (!library) throw std::runtime_error(library.cause());
    return *library;
}

// Concatenates `row` `times` times; for example, a 4-byte row repeated 50 times gives 200 bytes.
Bytes Repeat(std::initializer_list<uint8_t> row, std::size_t times) {
    Bytes rows;
    for (std::size_t i = 0; i < times; ++i) rows.insert(rows.end(), row);
    return rows;
}

Bytes Filled(std::size_t count, uint8_t value) { return Bytes(count, value); }

// Every buffer byte starts as kSentinel, so any byte the plug-in writes shows up as a difference.
// The kGuard bytes past the room catch writes beyond the capacity passed in.
constexpr uint8_t kSentinel = 0xA5;
constexpr std::size_t kGuard = 32;

// One call into a buffer of `room` bytes followed by guard bytes, all preset.
struct Call {
    // Stays -1 only if no call was made.
    int result = -1;
    // In and out: set to the room before the call and overwritten with the bytes used.
    int32_t length = 0;
    std::vector<uint8_t> buffer;
    std::size_t room = 0;

    std::string text() const { return std::string(buffer.begin(), buffer.begin() + length); }
    // Checks only the guard bytes; the room itself may be written.
    bool guardsIntact() const {
        for (std::size_t i = room; i < buffer.size(); ++i)
            if (buffer[i] != kSentinel) return false;
        return true;
    }
    // A refused call must leave every byte, room included, and the capacity value as they were.
    bool untouched() const {
        for (const uint8_t byte : buffer)
            if (byte != kSentinel) return false;
        return length == int32_t(room);
    }
};

Call Grf(const Bytes &rows, int32_t rowBytes, std::size_t room) {
    Call call;
    call.room = room;
    call.buffer.assign(room + kGuard, kSentinel);
    call.length = int32_t(room);
    // The capacity is passed by pointer to `length`, so the plug-in reads the room from it and
    // writes back the length used.
    call.result = Plugin().grfDataCompress()(rows.data(), int32_t(rows.size()), rowBytes, call.buffer.data(), &call.length);
    return call;
}

Call Base64(const Bytes &bytes, std::size_t room) {
    Call call;
    call.room = room;
    call.buffer.assign(room + kGuard, kSentinel);
    call.length = int32_t(room);
    call.result = Plugin().base64DataEncodeCrc16()(bytes.data(), int32_t(bytes.size()), call.buffer.data(), &call.length);
    return call;
}

// The text of rows compressed into ample room.
std::string GrfText(const Bytes &rows, int32_t rowBytes) {
    // The round-trip test bounds the text by 2 bytes per input byte, so this room always fits. The
    // +16 keeps the room nonzero for empty input.
    const Call call = Grf(rows, rowBytes, 2 * rows.size() + 16);
    EXPECT_EQ(call.result, KDX_COMPRESS_OK);
    EXPECT_TRUE(call.guardsIntact());
    // An empty result on failure makes the caller's comparison fail readably.
    return call.result == KDX_COMPRESS_OK ? call.text() : std::string();
}

// Rows of `width` dots as the payload has them: ceil(width / 8) bytes, the bits past the width 0.
Bytes RandomRows(int width, int height, unsigned seed, int inkPercent) {
    // A fixed seed makes each random picture repeatable.
    std::mt19937 random(seed);
    // Rounds up: a width of 9 dots takes 2 bytes. Only x < width is ever set, so the padding bits
    // stay 0.
    const std::size_t rowBytes = (std::size_t(width) + 7) / 8;
    Bytes rows(rowBytes * std::size_t(height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (int(random() % 100) < inkPercent) rows[std::size_t(y) * rowBytes + std::size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
    return rows;
}

TEST(CompressionPlugin, LoadsFromTheProgramFolderWithBothProcedures) {
    const platform::Result<kdx::CompressionLibrary> library = kdx::LoadCompression(KDX_TEST_APP_DIR);
    ASSERT_TRUE(library) << library.cause();
    EXPECT_NE(library->grfDataCompress(), nullptr);
    EXPECT_NE(library->base64DataEncodeCrc16(), nullptr);
    // A pure path join: "/opt/app" gives "/opt/app/Datacompress.so".
    EXPECT_EQ(kdx::CompressionLibrary::fileFor("/opt/app"), std::filesystem::path("/opt/app/Datacompress.so"));
}

// An empty folder fails with the missing file's full path in the cause.
TEST(CompressionPlugin, AMissingPluginOrProcedureIsNamed) {
    test_support::TempDir folder;
    const platform::Result<kdx::CompressionLibrary> missing = kdx::LoadCompression(folder.path());
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.cause().find((folder / "Datacompress.so").string()), std::string::npos) << missing.cause();

    // A shared library of another kind under the plug-in's name: it loads, its procedures are not there.
    std::filesystem::copy_file(std::filesystem::path(KDX_TEST_APP_DIR) / "DLL" / "KDXZ.so", folder / "Datacompress.so");
    const platform::Result<kdx::CompressionLibrary> foreign = kdx::LoadCompression(folder.path());
    ASSERT_FALSE(foreign);
    // This library loads, but the cause then names the procedure it lacks.
    EXPECT_NE(foreign.cause().find("lacks the procedure GRFDataCompress"), std::string::npos) << foreign.cause();
}

TEST(GrfCompression, TextsFollowTheRepeatRules) {
    struct Case {
        const char *what;
        Bytes rows;
        int32_t rowBytes;
        const char *text;
    };
    // 22 bytes are 44 hex digits: one '0' followed by 43 'F's.
    Bytes fortyThree = Filled(22, 0xFF);
    fortyThree[0] = 0x0F;
    // From these cases: a letter before a digit counts repeats, with I=3, J=4, K=5, g=20, h=40 and
    // z=400, and letters add up. 43 is h+I, 420 is z+g, and 402 is z plus two plain F's. ','
    // covers the zero bytes that end a row, and ':' repeats the row before.
    const Case cases[] = {
        {"digits without repeats", {0x12, 0x34}, 2, "1234"},
        {"two equal digits stay plain", {0xFF, 0x12}, 2, "FF12"},
        {"a count from three on", {0x11, 0x1F}, 2, "I1F"},
        {"four of a kind", {0xFF, 0xFF}, 2, "JF"},
        {"43 is hI", fortyThree, 22, "0hIF"},
        {"twenty", Filled(10, 0xAA), 10, "gA"},
        {"402 digits split after 400", Filled(201, 0xFF), 201, "zFFF"},
        {"420 digits", Filled(210, 0xFF), 210, "zFgF"},
        {"zeros to the end of the row", {0xA0, 0x00, 0x00}, 3, "A0,"},
        {"zeros before ink are counted", {0x00, 0x00, 0x0A}, 3, "K0A"},
        {"an empty row and its repeats", Filled(6, 0), 2, ",::"},
        {"a repeated row", {0xFF, 0xFF, 0xFF, 0xFF}, 2, "JF:"},
        {"rows that differ", {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00}, 3, "FF00FF00FF,"},
        {"one black dot", {0x80}, 1, "80"},
        {"one white dot", {0x00}, 1, ","},
        {"no rows", {}, 4, ""},
    };
    for (const Case &c : cases) EXPECT_EQ(GrfText(c.rows, c.rowBytes), c.text) << c.what;
}

// Each picture must compress and decode back exactly. The text must never be longer than plain
// hex, 2 digits per byte, and must never contain '!'.
TEST(GrfCompression, EveryPictureDecodesBackExactly) {
    struct Case {
        const char *what;
        Bytes rows;
        int width;
    };
    std::vector<Case> cases = {
        {"one dot", {0x80}, 1},
        {"all white", Filled(13 * 40, 0x00), 100},
        {"all black, whole bytes", Filled(25 * 30, 0xFF), 200},
        {"repeated rows", Repeat({0xC3, 0x00, 0x7E, 0x80}, 50), 25},
        {"a long row of one value past 400 digits", Filled(3 * 500, 0x55), 4000},
    };
    // 9 widths × 5 ink levels give 45 random pictures of 17 rows. Widths 1, 7, 9, 31 and 33 leave
    // padding bits in the last byte. Ink 0 and 100 give all white and all black.
    for (const int width : {1, 7, 8, 9, 10, 31, 33, 100, 813})
        for (const int ink : {0, 3, 50, 97, 100})
            cases.push_back({"random", RandomRows(width, 17, unsigned(width * 131 + ink), ink), width});
    for (const Case &c : cases) {
        const std::size_t rowBytes = (std::size_t(c.width) + 7) / 8;
        SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(c.width) + " dots wide");
        const std::string text = GrfText(c.rows, int32_t(rowBytes));
        EXPECT_EQ(text.find('!'), std::string::npos);
        EXPECT_LE(text.size(), 2 * c.rows.size());
        const auto decoded = graphic_text::DecodeGrf(text, c.rows.size(), rowBytes);
        ASSERT_TRUE(decoded.has_value()) << text.substr(0, 200);
        EXPECT_EQ(*decoded, c.rows);
    }
}

// The exact room is measured with ample room first. That size must succeed; one byte less must be
// refused, leaving the buffer and the capacity unchanged. For example, {0x80} compresses to "80",
// so room 1 fails.
TEST(GrfCompression, OneByteTooLittleRoomFailsAndWritesNothing) {
    struct Case {
        Bytes rows;
        int32_t rowBytes;
    };
    const Case cases[] = {{RandomRows(100, 9, 1, 40), 13}, {Filled(40, 0), 4}, {Repeat({0x12, 0x34}, 8), 2}, {{0x80}, 1}};
    for (const Case &c : cases) {
        const std::size_t exact = GrfText(c.rows, c.rowBytes).size();
        SCOPED_TRACE(exact);
        const Call fits = Grf(c.rows, c.rowBytes, exact);
        EXPECT_EQ(fits.result, KDX_COMPRESS_OK);
        EXPECT_EQ(std::size_t(fits.length), exact);
        EXPECT_TRUE(fits.guardsIntact());
        const Call tooSmall = Grf(c.rows, c.rowBytes, exact - 1);
        EXPECT_EQ(tooSmall.result, KDX_COMPRESS_NO_ROOM);
        EXPECT_TRUE(tooSmall.untouched());
    }
}

// Each case breaks one argument. "A part row" is 12 bytes that are not a whole number of 5-byte
// rows. The result must be BAD_INPUT, with the capacity and all 64 output bytes unchanged.
TEST(GrfCompression, RefusesBrokenArgumentsWritingNothing) {
    const Bytes rows(12, 0x3C);
    uint8_t out[64];
    struct Case {
        const char *what;
        const uint8_t *rows;
        int32_t length, rowBytes;
        uint8_t *out;
        bool withCapacity;
        int32_t capacity;
    };
    const Case cases[] = {
        {"no rows", nullptr, 12, 4, out, true, 64},       {"no output", rows.data(), 12, 4, nullptr, true, 64},
        {"no capacity", rows.data(), 12, 4, out, false, 0}, {"negative length", rows.data(), -4, 4, out, true, 64},
        {"no row width", rows.data(), 12, 0, out, true, 64}, {"negative row width", rows.data(), 12, -4, out, true, 64},
        {"a part row", rows.data(), 12, 5, out, true, 64},   {"negative capacity", rows.data(), 12, 4, out, true, -1},
    };
    for (const Case &c : cases) {
        std::fill(std::begin(out), std::end(out), kSentinel);
        // A copy the plug-in might write back. It is checked against the case's value after the
        // call.
        int32_t capacity = c.capacity;
        EXPECT_EQ(Plugin().grfDataCompress()(c.rows, c.length, c.rowBytes, c.out, c.withCapacity ? &capacity : nullptr),
                  KDX_COMPRESS_BAD_INPUT)
            << c.what;
        EXPECT_EQ(capacity, c.capacity) << c.what;
        for (const uint8_t byte : out) ASSERT_EQ(byte, kSentinel) << c.what;
    }
}

TEST(Base64Crc16, TheCrcIsXmodemOfTheText) {
    // The well-known check value of CRC-16/XMODEM, which proves the test's own CRC routine before
    // it is trusted.
    EXPECT_EQ(graphic_text::Crc16Xmodem("123456789"), 0x31C3);
    struct Case {
        const char *input, *base64;
    };
    const Case cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    // The expected text is standard Base64 followed by ':' and the 4-digit uppercase hex CRC of
    // the Base64 text, not of the input. Empty input gives only ':' and the CRC of the empty
    // string.
    for (const Case &c : cases) {
        const std::string input = c.input;
        const Call call = Base64(Bytes(input.begin(), input.end()), 64);
        ASSERT_EQ(call.result, KDX_COMPRESS_OK) << c.input;
        char crc[8];
        std::snprintf(crc, sizeof crc, ":%04X", graphic_text::Crc16Xmodem(c.base64));
        EXPECT_EQ(call.text(), std::string(c.base64) + crc) << c.input;
        // No ":B64:" header may appear; the plug-in writes only Base64 and CRC.
        EXPECT_EQ(call.text().find(":B64:"), std::string::npos);
        EXPECT_TRUE(call.guardsIntact());
    }
}

TEST(Base64Crc16, EveryLengthDecodesBackWithItsCrc) {
    std::mt19937 random(11);
    // The length steps by 1 + length / 10: 0 to 10 one at a time, then 12, 14 and so on, up to
    // 199.
    for (std::size_t length = 0; length < 200; length += 1 + length / 10) {
        Bytes bytes(length);
        for (uint8_t &byte : bytes) byte = uint8_t(random());
        SCOPED_TRACE(length);
        const Call call = Base64(bytes, std::size_t(KDX_BASE64_CRC16_BOUND(length)));
        ASSERT_EQ(call.result, KDX_COMPRESS_OK);
        // The bound macro must equal the written length exactly, not just exceed it.
        EXPECT_EQ(std::size_t(call.length), std::size_t(KDX_BASE64_CRC16_BOUND(length))) << "the bound is exact";
        const std::string text = call.text();
        ASSERT_GE(text.size(), 5u);
        const std::string base64 = text.substr(0, text.size() - 5);
        EXPECT_EQ(text[text.size() - 5], ':');
        char crc[8];
        std::snprintf(crc, sizeof crc, "%04X", graphic_text::Crc16Xmodem(base64));
        EXPECT_EQ(text.substr(text.size() - 4), crc);
        EXPECT_EQ(graphic_text::DecodeBase64(base64), bytes);
    }
}

TEST(Base64Crc16, OneByteTooLittleRoomFailsAndWritesNothing) {
    // Length 0 is included: even the CRC-only text is refused with one byte less room.
    for (const std::size_t length : {0u, 1u, 2u, 3u, 100u}) {
        const Bytes bytes(length, 0x42);
        const std::size_t exact = std::size_t(KDX_BASE64_CRC16_BOUND(length));
        EXPECT_EQ(Base64(bytes, exact).result, KDX_COMPRESS_OK) << length;
        const Call tooSmall = Base64(bytes, exact - 1);
        EXPECT_EQ(tooSmall.result, KDX_COMPRESS_NO_ROOM) << length;
        EXPECT_TRUE(tooSmall.untouched()) << length;
    }
    uint8_t out[16];
    int32_t capacity = 16;
    const uint8_t byte = 0;
    EXPECT_EQ(Plugin().base64DataEncodeCrc16()(nullptr, 1, out, &capacity), KDX_COMPRESS_BAD_INPUT);
    EXPECT_EQ(Plugin().base64DataEncodeCrc16()(&byte, -1, out, &capacity), KDX_COMPRESS_BAD_INPUT);
    EXPECT_EQ(Plugin().base64DataEncodeCrc16()(&byte, 1, nullptr, &capacity), KDX_COMPRESS_BAD_INPUT);
    EXPECT_EQ(Plugin().base64DataEncodeCrc16()(&byte, 1, out, nullptr), KDX_COMPRESS_BAD_INPUT);
    // None of the four null or negative arguments may change the capacity.
    EXPECT_EQ(capacity, 16);
}

// 77 dots round up to 10-byte rows, so 12 rows make 120 bytes. 120 is not a multiple of 7, so the
// second call is refused with its cause.
TEST(CompressionLibrary, TypedCallsSizeTheirBuffersToTheNeed) {
    const Bytes rows = RandomRows(77, 12, 3, 30);
    const auto compressed = Plugin().compressGrf(rows, 10);
    ASSERT_TRUE(compressed) << compressed.cause();
    EXPECT_EQ(std::string(compressed->begin(), compressed->end()), GrfText(rows, 10));
    const auto refused = Plugin().compressGrf(rows, 7);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.cause().find("refuses"), std::string::npos) << refused.cause();

    const auto encoded = Plugin().encodeBase64Crc16(rows);
    ASSERT_TRUE(encoded) << encoded.cause();
    const std::string text(encoded->begin(), encoded->end());
    // The last 5 characters, ':' and the 4-digit CRC, are cut off before decoding.
    EXPECT_EQ(graphic_text::DecodeBase64(text.substr(0, text.size() - 5)), rows);
}

}  // namespace
