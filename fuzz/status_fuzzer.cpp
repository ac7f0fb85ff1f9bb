// Status replies of every language in every text language: the decoders read only what the
// reply holds and give a text for any bytes.
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "printer/language_profile.h"
#include "printer/status_decoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzInput input(data, size);
    const auto languages = printer::Languages();
    const auto &language = languages[input.byte() % languages.size()];
    const auto column = static_cast<platform::UiLanguage>(input.byte() % 3);
    const std::string_view reply(reinterpret_cast<const char *>(input.rest()), input.restSize());
    if (const auto state = printer::DecodeStatus(language.name, reply, column)) {
        // A state that says "no error" has the language's ready text.
        if (state->noError && state->text.empty()) __builtin_trap();
    }
    return 0;
}
