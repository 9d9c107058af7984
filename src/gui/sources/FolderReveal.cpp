/*
 * Asks the desktop file manager over the session D-Bus, with the freedesktop FileManager1
 * ShowItems call, to show a file. When there is no bus connection, or the call ends in an error,
 * it falls back to opening the file's folder through TShellActions.
 */
#include "sources/FolderReveal.h"

#include "platform/ShellActions.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QUrl>

namespace brivantor {

void TFolderReveal::ShowInFileManager(const QString& filePath) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        OpenFolder(filePath);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of file URIs and a startup id; the empty string leaves the id unset.
    call << QStringList{QUrl::fromLocalFile(filePath).toString()} << QString();
    // The 5000 ms timeout also comes back as an error, so a file manager that never answers also
    // leads to the fallback.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                     [filePath](QDBusPendingCallWatcher* w) {
                         if (w->isError())
                             OpenFolder(filePath);
                         // Nothing else owns the watcher, so it is freed here once its answer has
                         // been handled.
                         w->deleteLater();
                     });
}

bool TFolderReveal::OpenFolder(const QString& filePath) {
    return TShellActions::OpenLink(QFileInfo(filePath).absolutePath());
}

} // namespace brivantor
