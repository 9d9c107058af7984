// The shared test helpers must be able to fail: a check built on them is only as good as they.
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

QByteArray digest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
}

TEST(TestSupportTest, AProgramThatOutlivesItsTimeoutFailsAndIsEnded) {
    QElapsedTimer clock;
    clock.start();
    test::TRunResult result;
    EXPECT_NONFATAL_FAILURE(
        result = test::runProgram(QStringLiteral("/bin/sleep"), {QStringLiteral("30")}, {}, 200),
        "still ran after 200 ms");
    EXPECT_EQ(result.exitCode, -1);
    EXPECT_LT(clock.elapsed(), 20000);

    EXPECT_EQ(test::runProgram(QStringLiteral("/bin/sh"),
                               {QStringLiteral("-c"), QStringLiteral("exit 3")})
                  .exitCode,
              3);
}

// Made once, then copied: each copy is the test's own, and a recipe that reads a file is told
// apart by what the file holds, not by where it lies.
TEST(TestSupportTest, MediaOfOneRecipeIsMadeOnceAndCopied) {
    QTemporaryDir folder;
    const QStringList tone{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                           QStringLiteral("sine=frequency=523:duration=0.3")};
    const QString first = test::makeMedia(folder.filePath(QStringLiteral("first.wav")), tone);
    const QString second = test::makeMedia(folder.filePath(QStringLiteral("second.wav")), tone);
    ASSERT_GT(QFileInfo(first).size(), 0);
    EXPECT_EQ(digest(first), digest(second));
    test::writeTextFile(first, QStringLiteral("changed"));
    EXPECT_EQ(digest(test::makeMedia(folder.filePath(QStringLiteral("third.wav")), tone)),
              digest(second));

    const auto remux = [&](const QString& input, const QString& output) {
        return test::makeMedia(
            folder.filePath(output),
            {QStringLiteral("-i"), input, QStringLiteral("-af"), QStringLiteral("volume=0.5")});
    };
    const QString loud =
        test::makeMedia(folder.filePath(QStringLiteral("tone.wav")),
                        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                         QStringLiteral("sine=frequency=880:duration=0.3")});
    const QByteArray fromLoud = digest(remux(loud, QStringLiteral("a.wav")));
    QFile::remove(loud);
    ASSERT_TRUE(QFile::copy(second, loud));
    EXPECT_NE(digest(remux(loud, QStringLiteral("b.wav"))), fromLoud);
}

} // namespace
