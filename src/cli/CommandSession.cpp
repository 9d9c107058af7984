/*
 * Builds the core, the settings store and the source list that the source commands share, all tied
 * to one console prompt. Commands then take them through start-up, profile choice and source
 * adding, in that order.
 */
#include "CommandSession.h"

#include "app/AppCore.h"
#include "settings/FontList.h"
#include "settings/SettingsStore.h"
#include "sources/FileInfoExtractor.h"
#include "sources/SourceAdder.h"
#include "sources/SourceList.h"

namespace brivantor {

// Members are built in declaration order: FPrompt first because the core and the store take it,
// and FCore before FStore because the store's paths come from the core.
TCommandSession::TCommandSession(const TCliContext& context, TConsolePrompt::TAnswer answer)
    : FPrompt(answer), FCore(std::make_unique<TAppCore>(
                           FPrompt, context.branding,
                           TAppCore::TSetup{context.programFolder, TFolderRoots::fromSystem(),
                                            TToolLocations::systemSearchPath()})),
      FStore(std::make_unique<TSettingsStore>(TSettingsStore::pathsOf(*FCore), FPrompt)),
      FSources(std::make_unique<TSourceList>()) {}

TCommandSession::~TCommandSession() = default;

bool TCommandSession::Start() {
    if (!FCore->Create())
        return false;
    FStore->LoadSettings();
    FStore->LoadEffects();
    FStore->LoadFontList(TFontList::LoadFontList());
    FStore->LoadProgramSettings();
    FStore->ReloadProfiles(-1);
    FStore->LoadWindowState();
    return true;
}

bool TCommandSession::ApplyProfile(const QString& name) {
    return name.isEmpty() || FStore->ChooseProfile(name);
}

int TCommandSession::AddSources(const QStringList& paths) {
    TFileInfoExtractor probe(FCore->tools().FFFMpegPath, FCore->tools().FMPlayerPath);
    TSourceAdder adder(*FSources, probe, FPrompt, FCore->FFileAddingStoppedByUser);
    adder.setSettingsFile(FCore->folders().settingsFile());
    int refused = 0;
    // Each refused path adds one to the counter. The lambda holds a reference to `refused`, which
    // outlives `adder`, the only sender, since both end with this function.
    QObject::connect(&adder, &TSourceAdder::sourceRefused,
                     [&refused](const QString&, TAddOutcome, const QString&) { ++refused; });
    adder.AddCommandLinePaths(paths);
    return refused;
}

} // namespace brivantor
