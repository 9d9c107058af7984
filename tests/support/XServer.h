#pragma once

#include <QProcess>
#include <QString>

namespace brivantor::test {

// An Xvfb of our own for the suites whose windows must be real X11 windows (an embedded player,
// a tray icon docked into a tray). Xvfb picks a free display itself, so suites running side by
// side never race for a display number. The server ends with the object.
class TXServer {
public:
    TXServer() = default;
    ~TXServer();
    TXServer(const TXServer&) = delete;
    TXServer& operator=(const TXServer&) = delete;

    // Starts the server and waits until it accepts clients; false when it could not.
    bool Start();
    // ":N" once started.
    QString display() const { return FDisplay; }

    // For a suite's main: starts the server and points this process at it (DISPLAY, xcb platform)
    // before the application object exists. Only listing the tests starts nothing and draws off
    // screen. False, with a line on standard error, when the server could not start.
    bool StartForSuite(int argc, char** argv);

private:
    QProcess FServer;
    QString FDisplay;
};

} // namespace brivantor::test
