#pragma once

class QWidget;

namespace brivantor {

// A window that keeps its owner disabled while it is open. Qt passes a widget's disabled state
// down to every window it owns, so such a window would be dead too; a window (unlike a control
// inside one) may be enabled again under a disabled owner, which `Lock` does.
class TWindowLock {
public:
    // Disables `owner` and keeps `window` usable. Either may be null.
    static void Lock(QWidget* owner, QWidget* window);
    // Enables `owner` again and brings it to the front.
    static void Release(QWidget* owner);
};

} // namespace brivantor
