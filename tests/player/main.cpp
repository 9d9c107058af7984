// The player draws into real X11 windows, which the offscreen platform cannot give it: this
// suite starts its own Xvfb and runs on the xcb platform.
#include "XServer.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    brivantor::test::TXServer server;
    if (!server.StartForSuite(argc, argv))
        return 1;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
