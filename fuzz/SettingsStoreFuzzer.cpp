// Settings.ini as the program loads and saves it: load -> save -> load gives equal conversion
// settings, program settings and window state, and saving what was loaded a second time leaves
// the file as it was.
//
// Input: a Settings.ini as it may lie on disk.
#include "FuzzSupport.h"
#include "platform/UserPrompt.h"
#include "settings/SettingsStore.h"

#include <QFile>

using namespace brivantor;
using brivantor::fuzz::require;

namespace {

// Loading and saving ask nothing; a failed save is shown and must not happen here.
class TSilentPrompt : public TUserPrompt {
public:
    void message(const QString& caption, const QString& text, TMessageIcon) override {
        fuzz::fail("loading and saving settings show no message",
                   caption + QStringLiteral(": ") + text);
    }
    bool question(const QString&, const QString&) override { return false; }
};

struct TLoaded {
    ConversionSettings conversion;
    ProgramSettings program;
    TWindowState windowState;
};

TSettingsStore::TPaths paths() {
    TSettingsStore::TPaths paths;
    paths.settingsFile = fuzz::scratchFolder() + QStringLiteral("/Settings.ini");
    paths.programFolder = fuzz::scratchFolder();
    paths.appDataFolder = fuzz::scratchFolder();
    paths.defaultOutputFolder = QStringLiteral("/home/user/Documents/Brivantor");
    paths.documentsFolder = QStringLiteral("/home/user/Documents");
    return paths;
}

// What start-up and the settings window load, in their order.
TLoaded load(TSettingsStore& store) {
    store.LoadSettings();
    store.LoadEffects();
    store.LoadProgramSettings();
    store.LoadWindowState();
    return {store.conversion(), store.program(), store.windowState()};
}

void save(TSettingsStore& store) {
    store.SaveSettings();
    store.SaveEffects();
    store.SaveProgramSettings();
    store.SaveWindowState();
}

QByteArray fileBytes() {
    QFile file(paths().settingsFile);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::writeScratchFile(QStringLiteral("Settings.ini"), fuzz::bytesOf(data, size));
    TSilentPrompt prompt;
    TSettingsStore first(paths(), prompt);
    first.setProcessorCount(4);
    const TLoaded loaded = load(first);
    save(first);
    const QByteArray saved = fileBytes();

    TSettingsStore second(paths(), prompt);
    second.setProcessorCount(4);
    const TLoaded again = load(second);
    const QString file = QString::fromUtf8(saved);
    require(again.conversion == loaded.conversion, "conversion settings survive a save", file);
    require(again.program == loaded.program, "program settings survive a save", file);
    require(again.windowState == loaded.windowState, "the window state survives a save", file);
    save(second);
    require(fileBytes() == saved, "saving loaded settings again leaves the file as it was", [&] {
        return file + QStringLiteral("\n--- then:\n") + QString::fromUtf8(fileBytes());
    });
    fuzz::forgetLog();
    return 0;
}
