// A cursor shape over the whole program for the life of a scope: the wait cursor while a
// command works, the usual one again while it asks the user something.
#pragma once

#include <QApplication>

namespace qtcommon {

class OverrideCursor {
public:
    explicit OverrideCursor(Qt::CursorShape shape) { QApplication::setOverrideCursor(shape); }
    ~OverrideCursor() { QApplication::restoreOverrideCursor(); }
    OverrideCursor(const OverrideCursor &) = delete;
    OverrideCursor &operator=(const OverrideCursor &) = delete;
};

struct WaitCursor : OverrideCursor {
    WaitCursor() : OverrideCursor(Qt::WaitCursor) {}
};

struct NormalCursor : OverrideCursor {
    NormalCursor() : OverrideCursor(Qt::ArrowCursor) {}
};

}  // namespace qtcommon
