// What the window and dialog tests share: prompts that never open a box, a script that answers
// the modal dialogs a command opens, and a program folder with the shipped language files and
// the built language modules.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QDialog>
#include <QTimer>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "glyphmill/session/glyphmill_session.h"
#include "qtcommon/numbered.h"
#include "glyphmill/ui/user_prompts.h"
#include "link/link_settings.h"
#include "printer/download_job.h"
#include "tests/link/support/scoped_env.h"

namespace ui_tests {

namespace fs = std::filesystem;

// Records every message, question and open-file dialog; the file to open is set by the test.
class RecordingPrompts : public glyphmill::UserPrompts {
public:
    RecordingPrompts() : previous_(glyphmill::UserPrompts::install(this)) {}
    ~RecordingPrompts() override { glyphmill::UserPrompts::install(previous_); }
    RecordingPrompts(const RecordingPrompts &) = delete;
    RecordingPrompts &operator=(const RecordingPrompts &) = delete;

    struct Message {
        int number;
        QString text;
        glyphmill::MessageIcon icon;
        QString detail;
    };
    struct FileQuestion {
        QString title;
        QString filter;
    };
    struct SaveQuestion {
        QString title;
        QString filter;
        QString proposedName;
    };

    void showMessage(QWidget *, int number, const QString &text, glyphmill::MessageIcon icon,
                     const QString &detail) override {
        messages.push_back({number, text, icon, detail});
    }
    bool askYesNo(QWidget *, int number, const QString &) override {
        questions.push_back(number);
        return answerYes;
    }
    QString openFile(QWidget *, const QString &title, const QString &filter) override {
        files.push_back({title, filter});
        return fileToOpen;
    }
    // The files picked in the save dialog, one after the other while its check refuses them;
    // the dialog is cancelled when none is left.
    QString saveFile(QWidget *, const QString &title, const QString &filter, const QString &proposedName,
                     const std::function<bool(const QString &)> &accept) override {
        saves.push_back({title, filter, proposedName});
        while (!filesToSave.empty()) {
            const QString file = filesToSave.front();
            filesToSave.pop_front();
            if (accept(file)) return file;
        }
        return {};
    }
    void showText(QWidget *, const QString &text) override { texts.push_back(text); }

    std::vector<int> messageNumbers() const {
        std::vector<int> numbers;
        for (const Message &m : messages) numbers.push_back(m.number);
        return numbers;
    }

    QString fileToOpen;
    std::deque<QString> filesToSave;
    bool answerYes = true;
    std::vector<Message> messages;
    std::vector<int> questions;
    std::vector<FileQuestion> files;
    std::vector<SaveQuestion> saves;
    std::vector<QString> texts;

private:
    glyphmill::UserPrompts *previous_;
};

// Answers modal dialogs in order, as a user would: each step waits for the modal dialog with
// its dialog number and then acts on it. Dialogs with other numbers are left alone (the
// transfer dialog closes by itself). When the script is not done in time, every modal dialog
// is rejected so that the test ends instead of waiting for ever.
class DialogScript {
public:
    using Action = std::function<void(QDialog &)>;

    DialogScript() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
        deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    }
    ~DialogScript() { EXPECT_TRUE(steps_.empty()) << steps_.size() << " dialog(s) never opened"; }

    DialogScript &then(int dialog, Action action) {
        steps_.push_back({dialog, std::move(action)});
        return *this;
    }

    // The numbers of the modal dialogs seen open, each dialog once, in order.
    std::vector<int> seen;
    bool timedOut = false;

private:
    void poll() {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        const int number = qtcommon::DialogNumber(dialog);
        if (seenDialogs_.insert(dialog).second) seen.push_back(number);
        if (std::chrono::steady_clock::now() > deadline_) {
            timedOut = true;
            ADD_FAILURE() << "dialog " << number << " was still open at the deadline";
            dialog->reject();
            return;
        }
        if (steps_.empty() || steps_.front().dialog != number) return;
        Action action = std::move(steps_.front().action);
        steps_.pop_front();
        action(*dialog);
    }

    struct Step {
        int dialog;
        Action action;
    };
    std::deque<Step> steps_;
    std::set<const QDialog *> seenDialogs_;  // dialogs are compared by address only
    QTimer timer_;
    std::chrono::steady_clock::time_point deadline_;
};

inline void click(QDialog &dialog, int control) {
    auto *button = qtcommon::ControlOf<QAbstractButton>(&dialog, control);
    ASSERT_NE(button, nullptr) << "no button " << control;
    ASSERT_TRUE(button->isEnabled()) << "button " << control << " is disabled";
    button->click();
}

// Types text into widget one character at a time, as key presses that carry the character
// (any character, not only those with a key of their own).
inline void typeText(QWidget *widget, const QString &text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype width = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, width);
        i += width - 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &release);
    }
}

using test_support::ScopedEnv;

// A program folder of its own per test: the shipped language files and Setting.xml, the built
// modules, and Config.ini in a folder of its own. The session and the link state start from scratch.
class ProgramFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("glyphmill-ui-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(app() / "XML");
        for (const char *file : {"English.xml", "SimpifiedChinese.xml", "TraditionalChinese.xml", "Setting.xml"})
            fs::copy_file(fs::path(GLYPHMILL_XML_DIR) / file, app() / "XML" / file);
        fs::create_directory_symlink(fs::path(KDX_TEST_APP_DIR) / "DLL", app() / "DLL");
        fs::create_directories(root_ / "config");

        glyphmill::GlyphmillSession &session = glyphmill::GlyphmillSession::current();
        session.reset();
        session.programFolder = app();
        session.configFile = root_ / "config" / "Config.ini";
        session.setLanguage(platform::UiLanguage::English);
    }
    void TearDown() override {
        glyphmill::GlyphmillSession::current().reset();
        fs::remove_all(root_);
    }

    fs::path app() const { return root_ / "app"; }

    fs::path writeFile(const std::string &name, const std::string &bytes) {
        const fs::path path = root_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    fs::path root_;
};

// An installed TrueType font, read whole; empty when none is installed.
inline std::string InstalledFontBytes() {
    std::error_code error;
    for (const fs::path folder : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
        if (!fs::is_directory(folder, error)) continue;
        for (auto it = fs::recursive_directory_iterator(folder, error); it != fs::recursive_directory_iterator();
             it.increment(error)) {
            if (error) break;
            const fs::path &path = it->path();
            if (path.extension() != ".ttf" || !it->is_regular_file(error)) continue;
            std::ifstream file(path, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            if (!bytes.empty() && bytes.size() < (4u << 20)) return bytes;
        }
    }
    return {};
}

}  // namespace ui_tests
