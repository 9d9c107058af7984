// Program entry: branding first, then the windows, then the message loop.
#include "app/AppCore.h"
#include "app/Branding.h"
#include "app/BusyState.h"
#include "app/MainForm.h"
#include "platform/MessageBoxPrompt.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>

using namespace brivantor;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString programFolder = QApplication::applicationDirPath();

    TBranding branding;
    // The branding must load before anything else. If it fails, its error goes to stderr and the
    // program exits with 1 before any window exists.
    if (!branding.Load(TBranding::BrandingFilePath(programFolder))) {
        std::fprintf(stderr, "%s\n", qPrintable(branding.errorText()));
        return 1;
    }
    QApplication::setApplicationName(branding.applicationTitle());
    QApplication::setApplicationDisplayName(branding.applicationTitle());
    // The tray needs an icon; the one installed for the desktop's menu stands in for a missing
    // or unreadable icon file.
    QIcon icon(programFolder + QStringLiteral("/icon.ico"));
    if (icon.availableSizes().isEmpty())
        icon = QIcon::fromTheme(QStringLiteral("brivantor"), icon);
    QApplication::setWindowIcon(icon);
    // Busy changes swap the application-wide override cursor. Qt stacks override cursors, so each
    // busy start needs a matching end to restore the previous cursor.
    TBusyState::instance().setCursorHook([](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });

    // The prompt is made before the main form exists, so it starts without a parent. Once the form
    // is built, its boxes are parented to it.
    TMessageBoxPrompt prompt;
    TAppCore core(prompt, branding,
                  {programFolder, TFolderRoots::fromSystem(), TToolLocations::systemSearchPath()});
    // The first argument is the program itself, so only the ones after it go to the form.
    TMainForm mainForm(core, prompt, app.arguments().mid(1));
    prompt.setParent(&mainForm);
    // Building the form can leave the core terminating. In that case the program ends with 1
    // without entering the event loop.
    if (core.terminating())
        return 1;
    // A signal that ends the form stops the event loop with its exit code, which
    // QApplication::exec then returns from main.
    QObject::connect(&mainForm, &TMainForm::endedBySignal, &app,
                     [](int exitCode) { QCoreApplication::exit(exitCode); });
    mainForm.show();
    return QApplication::exec();
}
