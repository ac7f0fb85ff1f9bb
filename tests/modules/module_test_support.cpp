/*
 * Gives the module tests their shared helpers: building byte strings, comparing them with a hex
 * dump around the first difference, and setting an environment variable for one scope. It also
 * loads a language module by name and binds its exported procedures once, keeping both in
 * function-local static maps for the whole run. Output buffers and record lists are prefilled with
 * a sentinel byte and given a guard tail, so a test can tell whether a procedure wrote, wrote too
 * far, or left everything alone. BitmapFont and CodeTable build the arguments for bitmap font
 * calls, and buildFont and queryList run those calls and check the guards.
 */
#include "tests/modules/module_test_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>

#include "modules/host/language_module.h"

#ifndef KDX_TEST_APP_DIR
#error "KDX_TEST_APP_DIR must name the program folder that holds DLL/"
#endif

namespace kdxtest {

Bytes raw(std::initializer_list<int> bytes) {
    Bytes out;
    // Each int is cut to its low byte, so 255 and -1 both give the same byte.
    for (int b : bytes) out.push_back(static_cast<char>(static_cast<uint8_t>(b)));
    return out;
}

// Little-endian, low byte first: 0x1234 gives 34 12.
Bytes le16(uint32_t value) { return raw({static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF)}); }

// The low half is written first, so le32(1234) = 0x4D2 gives D2 04 00 00.
Bytes le32(uint32_t value) { return le16(value & 0xFFFF) + le16(value >> 16); }

