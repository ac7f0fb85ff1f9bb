#!/usr/bin/env python3
"""Writes the code tables of the bitmap-font character sets.

    generate.py CHARMAPS_DIR OUTPUT_FILE

CHARMAPS_DIR holds one mapping file per character set, in one folder per group key
(ISO, OEM, ANSI, ANSI2, MAC, IBM, APPLE, APPLE2, JIS, JIS2, KSC, KSC2, ADOBE, OTHER, ASIA),
named NN_<name>.txt where NN is the set's index in its group. Each data line is
"0xCODE<TAB>0xUNICODE", codes ascending; lines starting with "#" are comments. The project's
copy lives in ../shared/charmaps beside the checkout; the build never reads it, it expands the
OUTPUT_FILE committed as fonts/code_tables.bin.

Every character set gets two tables of 16-bit values:
  - the MBCS table, runs of (code, Unicode, count): count consecutive codes from `code` map to
    count consecutive Unicode values from `Unicode`; runs follow the file order and are maximal
    (a run never continues its predecessor in both code and Unicode);
  - the Unicode table, runs of (Unicode, count) over the set's distinct Unicode values,
    ascending and maximal.

Per table set there is one directory of (start, length) pairs, two slots per character set:
slot = ((sets in the lower groups of the same table set) + set index) * 2 + mode, mode 0 being
the MBCS table and 1 the Unicode table. The fixed "Asia" group is group 10 of both table sets,
which hold 108 and 118 character sets with it.

Decisions about the data:
  - "Big5" and "JIS" of the Asia group are full code grids (13,973 codes of 0xA140-0xF9FE and
    7,812 codes of the Shift_JIS grid 0x8140-0xEAA8), because the printer language that uses
    them recognises the set by that count. A grid code that the mapping file does not map
    carries Unicode 0, which the renderer draws as a blank cell, and is not part of the Unicode
    table.
  - GB18030-2000 keeps all 28,576 characters. Its 6,530 four-byte codes enter the 16-bit table
    as their first two bytes (0x8139-0x8235, inside the set's interval 0x8130-0xFEA0), after the
    two-byte codes and in file order. A character's code in the table is therefore exactly its
    two-byte code or the first two bytes of its four-byte code; runs of four-byte codes that
    share their first two bytes overlap in code, which the enumeration allows for this group.
  - Mac OS Chinese Traditional counts 13,569 characters (131 in its single-byte part): code
    0x80, published as the sequence U+005C U+F87F ("reverse solidus, alternate form"), maps to
    U+005C. Every other code published as a sequence stays out, as the mapping files have it.
  - The Unicode tables of Adobe Standard Encoding and Adobe Symbol also hold the second Unicode
    value that their published mappings give some codes (no-break space, soft hyphen, ...), so
    a Unicode font of these sets covers both.

Output format (all integers unsigned LEB128 varints unless noted):
  "GMCODETB" (8 bytes), format version 1
  value count of the pool
  number of parts; per part: width (3 MBCS, 2 Unicode), run count, then the runs, delta coded:
    MBCS run:    zigzag(code - end of previous code run), zigzag(Unicode - end of previous
                 Unicode run), count - 1   (ends start at 0 in each part)
    Unicode run: zigzag(Unicode - end of previous run), count - 1
  the pool is the parts' values one after the other
  number of table sets; per table set: slot count, then per slot its start and length in values
Tables that occur whole inside the pool already (the parts of split sets, the groups shared by
both table sets) point into it instead of being written again.
"""

import array
import re
import sys
from pathlib import Path

FORMAT_MAGIC = b"GMCODETB"
FORMAT_VERSION = 1

ASIA = "ASIA"

# Group keys in table order, with their number of character sets, per table set.
TABLE_SETS = {
    1: [("ISO", 15), ("OEM", 15), ("ANSI", 14), ("MAC", 6), ("IBM", 6), ("APPLE", 25),
        ("JIS", 4), ("KSC", 4), ("ADOBE", 3), ("OTHER", 11), (ASIA, 5)],
    2: [("ISO", 15), ("OEM", 15), ("ANSI2", 18), ("MAC", 6), ("IBM", 6), ("APPLE2", 29),
        ("JIS2", 5), ("KSC2", 5), ("ADOBE", 3), ("OTHER", 11), (ASIA, 5)],
}

