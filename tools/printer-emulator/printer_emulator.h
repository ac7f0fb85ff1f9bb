// An emulated label printer for tests and demonstrations: it speaks one of the printer command
// languages (KDXZ, KDXT, KDXA, KDXC, KDXE) on a loopback TCP port or on a pseudo-terminal,
// keeps the fonts, graphics and data files downloaded into its RAM and FLASH, answers the
// memory, file-list and status queries, applies delete and format commands, records test
// prints, and can misbehave in the ways a real link does (see Fault).
//
// Thread safety: every public member of Printer may be called from any thread while the
// printer serves its clients on its own thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace emulator {

// Bad options, an unknown language, state or fault, or a transport that cannot be opened.
class EmulatorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The languages the emulator can speak, in a stable order.
std::vector<std::string> supportedLanguages();

enum class Memory { Ram, Flash };

enum class ObjectKind { BitmapFont, TrueTypeFont, Graphic, DataFile };

std::string_view memoryName(Memory memory);     // "RAM", "FLASH"
std::string_view kindName(ObjectKind kind);     // "bitmap font", "TrueType font", "graphic", "data file"
inline bool isFont(ObjectKind kind) { return kind == ObjectKind::BitmapFont || kind == ObjectKind::TrueTypeFont; }

// A 1-bit picture: rows from the top, dots from the left, each dot ink or blank. Rows are
// packed as a printer keeps them: (width + 7) / 8 bytes each, the leftmost dot in the top bit,
// the bits past the width 0.
class Picture {
public:
    // The most dots a picture may hold (a graphic or a label), so that a header cannot make
    // the printer allocate without bound.
    static constexpr uint64_t kLargestDots = uint64_t(1) << 30;

    Picture() = default;
    // A blank picture; throws EmulatorError beyond 65,535 dots a side or kLargestDots.
    Picture(uint32_t width, uint32_t height);

    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    uint32_t stride() const { return (width_ + 7) / 8; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    bool ink(uint32_t x, uint32_t y) const {
        return x < width_ && y < height_ && (rows_[size_t(y) * stride() + x / 8] & (0x80u >> (x % 8)));
    }
    void set(uint32_t x, uint32_t y, bool ink = true);  // dots outside are left alone
    uint64_t inkCount() const;
    const std::vector<uint8_t> &rows() const { return rows_; }
    std::vector<uint8_t> &rows() { return rows_; }

    bool operator==(const Picture &) const = default;

private:
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    std::vector<uint8_t> rows_;
};

// One object in printer memory. Byte sequences are held in std::string.
struct StoredObject {
    std::string name;    // as the printer lists it (with its extension where the language uses one)
    ObjectKind kind = ObjectKind::Graphic;
    // Graphics: "BMP", "PCX", "GRF" or "PNG". Bitmap fonts: the layout of their data,
    // "INDEXED" (the indexed payload: KDXZ, KDXT, KDXC), "CELLS" (KDXA) or "RECORDS" (KDXE).
    // Empty for other kinds.
    std::string format;
    // The object as stored: GRF rows decompressed, PNG and hex text decoded; KDXA bitmap fonts
    // keep the set code, cell size and range fields of their header (17 characters) before
    // the cells.
    std::string data;
    // Graphics: the picture the printer draws, decoded when the graphic arrived. A graphic put
    // in with Printer::addObject without one is decoded there when its format allows (all
    // but GRF, whose rows need their width: give grfPicture(rows, rowBytes)).
    std::optional<Picture> picture = {};
    uint64_t size() const { return data.size(); }
};

// A test print: the print job as received and the object it names.
struct TestPrint {
    std::string stream;            // the job's bytes, from its first command to its last
    std::string object;            // the font or graphic the job names
    std::optional<Memory> memory;  // where that object is stored; empty when it is not
    std::string text;              // the test text of a font print, as sent
};

// A download the printer did not store, or a command it could not complete, and why.
struct Rejection {
    std::string object;  // empty for a command that names no object
    std::string reason;
};

// Conditions a printer can be in. Each language reports only some of them (see canReport).
enum class Condition : uint8_t {
    PaperOut, HeadOpen, Paused, RibbonOut, PaperJam, BufferFull, Busy, LabelWaiting,
    LowBattery, PaperLow, PrinterReset, Batching, LabelMissing, SyntaxError, MemoryFull,
    CutterError, SensorError, OtherError,
};
inline constexpr int kConditionCount = 18;

std::string_view conditionName(Condition condition);  // "paper-out", "head-open", ...

// A set of conditions; the empty set is "ready".
class PrinterState {
public:
    PrinterState() = default;
    PrinterState(std::initializer_list<Condition> conditions);

    // "ready", a condition name, or names joined with "+" ("paper-out+head-open").
    // Throws EmulatorError for an unknown name.
    static PrinterState parse(std::string_view text);

    bool ready() const { return bits_ == 0; }
    bool has(Condition condition) const { return (bits_ >> static_cast<int>(condition)) & 1u; }
    std::vector<Condition> conditions() const;
    std::string name() const;
    bool operator==(const PrinterState &) const = default;

private:
    uint32_t bits_ = 0;
};

// A way for the printer to misbehave, for testing the hosts that talk to it.
struct Fault {
    enum class Kind {
        None,
        NoAnswer,          // receives and applies everything, never replies
        Slow,              // waits `delay` before each reply
        DropAfter,         // aborts the connection once `bytes` bytes have been received (TCP)
        Babble,            // sends bytes without end as soon as a client connects
        BabbleAfterQuery,  // answers the first query, then keeps sending
        LongReply,         // pads every reply to at least `bytes` bytes
        Refuse,            // connections are refused (TCP)
        HoldOff,           // after every `bytes` bytes received, takes no data for `delay`, as a
                           // printer does while it writes its FLASH; a pseudo-terminal whose
                           // client asked for XON/XOFF is sent XOFF and, after it, XON
    };
    Kind kind = Kind::None;
    std::chrono::milliseconds delay{0};
    uint64_t bytes = 0;

