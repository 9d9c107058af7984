/*
 * Saves and restores a window's geometry as Base64 text in one settings file that every window
 * shares. Each window has its own section. Nothing is read or written until setFile names that
 * file.
 */
#include "app/WindowPlacement.h"

#include "settings/SettingsFile.h"

#include <QWidget>

namespace brivantor {

QString TWindowPlacement::FFile;

namespace {

QString sectionOf(const QString& name) {
    return QStringLiteral("FormStore\\") + name;
}

} // namespace

void TWindowPlacement::setFile(const QString& positionFile) {
    FFile = positionFile;
}

void TWindowPlacement::restore(QWidget* window, const QString& name) {
    if (FFile.isEmpty())
        return;
    const TSettingsFile file(FFile);
    const QString geometry =
        file.readString(sectionOf(name), QStringLiteral("Geometry"), QString());
    // A key that was never written reads as empty, so a window that was never stored keeps its
    // default geometry.
    if (!geometry.isEmpty())
        window->restoreGeometry(QByteArray::fromBase64(geometry.toLatin1()));
}

void TWindowPlacement::store(const QWidget* window, const QString& name) {
    if (FFile.isEmpty())
        return;
    // Each store opens the file afresh and saves it at once, so stores from different windows do
    // not overwrite each other's sections.
    TSettingsFile file(FFile);
    file.writeString(sectionOf(name), QStringLiteral("Geometry"),
                     QString::fromLatin1(window->saveGeometry().toBase64()));
    file.save();
}

} // namespace brivantor
