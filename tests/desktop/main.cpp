// The tray and the window's coming and going are the X server's and the tray host's business,
// which the offscreen platform only imitates: this suite starts its own Xvfb and runs on xcb.
#include "XServer.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    brivantor::test::TXServer server;
    if (!server.StartForSuite(argc, argv))
        return 1;
    // A tray offered on the user's session bus would be taken instead of the suite's own tray
    // host; this address leads nowhere, so the X11 tray is the only one.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
