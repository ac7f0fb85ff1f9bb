// The state Glyphmill keeps for its whole run: where its files are, the interface language, the
// printer choice, the link to the printer, the bound language module and the pending download.
// The program's start-up and its window own it and read and change it on the user-interface
// thread only; what they call below gets the port, the reply wait and the job passed in.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "glyphmill/settings/app_settings.h"
#include "link/link_settings.h"
#include "printer/download_job.h"
#include "printer/download_status.h"

namespace kdx {
class LanguageModule;
}

namespace glyphmill {

class GlyphmillSession {
public:
    static GlyphmillSession &current();

    GlyphmillSession();
    ~GlyphmillSession();
    GlyphmillSession(const GlyphmillSession &) = delete;
    GlyphmillSession &operator=(const GlyphmillSession &) = delete;

    std::filesystem::path programFolder;
    std::filesystem::path configFile;
    std::filesystem::path languageFile;  // empty until the language is known
    platform::UiLanguage language = platform::UiLanguage::English;
    PrintSettings print;
    printer::DownloadJob downloadJob;  // the pending download

    // The port, the connection family and the reply wait of this run.
    printer_link::LinkSettings &link() const { return *link_; }
    // The download step's flags of the pending download.
    printer::LinkStatus &linkStatus() const { return *linkStatus_; }

    // Loads the module of a command language; the module bound before stays bound when the
    // new one cannot be loaded.
    bool bindModule(const std::string &language);
    const kdx::LanguageModule *module() const { return module_.get(); }

    // Switches the interface language and its file; the caller stores the choice.
    void setLanguage(platform::UiLanguage language);

    // The text of a message in the current language file; empty when it has none.
    std::u16string message(int number) const;

    // Back to the state at process start; for tests.
    void reset();

private:
    std::unique_ptr<kdx::LanguageModule> module_;
    std::unique_ptr<printer_link::LinkSettings> link_;
    std::unique_ptr<printer::LinkStatus> linkStatus_;
};

}  // namespace glyphmill