Bytes repeat(const Bytes &piece, std::size_t times) {
    Bytes out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// Byte i is seed + i modulo 256, so any run longer than 256 bytes repeats. Neighbouring bytes
// always differ, which makes a shifted copy visible.
Bytes pattern(std::size_t size, uint8_t seed) {
    Bytes out(size, '\0');
    for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>(static_cast<uint8_t>(seed + i));
    return out;
}

Bytes bytesOf(const uint8_t *data, std::size_t size) { return Bytes(reinterpret_cast<const char *>(data), size); }

namespace {

std::string hexWindow(const Bytes &bytes, std::size_t from, std::size_t to) {
    std::ostringstream out;
    to = std::min(to, bytes.size());
    // Lines start at a multiple of 16 below from, and cells outside [from, to) are left blank. For
    // example, from = 40 prints its first line at offset 32 with eight blank cells. to is clamped
    // to the string's size so short strings are not read past their end.
    for (std::size_t line = from - from % 16; line < to; line += 16) {
        char head[24];
        std::snprintf(head, sizeof head, "%06zx ", line);
        out << "    " << head;
        std::string ascii;
        for (std::size_t i = line; i < line + 16; ++i) {
            if (i < from || i >= to) {
                out << "   ";
                ascii += ' ';
                continue;
            }
            const auto b = static_cast<uint8_t>(bytes[i]);
            char cell[4];
            std::snprintf(cell, sizeof cell, "%02x ", b);
            out << cell;
            ascii += (b >= 0x20 && b < 0x7F) ? static_cast<char>(b) : '.';
        }
        out << " " << ascii << "\n";
    }
    return out.str();
}

}  // namespace

::testing::AssertionResult SameBytes(const char *expectedExpr, const char *actualExpr, const Bytes &expected,
                                     const Bytes &actual) {
    if (expected == actual) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    // Both dumps show up to 32 bytes before the difference and up to 48 after it, from the same
    // offset, so the two can be compared line by line.
    const std::size_t from = at > 32 ? at - 32 : 0;
    char offset[24];
    std::snprintf(offset, sizeof offset, "0x%zx", at);
    return ::testing::AssertionFailure()
           << actualExpr << " differs from " << expectedExpr << "\n  expected " << expected.size()
           << " bytes, got " << actual.size() << " bytes; first difference at offset " << at << " (" << offset
           << ")\n  expected:\n"
           << hexWindow(expected, from, at + 48) << "  actual:\n"
           << hexWindow(actual, from, at + 48);
}

ScopedEnv::ScopedEnv(const char *name, const char *value) : name_(name) {
    // The old value is copied into a string before setenv, which may replace the memory getenv
    // returned.
    if (const char *old = std::getenv(name)) {
        hadValue_ = true;
        oldValue_ = old;
    }
    // A null value removes the variable for the scope instead of setting it.
    if (value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
    // A variable that did not exist before is removed again, not left empty.
    if (hadValue_)
        ::setenv(name_.c_str(), oldValue_.c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

namespace {

const kdx::LanguageModule &loadedModule(const std::string &name) {
    // Modules are created at most once per name and live until program exit, so procedure pointers
    // bound from them stay valid for every test.
    static std::map<std::string, std::unique_ptr<kdx::LanguageModule>> modules;
    auto &slot = modules[name];
    if (!slot) slot = std::make_unique<kdx::LanguageModule>(KDX_TEST_APP_DIR, name);
    return *slot;
}

// Looks up one export as the given function type and throws when the lookup comes back empty, so a
// missing export fails the test that first needs the module.
template <typename Fn>
Fn bind(const kdx::LanguageModule &module, const char *procName) {
    auto fn = module.procedure<Fn>(procName);
    if (!fn) throw std::runtime_error(module.name() + " does not export " + procName);
    return fn;
}

}  // namespace

// Unlike bind, this returns whatever the lookup gives without throwing, which suits checks on
// exports that may be absent.
void *findProcedure(const std::string &moduleName, const char *procName) {
    return loadedModule(moduleName).procedure<void *>(procName);
}

const Procedures &procedures(const std::string &moduleName) {
    static std::map<std::string, Procedures> bound;
    auto found = bound.find(moduleName);
    if (found != bound.end()) return found->second;
    const auto &m = loadedModule(moduleName);
    // The initializers must stay in the order of the Procedures fields. If a bind throws, nothing
    // is cached, so the next call tries again.
    Procedures p{
        bind<GetCmdUIPropFn>(m, "GetCmdUIProp"),
        bind<GetExportImgFormFn>(m, "GetExportImgForm"),
        bind<GetBmpFontLengthFn>(m, "GetBmpFontLength"),
        bind<GetBmpFontDataFn>(m, "GetBmpFontData"),
        bind<GetTtfFontLengthFn>(m, "GetTtfFontLength"),
        bind<GetTtfFontDataFn>(m, "GetTtfFontData"),
        bind<GetGraphicDataLengthFn>(m, "GetGraphicDataLength"),
        bind<GetGraphicDataFn>(m, "GetGraphicData"),
        bind<GetModuleMemCmdFn>(m, "GetModuleMemCmd"),
        bind<GetModuleMemLenFn>(m, "GetModuleMemLen"),
        bind<GetFileQueryCmdFn>(m, "GetFileQueryCmd"),
        bind<GetFileQueryResultFn>(m, "GetFileQueryResult"),
        bind<GetFileDelCmdFn>(m, "GetFileDelCmd"),
        bind<GetFileFormatCmdFn>(m, "GetFileFormatCmd"),
        bind<GetFilePrintCmdFn>(m, "GetFilePrintCmd"),
    };
    return bound.emplace(moduleName, p).first->second;
}

// The room and the guard tail both start as the sentinel byte.
OutBuffer::OutBuffer(std::size_t room) : room_(room), bytes_(room + kGuardBytes, kSentinelByte) {}

Bytes OutBuffer::written() const {
    // A negative length or one beyond the room is recorded as a failure and yields empty bytes, so
    // the comparison that follows fails too.
    if (length_ < 0 || static_cast<std::size_t>(length_) > room_) {
        ADD_FAILURE() << "reported length " << length_ << " lies outside the buffer of " << room_ << " bytes";
        return {};
    }
    return bytesOf(bytes_.data(), static_cast<std::size_t>(length_));
}

::testing::AssertionResult OutBuffer::untouched() const {
    // A refusal must leave both the length and every byte, guard tail included, as they started.
    if (length_ != kLengthSentinel) return ::testing::AssertionFailure() << "the out length changed to " << length_;
    const auto changed = std::find_if(bytes_.begin(), bytes_.end(), [](uint8_t b) { return b != kSentinelByte; });
    if (changed != bytes_.end())
        return ::testing::AssertionFailure() << "the buffer changed at offset " << (changed - bytes_.begin());
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult OutBuffer::withinRoom() const {
    if (length_ < 0 || static_cast<std::size_t>(length_) > room_)
        return ::testing::AssertionFailure() << "reported length " << length_ << " passes the room of " << room_;
    // Bytes inside the room are free to change; only the guard tail is checked.
    for (std::size_t i = room_; i < bytes_.size(); ++i)
        if (bytes_[i] != kSentinelByte)
            return ::testing::AssertionFailure() << "written past the room of " << room_ << " bytes, at offset " << i;
    return ::testing::AssertionSuccess();
}

namespace {

template <std::size_t N>
void copyField(char16_t (&field)[N], std::u16string_view value) {
    // At most N - 1 units are copied and the rest is zero-filled, so each field always ends in a
    // NUL even when the value is too long.
    const std::size_t n = std::min(value.size(), N - 1);
    std::copy_n(value.begin(), n, field);
    std::fill(field + n, field + N, u'\0');
}

}  // namespace

FileRecord fileRecord(std::u16string_view memory, std::u16string_view name, std::u16string_view type,
                      std::u16string_view size) {
    FileRecord r{};
    copyField(r.memory, memory);
    copyField(r.name, name);
    copyField(r.type, type);
    copyField(r.size, size);
    return r;
}

namespace {

FileRecord sentinelRecord() {
    FileRecord r;
    std::memset(&r, kSentinelByte, sizeof r);
    return r;
}

std::string narrow(const char16_t *field, std::size_t capacity) {
    std::string out;
    for (std::size_t i = 0; i < capacity && field[i]; ++i) out += field[i] < 0x80 ? static_cast<char>(field[i]) : '?';
    return out;
}

}  // namespace

// One extra sentinel record after the capacity shows whether a procedure wrote past the records it
// was given.
RecordList::RecordList() : records_(KDX_RECORD_CAPACITY + 1, sentinelRecord()) {}

bool RecordList::untouched(std::size_t i) const {
    const auto *tail = reinterpret_cast<const uint8_t *>(&records_.at(i));
    return std::all_of(tail, tail + sizeof(FileRecord), [](uint8_t b) { return b == kSentinelByte; });
}

std::string RecordList::describe(std::size_t i) const {
    const FileRecord &r = records_.at(i);
    return narrow(r.memory, 8) + "|" + narrow(r.name, 260) + "|" + narrow(r.type, 32) + "|" + narrow(r.size, 24);
}

CodeTable CodeTable::unicode(std::initializer_list<std::pair<int, int>> rows) {
    CodeTable t;
    t.stride = 2;
    // Unicode rows are (first code, count) pairs.
    for (auto [first, count] : rows) {
        t.values.push_back(static_cast<uint16_t>(first));
        t.values.push_back(static_cast<uint16_t>(count));
    }
    return t;
}

CodeTable CodeTable::mbcs(std::initializer_list<std::pair<int, int>> rows) {
    CodeTable t;
    t.stride = 3;
    // Multibyte rows are (first code, last code, count) triples, with last = first + count - 1.
    for (auto [first, count] : rows) {
        t.values.push_back(static_cast<uint16_t>(first));
        t.values.push_back(static_cast<uint16_t>(first + count - 1));
        t.values.push_back(static_cast<uint16_t>(count));
    }
    return t;
}

CodeTable CodeTable::blocks(bool multiByte, int firstCode, int count, int rowLength) {
    CodeTable t;
    t.stride = multiByte ? 3 : 2;
    // Rows start 256 codes apart and hold at most rowLength codes. For example, blocks(true,
    // 0x8140, 300, 190) gives (0x8140, 0x81FD, 190) and (0x8240, 0x82AD, 110).
    for (int row = 0, left = count; left > 0; ++row) {
        const int n = std::min(left, rowLength);
        const int first = firstCode + 256 * row;
        t.values.push_back(static_cast<uint16_t>(first));
        if (multiByte) t.values.push_back(static_cast<uint16_t>(first + n - 1));
        t.values.push_back(static_cast<uint16_t>(n));
        left -= n;
    }
    return t;
}

void BitmapFont::select(int firstRow, int firstOffset, int lastRow, int lastOffset) {
    range = CodeRange{};
    range.rowCount = table.rowCount();
    range.firstRow = firstRow;
    range.firstOffset = firstOffset;
    range.firstCode = table.first(firstRow) + firstOffset;
    range.lastRow = lastRow;
    range.lastOffset = lastOffset;
    range.lastCode = table.first(lastRow) + lastOffset;
    int count = 0;
    // A range within one row counts offsets inclusively. Otherwise it adds the rest of the first
    // row, every whole row between, and the last row up to its offset. Rows of 100 with select(0,
    // 10, 2, 4) give 90 + 100 + 5 = 195.
    if (firstRow == lastRow) {
        count = lastOffset - firstOffset + 1;
    } else {
        count = table.length(firstRow) - firstOffset;
        for (int row = firstRow + 1; row < lastRow; ++row) count += table.length(row);
        count += lastOffset + 1;
    }
    range.charCount = count;
    // More than 256 characters marks the range as a large set.
    range.largeSet = count > 256 ? 1 : 0;
    // Tables with a stride of 2 are Unicode tables and set encoding 1; multibyte tables set 0.
    setting.encoding = table.stride == 2 ? 1 : 0;
}

void BitmapFont::fixedCells(int cellWidth, int cellHeight, uint8_t seed) {
    setting.fixedWidth = 1;
    setting.cellWidth = cellWidth;
    setting.cellHeight = cellHeight;
    // Each row is rounded up to whole bytes, so 12-dot cells take 2 bytes per row and 24 per
    // 12-row glyph. This reads range.charCount, so select or selectAll must come first.
    glyphs = pattern(
        static_cast<std::size_t>((cellWidth + 7) / 8 * cellHeight) * static_cast<std::size_t>(range.charCount), seed);
}

FontBuild buildFont(const Procedures &module, BitmapFont &font) {
    FontBuild build;
    module.GetBmpFontLength(font.rangeArg(), font.settingArg(), &build.bound);
    // A negative bound gives a buffer with no room, so any write lands in the guard tail and is
    // caught.
    build.out = std::make_unique<OutBuffer>(static_cast<std::size_t>(std::max(build.bound, 0)));
    build.ok = module.GetBmpFontData(font.rangeArg(), font.settingArg(), font.widths.get(), font.glyphArg(),
                                     font.glyphLength(), build.out->data(), build.out->length());
    // An accepted stream must stay within the bound, and a refused one must leave the buffer
    // exactly as it started.
    if (build.ok)
        EXPECT_TRUE(build.out->withinRoom()) << "the font stream passes the bound of " << build.bound;
    else
        EXPECT_TRUE(build.out->untouched()) << "a refused font stream wrote bytes";
    return build;
}

ListResult queryList(const Procedures &module, uint8_t memory, uint8_t kind, const char *reply) {
    RecordList list;
    ListResult result;
    result.ok = module.GetFileQueryResult(memory, kind, reply, list.data(), list.count());
    result.count = list.reported();
    // Writing into the spare record past the capacity is reported even when the call fails.
    EXPECT_TRUE(list.tailUntouched()) << "a record was written behind the capacity";
    if (result.ok) {
        EXPECT_GE(result.count, 0);
        EXPECT_LE(result.count, KDX_RECORD_CAPACITY);
        // Records are read only up to the capacity, so a count that is too large has already
        // failed the check above and cannot index past the list.
        for (int32_t i = 0; i < std::min<int32_t>(result.count, KDX_RECORD_CAPACITY); ++i)
            result.records.push_back(list.describe(static_cast<std::size_t>(i)));
    }
    return result;
}

std::u16string wideUpToNul(const char16_t *units, std::size_t capacity, bool *terminated) {
    std::u16string out;
    *terminated = false;
    // Reads at most capacity units and reports through terminated whether a NUL was found within
    // them. An unterminated field returns all capacity units.
    for (std::size_t i = 0; i < capacity; ++i) {
        if (units[i] == u'\0') {
            *terminated = true;
            break;
        }
        out += units[i];
    }
    return out;
}

}  // namespace kdxtest
