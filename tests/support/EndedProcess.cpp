/*
 * Runs the true program to its end and returns the id it had.
 */
#include "EndedProcess.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace brivantor::test {

qint64 endedProcessId() {
    QProcess process;
    process.start(QStringLiteral("true"), QStringList());
    EXPECT_TRUE(process.waitForStarted());
    const qint64 pid = process.processId();
    EXPECT_TRUE(process.waitForFinished());
    return pid;
}

} // namespace brivantor::test