# Character counts the tables must reach, by (group key, set index).
EXPECTED_COUNTS = {
    ("ISO", 0): 256,
    ("ANSI2", 1): 7724, ("ANSI2", 2): 191, ("ANSI2", 3): 21791, ("ANSI2", 4): 129,
    ("ANSI2", 5): 17048, ("ANSI2", 6): 128, ("ANSI2", 7): 13503, ("ANSI2", 8): 128,
    ("APPLE", 3): 7600, ("APPLE", 4): 13569, ("APPLE", 17): 7299, ("APPLE", 18): 51,
    ("APPLE", 19): 8643,
    ("APPLE2", 3): 7470, ("APPLE2", 4): 130, ("APPLE2", 5): 13438, ("APPLE2", 6): 131,
    ("APPLE2", 19): 7137, ("APPLE2", 20): 162, ("APPLE2", 21): 51, ("APPLE2", 22): 8518,
    ("APPLE2", 23): 125,
    ("JIS", 0): 158, ("JIS", 1): 6879, ("JIS", 2): 6067, ("JIS", 3): 7037,
    ("JIS2", 0): 158, ("JIS2", 1): 6879, ("JIS2", 2): 6067, ("JIS2", 3): 6879, ("JIS2", 4): 158,
    ("KSC", 0): 8224, ("KSC", 1): 17046, ("KSC", 2): 17141, ("KSC", 3): 8224,
    ("KSC2", 0): 8224, ("KSC2", 1): 17046, ("KSC2", 2): 17046, ("KSC2", 3): 95, ("KSC2", 4): 8224,
    ("ADOBE", 0): 149, ("ADOBE", 1): 189, ("ADOBE", 2): 202,
    ("OTHER", 0): 13710, ("OTHER", 1): 95, ("OTHER", 2): 256, ("OTHER", 4): 43,
    ("OTHER", 7): 16831, ("OTHER", 9): 128, ("OTHER", 10): 21003,
    (ASIA, 0): 6768, (ASIA, 1): 13973, (ASIA, 2): 7812, (ASIA, 3): 3336, (ASIA, 4): 28576,
}

# Codes that the mapping files leave out as Unicode sequences but that map to the sequence's
# first value here (see the module's notes).
RESTORED_SEQUENCES = {("APPLE", 4): [0x80], ("APPLE2", 6): [0x80]}

# Sets whose Unicode table also holds the second values listed in the file's header.
SECOND_VALUES_IN_UNICODE_TABLE = {("ADOBE", 0), ("ADOBE", 1)}


def big5_grid():
    trails = list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF))
    return [lead << 8 | trail for lead in range(0xA1, 0xFA) for trail in trails]


def shift_jis_grid():
    leads = list(range(0x81, 0xA0)) + list(range(0xE0, 0xEB))
    trails = list(range(0x40, 0x7F)) + list(range(0x80, 0xFD))
    return [code for code in (lead << 8 | trail for lead in leads for trail in trails)
            if code <= 0xEAA8]


# Sets built over every code of a grid, by (group key, set index).
GRIDS = {(ASIA, 1): big5_grid, (ASIA, 2): shift_jis_grid}
GB18030 = (ASIA, 4)

HEADER_PAIR = re.compile(r"^#\s+(0x[0-9A-F]+)\t(0x[0-9A-F]+)(?:\+0x[0-9A-F]+)?(?:\t.*)?$")


class CharacterSet:
    """One mapping file: its (code, Unicode) pairs in file order and its header pairs."""

    def __init__(self, key, index, path):
        self.key, self.index, self.path = key, index, path
        self.pairs = []
        self.header_pairs = {}  # code -> Unicode values listed for it in the comment block
        self.unmapped = set()   # grid codes without a character
        for line in path.read_text(encoding="ascii").splitlines():
            if line.startswith("#"):
                found = HEADER_PAIR.match(line)
                if found:
                    self.header_pairs.setdefault(int(found[1], 16), []).append(int(found[2], 16))
            elif line.strip():
                code, unicode = line.split("\t")
                self.pairs.append((int(code, 16), int(unicode, 16)))

    def where(self):
        return f"{self.key}/{self.path.name}"


def restore_sequences(charset, codes):
    for code in codes:
        if code not in charset.header_pairs:
            raise SystemExit(f"{charset.where()}: no published sequence for code 0x{code:X}")
        charset.pairs.append((code, charset.header_pairs[code][0]))
    charset.pairs.sort()


def fill_grid(charset, grid):
    mapped = dict(charset.pairs)
    codes = grid()
    stray = set(mapped) - set(codes)
    if stray:
        raise SystemExit(f"{charset.where()}: codes outside the grid, e.g. 0x{min(stray):X}")
    charset.unmapped = {code for code in codes if code not in mapped}
    charset.pairs = [(code, mapped.get(code, 0)) for code in codes]


def fold_four_byte_codes(charset):
    charset.pairs = [(code >> 16 if code > 0xFFFF else code, unicode)
                     for code, unicode in charset.pairs]


def mbcs_runs(pairs):
    runs = []
    for code, unicode in pairs:
        if code > 0xFFFF or unicode > 0xFFFF:
            raise SystemExit(f"code 0x{code:X} or Unicode 0x{unicode:X} does not fit 16 bits")
        last = runs[-1] if runs else None
        if last and code == last[0] + last[2] and unicode == last[1] + last[2]:
            last[2] += 1
        else:
            runs.append([code, unicode, 1])
    return runs


