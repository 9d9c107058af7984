/*
 * Finds a sound player by checking a fixed list of players, in order, against each folder of the
 * search path. It then starts the player without waiting for it. The process object deletes itself
 * when the player finishes.
 */
#include "run/DoneSound.h"

#include "platform/ArgumentLine.h"
#include "platform/ConsoleProcess.h"

#include <QDir>
#include <QFileInfo>

namespace brivantor {

namespace {

struct TPlayer {
    const char* name;
    QStringList options;
};

const QList<TPlayer>& players() {
    static const QList<TPlayer> list{
        {"paplay", {}},
        {"pw-play", {}},
        {"aplay", {QStringLiteral("-q")}},
        {"ffplay",
         {QStringLiteral("-nodisp"), QStringLiteral("-autoexit"), QStringLiteral("-loglevel"),
          QStringLiteral("quiet")}},
    };
    return list;
}

} // namespace

TDoneSound::TDoneSound(const QStringList& searchPath, QObject* parent)
    : QObject(parent), FSearchPath(searchPath) {}

QStringList TDoneSound::PlayerCommand(const QString& file) const {
    // Player order wins over folder order: paplay in the last folder is chosen over aplay in the
    // first.
    for (const TPlayer& player : players()) {
        for (const QString& folder : FSearchPath) {
            const QFileInfo candidate(QDir(folder).filePath(QLatin1String(player.name)));
            if (candidate.isFile() && candidate.isExecutable())
                return QStringList{candidate.absoluteFilePath()} << player.options << file;
        }
    }
    return {};
}

bool TDoneSound::Play(const QString& file) {
    QStringList command = PlayerCommand(file);
    if (command.isEmpty())
        return false;
    auto* process = new TConsoleProcess(this);
    process->setPriority(TProcessPriority::Normal);
    process->setProgram(command.takeFirst());
    QStringList quoted;
    for (const QString& argument : command)
        quoted << TArgumentLine::quoted(argument);
    // The player path is the program, and the remaining arguments go in as one quoted line that
    // begins with a blank.
    process->setCommandLine(QLatin1Char(' ') + quoted.join(QLatin1Char(' ')));
    connect(process, &TConsoleProcess::finished, process, &QObject::deleteLater);
    if (process->run())
        return true;
    // A process that did not start is deleted here rather than through its finished connection.
    process->deleteLater();
    return false;
}

} // namespace brivantor
