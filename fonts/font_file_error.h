// Why a bitmap font file cannot be read as what it claims to be, naming the flaw.
#pragma once

#include <stdexcept>

namespace fonts {

class FontFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace fonts
