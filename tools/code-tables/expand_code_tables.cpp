// Expands the committed code tables (written by generate.py, format described there) into a C++
// source file of constant data, so the program carries the tables without reading any file:
//
//     expand_code_tables TABLES_FILE OUTPUT_CPP
//
// The input is checked completely (every run inside 16 bits, every directory entry inside the
// pool); a damaged file stops the build with the reason instead of producing wrong tables.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr char kMagic[] = "GMCODETB";
constexpr uint64_t kVersion = 1;

struct Location {
    uint64_t start;
    uint64_t length;
};

class Reader {
public:
    explicit Reader(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}

    void expectMagic() {
        const std::string magic(kMagic);
        if (bytes_.size() < magic.size() || std::string(bytes_.begin(), bytes_.begin() + magic.size()) != magic)
            throw std::runtime_error("not a code table file");
        at_ = magic.size();
    }

    uint64_t varint() {
        uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at_ >= bytes_.size()) throw std::runtime_error("the file ends inside a number");
            const unsigned char byte = bytes_[at_++];
            value |= uint64_t(byte & 0x7F) << shift;
            if (!(byte & 0x80)) return value;
        }
        throw std::runtime_error("a number longer than 64 bits");
    }

    int64_t signedVarint() {
        const uint64_t zigzag = varint();
        return (zigzag & 1) ? -int64_t(zigzag >> 1) - 1 : int64_t(zigzag >> 1);
    }

    bool atEnd() const { return at_ == bytes_.size(); }

private:
    std::vector<unsigned char> bytes_;
    std::size_t at_ = 0;
};

uint16_t value16(int64_t value, const char *what) {
    if (value < 0 || value > 0xFFFF) throw std::runtime_error(std::string(what) + " outside 16 bits");
    return static_cast<uint16_t>(value);
}

// One part: runs of (code, Unicode, count) for width 3, (Unicode, count) for width 2.
void readPart(Reader &in, std::vector<uint16_t> &pool) {
    const uint64_t width = in.varint();
    if (width != 2 && width != 3) throw std::runtime_error("a part of width " + std::to_string(width));
    const uint64_t runs = in.varint();
    int64_t codeEnd = 0, unicodeEnd = 0;
    for (uint64_t i = 0; i < runs; ++i) {
        if (width == 3) {
            const int64_t code = codeEnd + in.signedVarint();
            pool.push_back(value16(code, "a code"));
            codeEnd = code;
        }
        const int64_t unicode = unicodeEnd + in.signedVarint();
        const int64_t count = int64_t(in.varint()) + 1;
        pool.push_back(value16(unicode, "a Unicode value"));
        pool.push_back(value16(count, "a run length"));
        codeEnd += count;
        unicodeEnd = unicode + count;
    }
}

struct Tables {
    std::vector<uint16_t> pool;
    std::vector<std::vector<Location>> directories;
};

Tables readTables(std::vector<unsigned char> bytes) {
    Reader in(std::move(bytes));
    in.expectMagic();
    if (in.varint() != kVersion) throw std::runtime_error("unknown format version");
    Tables tables;
    const uint64_t poolSize = in.varint();
    for (uint64_t parts = in.varint(); parts > 0; --parts) readPart(in, tables.pool);
    if (tables.pool.size() != poolSize) throw std::runtime_error("the parts do not fill the pool");
    for (uint64_t sets = in.varint(); sets > 0; --sets) {
        std::vector<Location> &slots = tables.directories.emplace_back();
        for (uint64_t n = in.varint(); n > 0; --n) {
            const Location slot{in.varint(), in.varint()};
            if (slot.length == 0 || slot.start > poolSize || slot.length > poolSize - slot.start)
                throw std::runtime_error("a table outside the pool");
            slots.push_back(slot);
        }
    }
    if (tables.directories.size() != 2) throw std::runtime_error("expected two table sets");
    if (!in.atEnd()) throw std::runtime_error("bytes after the directory");
    return tables;
}

void writeSource(const Tables &tables, std::ostream &out) {
    out << "// Expanded from fonts/code_tables.bin by expand_code_tables; do not edit.\n"
           "#include \"fonts/code_table_data.h\"\n\n"
           "namespace fonts::data {\nnamespace {\n\n";
    out << "const uint16_t kValues[" << tables.pool.size() << "] = {\n";
    for (std::size_t i = 0; i < tables.pool.size(); ++i)
        out << tables.pool[i] << (i % 20 == 19 ? ",\n" : ",");
    out << "};\n\n";
    for (std::size_t set = 0; set < tables.directories.size(); ++set) {
        out << "const TableLocation kTableSet" << set + 1 << "[" << tables.directories[set].size() << "] = {\n";
        for (const Location &slot : tables.directories[set])
            out << "    {" << slot.start << ", " << slot.length << "},\n";
        out << "};\n\n";
    }
    out << "}  // namespace\n\n"
           "std::span<const uint16_t> CodeTableValues() { return kValues; }\n\n"
           "std::span<const TableLocation> TableDirectory(int tableSet) {\n"
           "    if (tableSet == 1) return kTableSet1;\n"
           "    return kTableSet2;\n"
           "}\n\n}  // namespace fonts::data\n";
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::cerr << "usage: expand_code_tables TABLES_FILE OUTPUT_CPP\n";
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    try {
        const Tables tables = readTables({std::istreambuf_iterator<char>(input), {}});
        std::ostringstream source;
        writeSource(tables, source);
        // Written whole to a temporary file and renamed, so a failed build leaves no half file.
        const std::string temporary = std::string(argv[2]) + ".tmp";
        std::ofstream output(temporary, std::ios::binary);
        output << source.str();
        output.close();
        if (!output || std::rename(temporary.c_str(), argv[2]) != 0)
            throw std::runtime_error(std::string("cannot write ") + argv[2]);
    } catch (const std::exception &error) {
        std::cerr << argv[1] << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
