// Why a character-set list, a code table or a code range cannot be made.
#pragma once

#include <stdexcept>
#include <string>

namespace fonts {

class CharsetError : public std::runtime_error {
public:
    enum class Cause {
        SettingsUnreadable,  // Setting.xml is missing or is not well-formed XML
        GroupMissing,        // Setting.xml has no element for the group's key
        EmptyName,           // a character set listed without a name
        NoSuchGroup,         // a group index outside 0 to 10
        NoSuchSet,           // a set position or table index outside the group
        BadMode,             // an encoding mode the operation does not take
        BadRange,            // a code range that does not fit its table
        EmptyInterval,       // a code interval that holds no character of the set
    };

    CharsetError(Cause cause, const std::string &what) : std::runtime_error(what), cause_(cause) {}
    Cause cause() const { return cause_; }

private:
    Cause cause_;
};

}  // namespace fonts
