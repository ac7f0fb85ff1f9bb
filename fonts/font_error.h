// The failure of a font operation, carrying a reason a user can act on.
#pragma once

#include <stdexcept>

namespace fonts {

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace fonts
