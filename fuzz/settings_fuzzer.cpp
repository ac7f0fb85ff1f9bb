// Feeds arbitrary bytes to everything Glyphmill reads before and while its window opens: a
// language file (every lookup, applied to a dialog and a menu kept in plain memory), Setting.xml,
// Config.ini and the command line's parameter list. The first byte picks which. Positions and
// counts the lookups hand to the targets must stay inside what the targets reported.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "glyphmill/settings/app_settings.h"
#include "glyphmill/settings/language_file.h"
#include "glyphmill/startup/command_line.h"
#include "link/link_settings.h"
#include "platform/text_codec.h"
#include "platform/profile_store.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

class Dialog : public platform::DialogTextTarget {
public:
    void setCaption(const std::u16string &) override {}
    std::vector<int> controlNumbers() const override { return {1, 2, 1004, 1005, 1062, 1093}; }
    void setControlText(int, const std::u16string &) override {}
    void setComboEntries(int, const std::vector<std::u16string> &) override {}
};

// A menu bar of pop-ups, each a list of command numbers.
class Menu : public glyphmill::MenuTextTarget {
public:
    Menu() : popups_{{57665}, {32799}} {}
    int topLevelCount() const override { return static_cast<int>(popups_.size()); }
    void setTopLevelText(int position, const std::u16string &) override { check(position); }
    int entryCount(int position) const override {
        check(position);
        return static_cast<int>(popups_[static_cast<size_t>(position)].size());
    }
    void setEntryText(int position, int, const std::u16string &) override { check(position); }
    void insertPopup(int position, const std::u16string &) override {
        require(position >= 0 && position <= topLevelCount());
        popups_.insert(popups_.begin() + position, std::vector<int>{});
    }
    void appendEntry(int position, int command, const std::u16string &) override {
        check(position);
        popups_[static_cast<size_t>(position)].push_back(command);
    }
    void insertSeparator(int position, int) override { check(position); }

private:
    void check(int position) const { require(position >= 0 && position < topLevelCount()); }
    std::vector<std::vector<int>> popups_;
};

class Popup : public glyphmill::PopupTextTarget {
public:
    void setEntryText(int, const std::u16string &) override {}
};

const std::filesystem::path &scratchFile() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("glyphmill-settings-fuzz-" + std::to_string(::getpid()));
    return path;
}

void write(const uint8_t *data, size_t size) {
    std::ofstream(scratchFile(), std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char *>(data),
                                                                          static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzInput input(data, size);
    const uint8_t which = input.byte() % 4;
    write(input.rest(), input.restSize());
    const std::filesystem::path &file = scratchFile();

    switch (which) {
    case 0: {
        glyphmill::LookupMessage(file, 612);
        Dialog dialog;
        glyphmill::ApplyDialogTexts(file, dialog, 347);
        glyphmill::SectionTexts(file, "FileType", 2);
        Menu menu;
        glyphmill::ApplyMenuTexts(file, menu);
        if (glyphmill::RebuildMenus(file, menu)) require(menu.topLevelCount() == 6);
        glyphmill::ApplyMenuTexts(file, menu);
        Popup popup;
        glyphmill::ApplyContextMenuTexts(file, popup);
        break;
    }
    case 1:
        if (const auto family = glyphmill::ReadComType(file)) require(*family == 1 || *family == 2);
        break;
    case 2: {
        const platform::ProfileStore store(file);
        if (const auto language = glyphmill::ReadLanguage(store)) require(static_cast<int>(*language) <= 2);
        glyphmill::ReadPrintSetting(store);
        printer_link::LinkSettings link;
        link.setComType(input.byte() % 3);
        if (link.readFrom(store)) require(link.port().PortType >= 1 && link.port().PortType <= 7);
        break;
    }
    default: {
        const std::u16string line = platform::FromUtf8(std::string(reinterpret_cast<const char *>(input.rest()),
                                                              input.restSize()));
        glyphmill::PrinterChoice choice{"KDXZ", printer_link::Memory::Ram};
        printer_link::LinkSettings link;
        const bool parsed =
            glyphmill::ParseCommandLine(line, choice, link, [](const std::string &) { return true; });
        if (parsed && link.startedWithParameters()) require(choice.memory == printer_link::Memory::Flash);
        break;
    }
    }
    return 0;
}