    // "none", "no-answer", "slow=300ms" (also "slow=2s", bare numbers are milliseconds),
    // "drop-after=100", "babble", "babble=after-query", "long-reply" (2048 bytes) or
    // "long-reply=BYTES", "refuse", "hold-off=2s" (after every 64 KiB) or
    // "hold-off=2s@BYTES". Throws EmulatorError for anything else.
    static Fault parse(std::string_view text);
    std::string name() const;
    bool operator==(const Fault &) const = default;
};

// What a printer tells as it happens, for a program that shows it: a rejection (a download
// not stored, a command not completed, something a label cannot show) or a label written to
// a file.
struct Report {
    enum class Kind { Rejection, LabelFile };
    Kind kind = Kind::Rejection;
    size_t printer = 0;  // the printer's index in its fleet; 0 for a printer alone
    std::string object;  // Rejection: the object it concerns, or empty
    std::string text;    // Rejection: why; LabelFile: the file's path
};

struct Options {
    enum class Transport { Tcp, Pty };

    std::string language = "KDXZ";
    Transport transport = Transport::Tcp;
    std::string host = "127.0.0.1";  // loopback only: 127.0.0.0/8, ::1 or "localhost"
    uint16_t port = 0;               // 0 picks a free port
    uint64_t ramBytes = uint64_t(8) << 20;
    uint64_t flashBytes = uint64_t(64) << 20;
    PrinterState state;
    Fault fault;
    std::filesystem::path logDir;    // when set, every received stream is saved there as NNNN.bin
    // The virtual label every print command completes, in dots at 203 dots per inch; when
    // renderDir is set each is also written there as label-0001.png, label-0002.png, ... (a
    // 1-bit PNG, ink black). The folder is made when needed.
    uint32_t labelWidth = 812;
    uint32_t labelHeight = 1218;
    std::filesystem::path renderDir;
    // Keep what arrived for the accessors (receivedStreams, testPrints, rejections, labels);
    // a program that only serves turns this off so that a long run does not grow.
    bool keepRecords = true;
    // Called on the serving thread as things happen; may be empty.
    std::function<void(const Report &)> report;
};

class Printer {
public:
    // Opens the transport and starts serving. Throws EmulatorError when the options are
    // invalid (unknown language, non-loopback host, a state the language cannot report, a
    // TCP-only fault on a pseudo-terminal) or the transport cannot be opened.
    explicit Printer(const Options &options);
    ~Printer();  // stops serving
    Printer(const Printer &) = delete;
    Printer &operator=(const Printer &) = delete;

    const std::string &language() const;
    // "127.0.0.1:PORT", "[::1]:PORT" or the pseudo-terminal's path "/dev/pts/N".
    std::string address() const;
    uint16_t port() const;  // 0 on a pseudo-terminal
    std::string ptyPath() const;  // empty on TCP

    // Whether the language's status reply can express a condition.
    bool canReport(Condition condition) const;
    void setState(const PrinterState &state);  // throws EmulatorError as the constructor does
    PrinterState state() const;
    void setFault(const Fault &fault);         // throws EmulatorError as the constructor does
    Fault fault() const;

    uint64_t capacity(Memory memory) const;
    uint64_t freeBytes(Memory memory) const;
    std::vector<StoredObject> objects(Memory memory) const;
    std::optional<StoredObject> object(Memory memory, std::string_view name) const;
    // Puts an object into memory as if it had been downloaded; false when it does not fit.
    bool addObject(Memory memory, StoredObject object);

    std::vector<std::string> receivedStreams() const;  // one per connection, in order
    std::vector<TestPrint> testPrints() const;
    // The labels the print commands completed, one per copy, in order: what a test print put
    // on paper.
    std::vector<Picture> labels() const;
    std::vector<Rejection> rejections() const;
    std::size_t repliesSent() const;          // replies written out completely
    std::size_t finishedConnections() const;  // TCP connections served to their end

    // Waits until `condition` holds (it is re-checked whenever the printer's records change)
    // or the time is up; returns the condition's last value.
    bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout) const;

    // Stops serving and closes the transport; idempotent.
    void stop();

private:
    friend class Fleet;
    class Impl;
    explicit Printer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Printers of one language served together by one thread: `count` printers as `options`
// describes them, on consecutive ports from options.port (each on a free port of its own
// when it is 0) or each on a pseudo-terminal of its own. Throws EmulatorError as Printer
// does, naming the port that cannot be opened, or for ports beyond 65535.
class Fleet {
public:
    Fleet(const Options &options, size_t count);
    ~Fleet();  // stops serving
    Fleet(const Fleet &) = delete;
    Fleet &operator=(const Fleet &) = delete;

    size_t size() const;
    Printer &operator[](size_t index);
    const Printer &operator[](size_t index) const;

    // Stops serving every printer and closes their transports; idempotent.
    void stop();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace emulator
