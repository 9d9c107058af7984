/*
 * Gathers the operating system's name, the processor's name and the thread count from Qt and
 * /proc/cpuinfo.
 */
#include "platform/SystemInfo.h"

#include <QFile>
#include <QSysInfo>
#include <QThread>

namespace brivantor {

QString TSystemInfo::operatingSystemName() {
    return QSysInfo::prettyProductName().trimmed();
}

QString TSystemInfo::processorName() {
    QFile cpuInfo(QStringLiteral("/proc/cpuinfo"));
    if (cpuInfo.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!cpuInfo.atEnd()) {
            const QString line = QString::fromUtf8(cpuInfo.readLine());
            // The first "model name" line gives the text after its colon; with no such line or no
            // file, the CPU architecture is returned.
            if (line.startsWith(QLatin1String("model name")))
                return line.section(QLatin1Char(':'), 1).trimmed();
        }
    }
    return QSysInfo::currentCpuArchitecture();
}

int TSystemInfo::logicalProcessorCount() {
    // qMax keeps the count at least 1 when Qt reports less.
    return qMax(1, QThread::idealThreadCount());
}

} // namespace brivantor
