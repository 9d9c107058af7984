/*
 * Runs an Xvfb of the test's own and points the test process at it. Start launches Xvfb and reads
 * back the display number it reports. StartForSuite calls Start and sets DISPLAY and the Qt
 * platform, so it must run before the application object exists. The destructor stops the server.
 */
#include "XServer.h"

#include <cstdio>
#include <cstring>

namespace brivantor::test {

namespace {

constexpr int StartTimeoutMs = 20000;

// A --gtest_list_tests anywhere among the arguments counts as a listing-only run.
bool listingOnly(int argc, char** argv) {
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--gtest_list_tests") == 0)
            return true;
    }
    return false;
}

} // namespace

TXServer::~TXServer() {
    if (FServer.state() == QProcess::NotRunning)
        return;
    FServer.terminate();
    // The server gets 5 s to exit after the terminate signal before it is killed.
    if (!FServer.waitForFinished(5000)) {
        FServer.kill();
        FServer.waitForFinished(5000);
    }
}

// Xvfb writes the display number it chose to the given descriptor once it accepts clients.
bool TXServer::Start() {
    // Descriptor 1 is Xvfb's standard output, which QProcess captures.
    FServer.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                   QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                   QStringLiteral("tcp")});
    if (!FServer.waitForStarted(StartTimeoutMs))
        return false;
    QByteArray number;
    // The number can arrive in pieces, so reading goes on until a line break or a 20 s wait with
    // no data: "99\n" becomes ":99".
    while (!number.endsWith('\n') && FServer.waitForReadyRead(StartTimeoutMs))
        number += FServer.readAllStandardOutput();
    if (!number.endsWith('\n'))
        return false;
    FDisplay = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    return true;
}

bool TXServer::StartForSuite(int argc, char** argv) {
    if (listingOnly(argc, argv)) {
        // Listing the tests opens no window, so the offscreen platform is enough and no X server
        // is needed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    }
    if (!Start()) {
        std::fprintf(stderr, "Cannot start Xvfb\n");
        return false;
    }
    qputenv("DISPLAY", FDisplay.toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

} // namespace brivantor::test
