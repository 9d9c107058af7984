// Console and INI benchmark: what cutting a tool's console output into lines costs the thread
// that receives it, and what opening and reading a large INI file costs.
//
//   console_ini_bench [MEGABYTES [KEYS]]      (default: 16 20000)
//
// Console: a child prints MEGABYTES of "y" once without any line break and once cut into lines
// of 80 characters; the figures are the wall time from start to `finished` and the CPU time this
// process spent meanwhile (the child's own time is not in it).
// INI: a file with KEYS keys in one section is opened, every key read once, and saved.
#include "platform/ConsoleProcess.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

using namespace brivantor;

namespace {

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void benchConsole(const char* label, const QString& script) {
    TConsoleProcess process;
    qint64 events = 0;
    QObject::connect(&process, &TConsoleProcess::lineRead, [&events] { ++events; });
    process.setProgram(QStringLiteral("/bin/sh"));
    process.setCommandLine(QStringLiteral(" -c \"%1\"").arg(script));
    QElapsedTimer clock;
    const double cpuBefore = cpuSeconds();
    clock.start();
    if (!process.run()) {
        std::fprintf(stderr, "%s\n", qPrintable(process.errorString()));
        return;
    }
    process.waitForFinished(3600 * 1000);
    std::printf("console %-22s %8.2f s wall %8.2f s cpu %9lld events\n", label,
                clock.elapsed() / 1000.0, cpuSeconds() - cpuBefore, events);
}

void benchIni(int keys) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Settings.ini"));
    {
        TSettingsFile file(path);
        for (int i = 0; i < keys; ++i)
            file.writeString(QStringLiteral("Options"), QStringLiteral("Key%1").arg(i),
                             QStringLiteral("value %1").arg(i));
        file.save();
    }
    QElapsedTimer clock;
    clock.start();
    TSettingsFile file(path);
    const qint64 opened = clock.elapsed();
    qint64 found = 0;
    for (int i = 0; i < keys; ++i)
        found += file.valueExists(QStringLiteral("options"), QStringLiteral("KEY%1").arg(i));
    const qint64 read = clock.elapsed() - opened;
    file.writeString(QStringLiteral("Options"), QStringLiteral("Added"), QStringLiteral("1"));
    file.save();
    const qint64 saved = clock.elapsed() - opened - read;
    std::printf("ini %d keys: open %.3f s, read all %.3f s (%lld found), save %.3f s\n", keys,
                opened / 1000.0, read / 1000.0, found, saved / 1000.0);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int megabytes = arguments.size() > 1 ? arguments.at(1).toInt() : 16;
    const int keys = arguments.size() > 2 ? arguments.at(2).toInt() : 20000;
    const qint64 bytes = qint64(megabytes) * 1024 * 1024;
    benchConsole("without line breaks",
                 QStringLiteral("head -c %1 /dev/zero | tr '\\0' y").arg(bytes));
    benchConsole(
        "lines of 80",
        QStringLiteral("head -c %1 /dev/zero | tr '\\0' y | fold -w 79").arg(bytes * 79 / 80));
    benchIni(keys);
    return 0;
}
