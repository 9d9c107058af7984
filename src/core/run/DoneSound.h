#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace brivantor {

// Plays a sound file with the desktop's sound player, without waiting for it: the first of
// paplay, pw-play, aplay and ffplay found on the search path.
class TDoneSound : public QObject {
    Q_OBJECT
public:
    explicit TDoneSound(const QStringList& searchPath, QObject* parent = nullptr);

    // The player program and its arguments for `file`; empty when no player is installed.
    QStringList PlayerCommand(const QString& file) const;
    // False when no player is installed or it cannot be started.
    bool Play(const QString& file);

private:
    QStringList FSearchPath;
};

} // namespace brivantor
