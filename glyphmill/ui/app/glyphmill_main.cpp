// glyphmill: the desktop program. One instance at a time; the start-up sequence runs before
// the window opens and ends the program with its numbered message when something is wrong.
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <cstdio>
#include <string_view>

#include "generated/project_version.h"
#include "glyphmill/session/glyphmill_session.h"
#include "glyphmill/settings/phrases.h"
#include "glyphmill/startup/startup_sequence.h"
#include "qtcommon/display_check.h"
#include "glyphmill/ui/main_window.h"
#include "qtcommon/qt_text.h"
#include "qtcommon/qt_translations.h"
#include "glyphmill/ui/user_prompts.h"
#include "link/link_settings.h"
#include "platform/text_codec.h"
#include "platform/config_paths.h"
#include "glyphmill/startup/parameters_help.h"
#include "platform/open_file_limit.h"
#include "platform/process_lock.h"
#include "platform/program_folder.h"

namespace {

// Built during static initialisation by joining the shared PARAMETERS text in, so both programs
// print the same list.
const std::string kUsage = std::string(R"(Usage: glyphmill [PARAMETERS]

Glyphmill prepares fonts, graphics and data files for thermal label printers, downloads them,
and lists, test-prints, deletes and formats what a printer holds.

)") + glyphmill::kParametersHelp + R"(They name the printer for this run, as another program or glyphmill-cli gives them.
Without PARAMETERS the port stored in the settings is used; Communication > Communication
Settings sets it up. Settings live in $XDG_CONFIG_HOME/Glyphmill/Config.ini.

Options:
  --help     show this text
  --version  show the version

glyphmill-cli does the same work without a window.
)";

// Compares each argument after the program name as a whole string, so "--helpx" or "-help" does
// not match.
bool asks(int argc, char *argv[], std::string_view option) {
    for (int i = 1; i < argc; ++i)
        if (argv[i] == option) return true;
    return false;
}

// Another program starts Glyphmill with the parameter list as its arguments; a list split
// at blanks by the shell is joined again.
std::optional<std::u16string> parameterList(const QStringList &arguments) {
    // Only the program name present means no parameter list, which RunStartupSequence treats as a
    // start without parameters.
    if (arguments.size() < 2) return std::nullopt;
    return arguments.mid(1).join(QLatin1Char(' ')).toStdU16String();
}

}  // namespace

int main(int argc, char *argv[]) {
    // Answered before the QApplication exists, so that they need no display.
    if (asks(argc, argv, "--help") || asks(argc, argv, "-h")) {
        std::fputs(kUsage.c_str(), stdout);
        return 0;
    }
    if (asks(argc, argv, "--version")) {
        std::printf("glyphmill %s\n", kdx::kProjectVersion);
        return 0;
    }
    // Checked before QApplication is built, since building it without a display would end the
    // process.
    if (const std::string problem = qtcommon::DisplayProblem(); !problem.empty()) {
        std::fprintf(stderr, "glyphmill: %s; glyphmill-cli works without one\n", problem.c_str());
        return 1;
    }
    platform::RaiseOpenFileLimit();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Glyphmill"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.glyphmill.Glyphmill"));

    const int systemLanguage = platform::SystemLanguageId();
    // The lock lives for the whole of main; a second process only shows the message, in the
    // language that the shared Config.ini names.
    platform::ProcessLock instance("Glyphmill");
    if (instance.heldElsewhere()) {
        const std::u16string text = glyphmill::AlreadyRunningText(
            glyphmill::SecondStartLanguage(platform::ProgramConfigFolder("Glyphmill"), systemLanguage));
        std::fprintf(stderr, "glyphmill: another instance is running (%s)\n", platform::ToUtf8(text).c_str());
        QMessageBox::information(nullptr, QStringLiteral("Glyphmill"), qtcommon::QtText(text));
        // A second start is not a failure, so it exits with 0.
        return 0;
    }

    // The binder lambda captures the session by reference, so every module bound during start-up,
    // including by the parameter parser, binds into it.
    glyphmill::GlyphmillSession &session = glyphmill::GlyphmillSession::current();
    session.programFolder = platform::ProgramFolder();
    glyphmill::StartupEnvironment environment;
    environment.programFolder = session.programFolder;
    environment.configFolder = platform::ProgramConfigFolder("Glyphmill");
    environment.systemLanguageId = systemLanguage;
    environment.parameters = parameterList(QApplication::arguments());
    environment.bind = [&session](const std::string &language) { return session.bindModule(language); };

    // Link settings are written straight into the session's link; the remaining results are copied
    // back even on failure.
    const glyphmill::StartupResult start = glyphmill::RunStartupSequence(environment, session.link());
    session.configFile = start.configFile;
    session.languageFile = start.languageFile;
    session.language = start.language;
    session.print = start.print;
    // Installed before the failure check, so the failure box uses the interface language read so
    // far, or English when none was read.
    qtcommon::UseQtTranslations(session.language);
    if (!start.ok()) {
        std::fprintf(stderr, "glyphmill: the start failed with message %d\n", start.failureMessage);
        glyphmill::ShowMessage(nullptr, start.failureMessage);
        return 1;
    }

    glyphmill::MainWindow window;
    window.show();
    // Once, when the window opens: the code page setting the conversions cannot follow.
    if (const std::string problem = platform::CodePageSettingProblem(); !problem.empty()) {
        std::fprintf(stderr, "glyphmill: warning: %s\n", problem.c_str());
        glyphmill::UserPrompts::current().showMessage(
            &window, 0, qtcommon::QtText(glyphmill::LookupPhrase(session.languageFile, glyphmill::Phrase::CodePageUnknown)),
            glyphmill::MessageIcon::Warning, QString::fromStdString(problem));
    }
    // window stays alive until the event loop returns its exit code.
    return QApplication::exec();
}
