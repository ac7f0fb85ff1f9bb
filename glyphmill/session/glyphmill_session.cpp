/*
 * Keeps one session for the run, created on first use of current(). The link settings and link
 * status are allocated from construction on, so their accessors can always dereference them. The
 * language module is the only optional part, and reset() returns every field to its start value.
 */
#include "glyphmill/session/glyphmill_session.h"

#include "glyphmill/settings/language_file.h"
#include "modules/host/language_module.h"
#include "platform/plugin_library.h"

namespace glyphmill {

GlyphmillSession &GlyphmillSession::current() {
    static GlyphmillSession session;
    return session;
}

GlyphmillSession::GlyphmillSession()
    : link_(std::make_unique<printer_link::LinkSettings>()), linkStatus_(std::make_unique<printer::LinkStatus>()) {}
GlyphmillSession::~GlyphmillSession() = default;

bool GlyphmillSession::bindModule(const std::string &language) {
    try {
        // The new module replaces the old one only after its constructor returns; a PluginError
        // leaves module_ untouched, and any other exception propagates.
        module_ = std::make_unique<kdx::LanguageModule>(programFolder, language);
        return true;
    } catch (const platform::PluginError &) {
        return false;
    }
}

void GlyphmillSession::setLanguage(platform::UiLanguage code) {
    language = code;
    languageFile = programFolder / LanguageFile(code);
}

std::u16string GlyphmillSession::message(int number) const {
    return LookupMessage(languageFile, number).value_or(std::u16string());
}

void GlyphmillSession::reset() {
    module_.reset();
    programFolder.clear();
    configFile.clear();
    languageFile.clear();
    language = platform::UiLanguage::English;
    print = PrintSettings{};
    downloadJob.clear();
    downloadJob.WorkflowTag = printer::Workflow::None;
    // Fresh objects replace the old ones, so references taken from link() or linkStatus() before
    // reset() point to destroyed objects.
    link_ = std::make_unique<printer_link::LinkSettings>();
    linkStatus_ = std::make_unique<printer::LinkStatus>();
}

}  // namespace glyphmill
