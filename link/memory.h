// The printer memory a resource is stored in or listed from. Its value is the memory selector
// byte that the language modules' procedures take. Settings, command lines and the modules'
// records spell it "RAM" or "FLASH"; everywhere else it travels as this type.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace printer_link {

enum class Memory : uint8_t { Ram = 0, Flash = 1 };

// "RAM" or "FLASH".
constexpr std::string_view MemoryName(Memory memory) { return memory == Memory::Ram ? "RAM" : "FLASH"; }
constexpr std::u16string_view MemoryWideName(Memory memory) { return memory == Memory::Ram ? u"RAM" : u"FLASH"; }

// The memory a name spells exactly; nothing for any other text.
constexpr std::optional<Memory> MemoryFromName(std::string_view name) {
    if (name == "RAM") return Memory::Ram;
    if (name == "FLASH") return Memory::Flash;
    return std::nullopt;
}

}  // namespace printer_link
