/*
 * Routes dialog closing through closing(), emitting closed only after it agrees.
 */
#include "settings/SettingsDialog.h"

namespace brivantor {

void TSettingsDialog::done(int result) {
    if (!closing())
        return;
    QDialog::done(result);
    Q_EMIT closed();
}

} // namespace brivantor
