// The player draws into real X11 windows, which the offscreen platform cannot give it: this
// suite starts its own Xvfb and runs on the xcb platform.
#include <QApplication>
#include <QProcess>
#include <cstring>
#include <gtest/gtest.h>

namespace {

bool listingOnly(int argc, char** argv) {
    for (int index = 1; index < argc; ++index)
        if (std::strcmp(argv[index], "--gtest_list_tests") == 0)
            return true;
    return false;
}

// Xvfb picks a free display and writes its number to the given descriptor once it accepts
// clients.
bool startXvfb(QProcess& server) {
    server.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                  QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp")});
    if (!server.waitForStarted(10000))
        return false;
    QByteArray display;
    while (!display.endsWith('\n') && server.waitForReadyRead(20000))
        display += server.readAllStandardOutput();
    if (!display.endsWith('\n'))
        return false;
    qputenv("DISPLAY", ":" + display.trimmed());
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QProcess server;
    if (listingOnly(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (!startXvfb(server)) {
        std::fprintf(stderr, "Cannot start Xvfb\n");
        return 1;
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    server.terminate();
    server.waitForFinished(5000);
    return result;
}
