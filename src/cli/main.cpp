// brivantor-cli: the same core without windows.
#include "CommandTable.h"
#include "PlayCommand.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>
#include <string_view>

namespace {

// "play" draws into a window, which needs the window system; every other command runs without.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv) {
    const bool play = argc > 1 && std::string_view(argv[1]) == "play";
    QStringList arguments;
    for (int index = 2; index < argc; ++index)
        arguments << QString::fromLocal8Bit(argv[index]);
    if (play && brivantor::playNeedsWindow(arguments)) {
        // Without a display the window system cannot start; the offscreen platform lets "play"
        // say so instead of aborting.
        if (qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

int main(int argc, char** argv) {
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    brivantor::TCommandTable commands;
    return commands.Run(QCoreApplication::arguments().mid(1),
                        QCoreApplication::applicationDirPath());
}
