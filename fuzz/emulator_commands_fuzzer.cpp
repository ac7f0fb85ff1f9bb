// The printer emulator's command parsers and label interpreters: any bytes sent to a printer
// of any language are read command by command, stored, answered or printed, and what they
// print is drawn, without a crash or a hang; every command consumes or waits for bytes.
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "tools/printer-emulator/graphic_decoding.h"
#include "tools/printer-emulator/language.h"
#include "tools/printer-emulator/printer_core.h"

namespace {

// The printer's core as a connection hands it to the language, replies dropped.
class Commands : public emulator::Device {
public:
    explicit Commands(emulator::PrinterCore &core) : core_(core) {}
    void reply(std::string) override {}
    bool store(emulator::Memory memory, emulator::StoredObject object) override { return core_.store(memory, std::move(object)); }
    void reject(std::string object, std::string reason) override { core_.reject(std::move(object), std::move(reason)); }
    size_t remove(emulator::Memory memory, std::string_view pattern, emulator::ObjectGroup group) override {
        return core_.remove(memory, pattern, group);
    }
    void format(emulator::Memory memory) override { core_.format(memory); }
    std::vector<emulator::ListedObject> list(emulator::Memory memory) const override { return core_.list(memory); }
    uint64_t freeBytes(emulator::Memory memory) const override { return core_.freeBytes(memory); }
    uint64_t room(emulator::Memory memory, std::string_view name, emulator::ObjectKind kind) const override {
        return core_.room(memory, name, kind);
    }
    std::optional<emulator::Memory> locate(std::string_view name, emulator::ObjectGroup group,
                                           std::optional<emulator::Memory> preferred) const override {
        return core_.locate(name, group, preferred);
    }
    std::vector<std::string> names(emulator::ObjectGroup group) const override { return core_.names(group); }
    emulator::PrinterState state() const override { return core_.state(); }
    void print(emulator::LabelJob job) override { core_.print(std::move(job)); }

private:
    emulator::PrinterCore &core_;
};

// An indexed payload of the codes 0x41 to 0x43 in 8 x 8 cells.
std::string indexedFont() {
    std::string payload(56 + 8 + 12 + 24, '\0');
    auto put = [&](size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) payload[at + size_t(i)] = char((value >> (8 * i)) & 0xFF);
    };
    put(0, 56, 1), put(1, 1, 1), put(4, 3, 4), put(8, 8, 2), put(10, 8, 2), put(16, 56, 4), put(20, 76, 4);
    put(24, 4, 4), put(28, 64, 4), put(32, 1, 4), put(52, uint32_t(payload.size()), 4);
    put(56, 0x41, 2), put(58, 0x43, 2), put(60, 64, 4);
    for (uint32_t i = 0; i < 3; ++i) put(64 + 4 * i, (8u << 26) | (8 * i), 4);
    for (size_t i = 76; i < payload.size(); ++i) payload[i] = char(0x18 + i);
    return payload;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzInput input(data, size);
    const std::vector<std::string> languages = emulator::supportedLanguages();
    const std::unique_ptr<emulator::Language> language = emulator::makeLanguage(languages[input.byte() % languages.size()]);
    emulator::Options options;
    options.ramBytes = options.flashBytes = 1 << 20;
    options.labelWidth = 200;
    options.labelHeight = 100;
    emulator::PrinterCore core(options, 0, nullptr);
    // A graphic and a font of the names short jobs use, so that prints draw something.
    const std::string rows(8, '\x5A');
    for (const auto &[name, format] : {std::pair{"A", "PCX"}, {"A.GRF", "GRF"}, {"A.PCX", "PCX"}, {"A.BMP", "BMP"}})
        core.store(emulator::Memory::Flash, {name, emulator::ObjectKind::Graphic, format, rows, emulator::grfPicture(rows, 2)});
    for (const char *name : {"A.TTF", "A.FNT"}) core.store(emulator::Memory::Flash, {name, emulator::ObjectKind::BitmapFont, "INDEXED", indexedFont()});
    core.store(emulator::Memory::Flash, {"A00", emulator::ObjectKind::BitmapFont, "CELLS", "00008000800410003" + std::string(24, '\x3C')});
    core.store(emulator::Memory::Flash, {"a", emulator::ObjectKind::BitmapFont, "RECORDS", std::string("\x01\x00\x08H\x08\x01", 6) + std::string(8, '\x81')});
    Commands device(core);
    std::string_view rest(reinterpret_cast<const char *>(input.rest()), input.restSize());
    while (!rest.empty()) {
        const emulator::Parsed parsed = language->parse(rest, true, device);
        if (parsed.waiting()) break;
        if (parsed.consumed > rest.size()) __builtin_trap();
        rest.remove_prefix(parsed.consumed);
        rest.remove_prefix(size_t(std::min<uint64_t>(parsed.skip, rest.size())));
    }
    return 0;
}
