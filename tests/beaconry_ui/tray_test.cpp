// The notification-area icon on a real X server with a tray host (started by
// xvfb_program_test.sh): the icon is shown, minimising hides the window, a click on the icon
// brings it back, and a right click opens the notification-area menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QTest>

#include "beaconry/ui/monitor_window.h"
#include "tests/link/support/temp_dir.h"

namespace {

using namespace beaconry;

// The X server's pointer, as a user's hand moves it: "click", "mousedown" or "mouseup".
void press(const QPoint &at, const char *action, int button) {
    const int code = QProcess::execute("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()),
                                                   action, QString::number(button)});
    ASSERT_EQ(code, 0) << "xdotool failed";
}

class TrayTest : public ::testing::Test {
protected:
    TrayTest() {
        MonitorOptions options;
        options.discovery = false;
        monitor_ = std::make_unique<Monitor>(options);
        window_ = std::make_unique<MonitorWindow>(*monitor_, WindowSetup{folder_ / "app", folder_ / "config", 0x0409, {}});
        window_->show();
    }
    ~TrayTest() override {
        window_->model().detach();
        monitor_->stop();
    }
    test_support::TempDir folder_;
    std::unique_ptr<Monitor> monitor_;
    std::unique_ptr<MonitorWindow> window_;
};

TEST_F(TrayTest, MinimisingHidesTheWindowAndAClickOnTheIconBringsItBack) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    // A tray host that comes after the window gets the icon then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->trayInUse(); }, 10000)) << "the tray host is not running";
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->tray()->geometry().isValid(); }, 5000));

    window_->setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->isVisible(); }, 3000));
    press(window_->tray()->geometry().center(), "click", 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->isVisible(); }, 3000));
    EXPECT_FALSE(window_->windowState() & Qt::WindowMinimized);
}

TEST_F(TrayTest, ARightClickOnTheIconOpensItsMenu) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->trayInUse() && window_->tray()->geometry().isValid(); }, 10000));
    QTest::qWait(500);  // the tray host lays out its new icon
    // The menu opens while the button is held, as a desktop's menus do.
    press(window_->tray()->geometry().center(), "mousedown", 3);
    const bool shown = QTest::qWaitFor([&] { return window_->trayMenu()->isVisible(); }, 3000);
    press(window_->tray()->geometry().center(), "mouseup", 3);
    ASSERT_TRUE(shown);
    EXPECT_EQ(QApplication::activePopupWidget(), window_->trayMenu());
    window_->trayMenu()->hide();
}

}  // namespace

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
