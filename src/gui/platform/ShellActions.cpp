/*
 * Opens a path or address with the desktop's default handler while the busy cursor shows.
 */
#include "platform/ShellActions.h"

#include "app/BusyState.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace brivantor {

bool TShellActions::OpenLink(const QString& target) {
    TBusyState::instance().BeginBusy();
    // An existing path becomes a file URL from its absolute path, so relative paths resolve
    // against the working folder. Anything else is parsed as user input.
    const QUrl url = QFileInfo::exists(target)
                         ? QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath())
                         : QUrl::fromUserInput(target);
    // An empty target is never opened. The busy state ends on both outcomes.
    const bool opened = !target.isEmpty() && QDesktopServices::openUrl(url);
    TBusyState::instance().EndBusy();
    return opened;
}

} // namespace brivantor
