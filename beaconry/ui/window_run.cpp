#include "beaconry/ui/window_run.h"

#include <QApplication>
#include <cstdio>
#include <string>

#include "beaconry/core/instance_lock.h"
#include "beaconry/core/interface_language.h"
#include "beaconry/core/monitor.h"
#include "beaconry/ui/monitor_window.h"
#include "beaconry/ui/window_rules.h"
#include "platform/config_paths.h"
#include "platform/program_folder.h"
#include "platform/text_codec.h"
#include "qtcommon/message_box.h"
#include "qtcommon/qt_text.h"

namespace beaconry {
namespace {

// A second start says so in the system's language and names the monitor that runs.
int refuseSecondStart(const InstanceLock &instance) {
    const std::string text(AnotherInstanceText(platform::SystemLanguageId()));
    std::fprintf(stderr, "beaconry: %s%s%s\n", text.c_str(), instance.otherHolder().empty() ? "" : " ",
                 instance.otherHolder().c_str());
    qtcommon::ShowMessageBox(nullptr, QStringLiteral("Beaconry"), qtcommon::QtText(text), qtcommon::MessageIcon::Warning,
                             qtcommon::QtText(instance.otherHolder()));
    return 1;
}

}  // namespace

int RunWindow(int argc, char *argv[]) {
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Beaconry"));
    application.setDesktopFileName(QStringLiteral("beaconry"));
    // The window may hide in the notification area; the program ends when it is closed.
    application.setQuitOnLastWindowClosed(false);

    // Qt has taken its own options; what is left is at most one parameter list.
    QStringList arguments = application.arguments();
    arguments.removeFirst();
    for (const QString &argument : arguments) {
        if (argument.startsWith(QLatin1Char('-'))) {
            std::fprintf(stderr, "beaconry: unknown option %s\n(beaconry --help describes the command line)\n",
                         qtcommon::Utf8Text(argument).c_str());
            return 2;
        }
    }
    if (arguments.size() > 1) {
        std::fprintf(stderr, "beaconry: the window takes one parameter list, not %lld\n(beaconry --help describes the command line)\n",
                     static_cast<long long>(arguments.size()));
        return 2;
    }

    InstanceLock instance("window");
    if (instance.heldElsewhere()) return refuseSecondStart(instance);
    if (!instance.owns())
        std::fprintf(stderr, "beaconry: cannot take the lock %s in %s; another monitor could start beside this one\n",
                     std::string(InstanceLock::kName).c_str(), platform::ProcessLock::folder().c_str());

    WindowSetup setup;
    setup.programFolder = platform::ProgramFolder();
    setup.configFolder = platform::ProgramConfigFolder("Beaconry");
    setup.systemLanguageId = platform::SystemLanguageId();
    if (!arguments.isEmpty()) setup.commandLinePrinter = qtcommon::Utf8Text(arguments.front());

    MonitorOptions options;
    options.language = StoredLanguage(setup.configFolder, setup.systemLanguageId);
    Monitor monitor(options);
    MonitorWindow window(monitor, setup);
    if (!window.commandLineProblem().empty())
        std::fprintf(stderr, "beaconry: %s; no printer is added from the command line\n", window.commandLineProblem().c_str());
    QObject::connect(&window, &MonitorWindow::exitRequested, &application, &QApplication::quit, Qt::QueuedConnection);
    window.show();
    const int code = application.exec();

    window.model().detach();
    if (!monitor.stop(std::chrono::milliseconds(2000))) {
        // A poll is still inside a port that hangs; it holds no lock that outlives the process.
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}

}  // namespace beaconry
