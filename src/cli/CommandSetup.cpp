/*
 * Static helpers for the shared start-up steps of the source commands: loading settings in the
 * same order as TCommandSession::Start, and adding sources.
 */
#include "CommandSetup.h"

#include "app/AppCore.h"
#include "settings/FontList.h"
#include "settings/SettingsStore.h"
#include "sources/FileInfoExtractor.h"
#include "sources/SourceAdder.h"
#include "sources/SourceList.h"

#include <cstdio>

namespace brivantor {

void TCommandSetup::LoadSettings(TSettingsStore& store) {
    store.LoadSettings();
    store.LoadEffects();
    store.LoadFontList(TFontList::LoadFontList());
    store.LoadProgramSettings();
    store.ReloadProfiles(-1);
    store.LoadWindowState();
}

void TCommandSetup::AddSources(TAppCore& core, TSourceList& list, TUserPrompt& prompt,
                               const QStringList& paths) {
    TFileInfoExtractor probe(core.tools().FFFMpegPath, core.tools().FMPlayerPath);
    TSourceAdder adder(list, probe, prompt, core.FFileAddingStoppedByUser);
    adder.setSettingsFile(core.folders().settingsFile());
    // Refusals are not counted here; each message is written to stderr as UTF-8 as soon as the
    // signal arrives.
    QObject::connect(&adder, &TSourceAdder::sourceRefused,
                     [](const QString&, TAddOutcome, const QString& message) {
                         std::fprintf(stderr, "%s\n", message.toUtf8().constData());
                     });
    adder.AddCommandLinePaths(paths);
}

} // namespace brivantor
