// `cmake --install` of this build tree into places of the test's own: the desktop entry installed
// with the program starts the program installed there, whatever prefix the tree was configured
// with, and a staging folder is no part of the path it names.
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

struct TInstallCase {
    QString prefix;  // below the test's folder unless absolute
    QString destDir; // a staging folder below the test's folder, or none
    QString exec;    // the Exec key expected, with %1 for the test's folder
};

QString execLine(const QString& entry) {
    for (const QString& line : test::readTextFile(entry).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Exec=")))
            return line;
    }
    return {};
}

TEST(DesktopEntry, StartsTheProgramInstalledUnderThePrefixGiven) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QList<TInstallCase> cases{
        {QStringLiteral("plain"),
         {},
         QStringLiteral("Exec=\"%1/plain/lib/brivantor/brivantor\" %F")},
        {QStringLiteral("with blank"),
         {},
         QStringLiteral("Exec=\"%1/with blank/lib/brivantor/brivantor\" %F")},
        // Inside the quotes a dollar sign is escaped, and the key escapes that backslash again;
        // a percent sign is doubled.
        {QStringLiteral("cost$ 5%"),
         {},
         QStringLiteral("Exec=\"%1/cost\\\\$ 5%%/lib/brivantor/brivantor\" %F")},
        {QStringLiteral("/opt/brivantor-test"), QStringLiteral("stage"),
         QStringLiteral("Exec=\"/opt/brivantor-test/lib/brivantor/brivantor\" %F")},
    };
    for (const TInstallCase& item : cases) {
        const QString prefix =
            QDir::isAbsolutePath(item.prefix) ? item.prefix : root.filePath(item.prefix);
        const QString staged =
            item.destDir.isEmpty() ? prefix : root.filePath(item.destDir) + prefix;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DESTDIR"));
        if (!item.destDir.isEmpty())
            environment.insert(QStringLiteral("DESTDIR"), root.filePath(item.destDir));
        const test::TRunResult installed =
            test::runProgram(QStringLiteral(BRIVANTOR_CMAKE),
                             {QStringLiteral("--install"), QStringLiteral(BRIVANTOR_BUILD_DIR),
                              QStringLiteral("--prefix"), prefix},
                             {}, 120000, environment);
        const std::string label = item.prefix.toStdString();
        ASSERT_EQ(installed.exitCode, 0) << label << "\n" << installed.output.toStdString();

        const QString entry = staged + QStringLiteral("/share/applications/brivantor.desktop");
        EXPECT_EQ(execLine(entry), item.exec.arg(root.path())) << label;
        const QFileInfo program(staged + QStringLiteral("/lib/brivantor/brivantor"));
        EXPECT_TRUE(program.isFile() && program.isExecutable()) << label;
        EXPECT_TRUE(QFileInfo::exists(
            staged + QStringLiteral("/share/icons/hicolor/scalable/apps/brivantor.svg")))
            << label;
        // desktop-file-validate is among the packages the build installs: its absence is a
        // broken set-up, not a reason to pass unvalidated.
        const QString validator = test::toolOnPath(QStringLiteral("desktop-file-validate"));
        ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate is not installed";
        const test::TRunResult valid = test::runProgram(validator, {entry});
        EXPECT_EQ(valid.exitCode, 0) << label << "\n" << valid.output.toStdString();
        EXPECT_TRUE(valid.output.trimmed().isEmpty()) << label << valid.output.toStdString();
    }
}

} // namespace
