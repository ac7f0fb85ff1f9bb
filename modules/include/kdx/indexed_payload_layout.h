/*
 * The layout of the indexed bitmap font payload that KDXZ, KDXT and KDXC fonts carry: a
 * 56-byte header, a table of code ranges, one index entry per character and the glyph area.
 * The modules write it and the programs read it back from saved fonts, so its offsets are
 * named here, once. All fields are little-endian and unsigned; offsets count from the
 * payload's first byte.
 */
#ifndef KDX_INDEXED_PAYLOAD_LAYOUT_H
#define KDX_INDEXED_PAYLOAD_LAYOUT_H

#ifdef __cplusplus
namespace kdx::payload {

/* The header. */
constexpr unsigned kHeaderSize = 56;       /* byte 0 holds it too */
constexpr unsigned kEncoding = 1;          /* 1 byte: 0 MBCS, 1 Unicode */
constexpr unsigned kFixedPitch = 2;        /* 1 byte: 1 fixed pitch, 0 proportional */
constexpr unsigned kCharCount = 4;         /* 4 bytes */
constexpr unsigned kCellHeight = 8;        /* 2 bytes */
constexpr unsigned kCellWidth = 10;        /* 2 bytes */
constexpr unsigned kAscent = 12;           /* 2 bytes */
constexpr unsigned kCellWidthAgain = 14;   /* 2 bytes */
constexpr unsigned kRangeTable = 16;       /* 4 bytes: the range table's offset, 56 */
constexpr unsigned kGlyphArea = 20;        /* 4 bytes: the glyph area's offset */
constexpr unsigned kIndexEntrySize = 24;   /* 4 bytes: 4 or 8 */
constexpr unsigned kIndexTable = 28;       /* 4 bytes: the index's offset */
constexpr unsigned kRangeCount = 32;       /* 4 bytes */
constexpr unsigned kUnicodeMark = 36;      /* 2 bytes: 0 for MBCS, 2 for Unicode */
constexpr unsigned kBitsPerByte = 38;      /* 1 byte: 8 */
constexpr unsigned kIndexWords = 39;       /* 1 byte: the index entry's size / 4 */
constexpr unsigned kFontName = 40;         /* 8 bytes, zero-filled */
constexpr unsigned kFontNameBytes = 8;
constexpr unsigned kVersion = 48;          /* 4 bytes: 1 */
constexpr unsigned kPayloadSize = 52;      /* 4 bytes: from byte 0 to the glyph area's end */

/* A range entry: first code (2 bytes), last code (2 bytes), its first index entry's offset. */
constexpr unsigned kRangeEntrySize = 8;
constexpr unsigned kRangeFirst = 0;
constexpr unsigned kRangeLast = 2;
constexpr unsigned kRangeIndex = 4;

/* An index entry below a 64-dot cell: width in the top 6 bits, glyph offset in the low 26. */
constexpr unsigned kShortEntrySize = 4;
constexpr unsigned kLongEntrySize = 8;   /* from a 64-dot cell on: width, then glyph offset */
constexpr unsigned kLongEntryFromWidth = 64;
constexpr unsigned kWidthShift = 26;
constexpr unsigned kGlyphOffsetMask = 0x3FFFFFFu;

}  /* namespace kdx::payload */
#endif

#endif
