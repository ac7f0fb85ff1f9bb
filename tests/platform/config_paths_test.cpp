/*
 * Tests where per-user settings go: XDG_CONFIG_HOME when it is an absolute path, otherwise .config
 * under HOME, and without HOME still an absolute folder ending in .config. A program's settings
 * file is Config.ini inside a folder named after the program. ScopedVariable sets or unsets each
 * variable for one test and puts the old value back, so results depend neither on nor change the
 * caller's environment.
 */
#include "platform/config_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or unsets an environment variable for one test.
class ScopedVariable {
public:
    // The old value is copied into a std::string before setenv runs, since setenv may invalidate
    // the pointer getenv returned.
    ScopedVariable(const char *name, const char *value) : name_(name) {
        if (const char *old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // Restores the saved value, or unsets the variable if it had none before.
    ~ScopedVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    // Only the caller's pointer is kept, so the name must outlive the object; the string literals
    // used here do.
    const char *name_;
    std::optional<std::string> old_;
};

TEST(ConfigPaths, XdgConfigHomeWins) {
    ScopedVariable config("XDG_CONFIG_HOME", "/srv/settings");
    ScopedVariable home("HOME", "/home/someone");
    EXPECT_EQ(platform::ConfigFile("Glyphmill"), "/srv/settings/Glyphmill/Config.ini");
    EXPECT_EQ(platform::ProgramConfigFolder("Beaconry"), "/srv/settings/Beaconry");
}

TEST(ConfigPaths, DefaultIsDotConfigInHome) {
    ScopedVariable config("XDG_CONFIG_HOME", nullptr);
    ScopedVariable home("HOME", "/home/someone");
    EXPECT_EQ(platform::ConfigFile("Glyphmill"), "/home/someone/.config/Glyphmill/Config.ini");
}

TEST(ConfigPaths, RelativeOrEmptyXdgConfigHomeIsIgnored) {
    ScopedVariable home("HOME", "/home/someone");
    // An empty value and a relative one are both passed over in favour of HOME.
    for (const char *value : {"", "relative/dir"}) {
        ScopedVariable config("XDG_CONFIG_HOME", value);
        EXPECT_EQ(platform::UserConfigFolder(), "/home/someone/.config") << value;
    }
}

TEST(ConfigPaths, WithoutHomeThePasswordDatabaseAnswers) {
    ScopedVariable config("XDG_CONFIG_HOME", nullptr);
    ScopedVariable home("HOME", nullptr);
    std::filesystem::path folder = platform::UserConfigFolder();
    EXPECT_TRUE(folder.is_absolute());
    EXPECT_EQ(folder.filename(), ".config");
}

}  // namespace
