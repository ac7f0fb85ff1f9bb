// The progress window (dialog 151) while a font's glyphs are drawn on their own thread: the
// share drawn, and Cancel, which stops the drawing. It closes once the worker has ended, so the
// glyph block is never left to a thread nobody waits for.
#pragma once

#include <QDialog>
#include <QTimer>

class QProgressBar;
class QPushButton;

namespace glyphmill {

class RenderTask;

class RenderProgressDialog : public QDialog {
    Q_OBJECT
public:
    RenderProgressDialog(RenderTask &task, QWidget *parent = nullptr);

    // Esc, the close box and Cancel cancel the task; the window closes when the worker stops.
    void reject() override;

private:
    void poll();

    RenderTask &task_;
    QProgressBar *bar_;
    QPushButton *cancel_;
    QTimer timer_;
};

}  // namespace glyphmill