def unicode_runs(values):
    runs = []
    for value in sorted(set(values)):
        if runs and value == runs[-1][0] + runs[-1][1]:
            runs[-1][1] += 1
        else:
            runs.append([value, 1])
    return runs


def tables_of(charset):
    """The MBCS and Unicode tables of a set as flat value lists."""
    place = (charset.key, charset.index)
    if place in RESTORED_SEQUENCES:
        restore_sequences(charset, RESTORED_SEQUENCES[place])
    if place in GRIDS:
        fill_grid(charset, GRIDS[place])
    if place == GB18030:
        fold_four_byte_codes(charset)
    if place in EXPECTED_COUNTS and len(charset.pairs) != EXPECTED_COUNTS[place]:
        raise SystemExit(f"{charset.where()}: {len(charset.pairs)} characters, "
                         f"expected {EXPECTED_COUNTS[place]}")
    unicodes = [u for code, u in charset.pairs if code not in charset.unmapped]
    if place in SECOND_VALUES_IN_UNICODE_TABLE:
        unicodes += [value for values in charset.header_pairs.values() for value in values]
    mbcs = [value for run in mbcs_runs(charset.pairs) for value in run]
    uni = [value for run in unicode_runs(unicodes) for value in run]
    return mbcs, uni


def read_group(charmaps, key, expected):
    files = sorted((charmaps / key).glob("[0-9][0-9]_*.txt"))
    if [int(f.name[:2]) for f in files] != list(range(expected)):
        raise SystemExit(f"{charmaps / key}: expected the files 00_ to {expected - 1:02}_")
    return [CharacterSet(key, index, path) for index, path in enumerate(files)]


class Pool:
    """All table values one after the other; a table found whole in it is not added again."""

    def __init__(self):
        self.values = array.array("H")
        self.parts = []  # (width, values) in pool order

    def place(self, values, width):
        wanted = array.array("H", values).tobytes()
        haystack = self.values.tobytes()
        at = haystack.find(wanted)
        while at != -1 and at % 2:
            at = haystack.find(wanted, at + 1)
        if at != -1:
            return at // 2
        start = len(self.values)
        self.values.extend(values)
        self.parts.append((width, values))
        return start


def build(charmaps):
    tables = {}  # (key, index) -> (mbcs, unicode)
    directories = {}
    read = {}  # (key, count) -> the group's sets; most groups serve both table sets
    for table_set, groups in TABLE_SETS.items():
        slots = []
        for key, count in groups:
            if (key, count) not in read:
                read[(key, count)] = read_group(charmaps, key, count)
            for charset in read[(key, count)]:
                place = (key, charset.index)
                if place not in tables:
                    tables[place] = tables_of(charset)
                slots += [(place, 0), (place, 1)]
        directories[table_set] = slots
    # Largest tables first, so that the parts of split sets land inside their whole set.
    pool = Pool()
    starts = {}
    order = sorted(((place, mode) for place in tables for mode in (0, 1)),
                   key=lambda slot: (-len(tables[slot[0]][slot[1]]), slot))
    for place, mode in order:
        starts[place, mode] = pool.place(tables[place][mode], 3 - mode)
    return pool, {table_set: [(starts[slot], len(tables[slot[0]][slot[1]])) for slot in slots]
                  for table_set, slots in directories.items()}


def varint(value):
    out = bytearray()
    while True:
        byte, value = value & 0x7F, value >> 7
        out.append(byte | (0x80 if value else 0))
        if not value:
            return out


def zigzag(value):
    return value * 2 if value >= 0 else -value * 2 - 1


def encode_part(width, values):
    out = varint(width) + varint(len(values) // width)
    code_end = unicode_end = 0
    for i in range(0, len(values), width):
        if width == 3:
            code, unicode, count = values[i:i + 3]
            out += varint(zigzag(code - code_end))
            code_end = code + count
        else:
            unicode, count = values[i:i + 2]
        out += varint(zigzag(unicode - unicode_end)) + varint(count - 1)
        unicode_end = unicode + count
    return out


def encode(pool, directories):
    out = bytearray(FORMAT_MAGIC) + varint(FORMAT_VERSION) + varint(len(pool.values))
    out += varint(len(pool.parts))
    for width, values in pool.parts:
        out += encode_part(width, values)
    out += varint(len(directories))
    for table_set in sorted(directories):
        slots = directories[table_set]
        out += varint(len(slots))
        for start, length in slots:
            out += varint(start) + varint(length)
    return bytes(out)


def main(argv):
    if len(argv) != 3:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    charmaps, output = Path(argv[1]), Path(argv[2])
    if not charmaps.is_dir():
        print(f"{charmaps}: no such folder", file=sys.stderr)
        return 1
    data = encode(*build(charmaps))
    output.write_bytes(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
