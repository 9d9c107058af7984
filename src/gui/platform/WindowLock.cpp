/*
 * Disables an owner window while a window it owns stays usable, and later enables the owner again
 * and brings it forward.
 */
#include "platform/WindowLock.h"

#include <QWidget>

namespace brivantor {

void TWindowLock::Lock(QWidget* owner, QWidget* window) {
    // The owner is disabled first, because that also disables the windows it owns. Enabling
    // `window` afterwards makes it usable again.
    if (owner)
        owner->setEnabled(false);
    if (window)
        window->setEnabled(true);
}

void TWindowLock::Release(QWidget* owner) {
    if (!owner)
        return;
    owner->setEnabled(true);
    owner->raise();
    owner->activateWindow();
}

} // namespace brivantor
