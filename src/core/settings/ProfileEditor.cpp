/*
 * Runs the profile editor window's logic without widgets. It keeps its own copy of the profile
 * names, a selected row and the field values, and reads and writes profile files through the
 * store's TProfiles. Each action updates that state and then emits changed() so the window can
 * redraw. FSaveEnabled tracks whether the fields hold edits not yet loaded from or written to a
 * file. Save, Delete and Refresh reload the store's list and copy it back through refill, which
 * keeps the editor's list and the main window's row in step.
 */
#include "settings/ProfileEditor.h"

#include "platform/UserPrompt.h"
#include "settings/ConversionLists.h"
#include "settings/SettingsStore.h"

#include <QtGlobal>

namespace brivantor {

namespace {

const QString kError = QStringLiteral("Error");

// Names whose start matches the trimmed UserPrefix get one line, for example "[User] Fast". Any
// other name, such as "Fast", also gets the warning that a file in the program's folder goes.
QString deleteQuestion(const QString& name) {
    QString text = QStringLiteral("Delete the profile \"") + name + QStringLiteral("\"?");
    if (!name.startsWith(TProfiles::UserPrefix.trimmed()))
        text += QStringLiteral("\nIt is a built-in profile: its file is removed from the "
                               "program's folder.");
    return text;
}

} // namespace

TProfileEditor::TProfileEditor(TSettingsStore& store, QObject* parent)
    : QObject(parent), FStore(store) {}

QString TProfileEditor::currentName() const {
    return TConversionLists::label(FNames, FIndex);
}

void TProfileEditor::FormCreate() {
    // A missing Profiles folder gives an empty list here with no message, unlike LoadProfiles.
    FNames = FStore.profiles().ListProfiles().value_or(QStringList());
    // No row is selected yet, and the fields start from the current conversion settings rather
    // than from a file.
    FIndex = -1;
    FValues = TProfile::FromSettings(FStore.conversion());
    FSaveEnabled = false;
    Q_EMIT changed();
}

void TProfileEditor::FormShow() {
    const int mainIndex = FStore.windowState().ProfileIndex;
    // The main window's row indexes the store's list and is used only when it is also in range of
    // the editor's list.
    if (mainIndex >= 0 && mainIndex < FNames.size()) {
        FIndex = mainIndex;
        LoadProfileIntoEditor();
    }
    FSaveEnabled = false;
    Q_EMIT changed();
}

void TProfileEditor::EditValues(const TProfile& values) {
    FValues = values;
    // Emits no changed(); only the stored values and the Save flag change.
    FSaveEnabled = true;
}

void TProfileEditor::ProfileListChange(int index) {
    // An out-of-range index selects no row, so currentName() is empty and the fields keep their
    // values.
    selectIndex(index);
    if (!currentName().isEmpty())
        LoadProfileIntoEditor();
    Q_EMIT changed();
}

void TProfileEditor::LoadProfileIntoEditor() {
    if (const std::optional<TProfile> profile =
            FStore.profiles().LoadProfile(currentName(), FStore.prompt())) {
        FValues = *profile;
        FSaveEnabled = false; // the fields now show what the file holds
    }
}

void TProfileEditor::NewBtnClick(const QString& name) {
    if (name.isEmpty())
        return;
    if (!TProfiles::IsValidFileName(name)) {
        FStore.prompt().message(kError, QStringLiteral("Given profile name is not valid!"),
                                TMessageIcon::Error);
        return;
    }
    // The new name exists only in the editor's list until Save writes its file, so Save is enabled
    // and closing asks first.
    FNames << TProfiles::UserPrefix + name;
    FIndex = static_cast<int>(FNames.size()) - 1;
    FSaveEnabled = true;
    Q_EMIT changed();
}

void TProfileEditor::SaveBtnClick() {
    const QString name = currentName();
    if (name.isEmpty()) {
        FStore.prompt().message(kError,
                                QStringLiteral("Please select an existing profile or create a new "
                                               "one using \"New\" button."),
                                TMessageIcon::Error);
        return;
    }
    QString error;
    if (!FStore.profiles().SaveProfile(name, FValues, error)) {
        FStore.prompt().message(kError, QStringLiteral("Cannot save profile!\n") + error,
                                TMessageIcon::Error);
        return;
    }
    // The saved profile stays selected in both lists, wherever the sorted listing puts it.
    FStore.ReloadProfiles(-1);
    // Each folder's group in the reloaded list is sorted, so the saved name may now sit at another
    // row. If it is not found, the former row is kept.
    int index = static_cast<int>(FStore.profileNames().indexOf(name));
    if (index < 0)
        index = FIndex;
    // Both lists now hold the store's names, so the same row is selected in each.
    refill(index, index);
    FSaveEnabled = false;
    Q_EMIT changed();
}

void TProfileEditor::DeleteBtnClick() {
    const QString name = currentName();
    const QString missing = QStringLiteral("Selected profile somehow does not exist!");
    if (!FStore.profiles().exists(name)) {
        FStore.prompt().message(kError, missing, TMessageIcon::Error);
        return;
    }
    // The file goes for good, a built-in one from the program's own folder included.
    if (!FStore.prompt().question(QStringLiteral("Confirm"), deleteQuestion(name)))
        return;
    // A failed delete shows the message, but the list is still reloaded below.
    if (!FStore.profiles().DeleteProfile(name))
        FStore.prompt().message(kError, missing, TMessageIcon::Error);
    const int former = FIndex;
    FStore.ReloadProfiles(-1);
    // Example: deleting row 4 of 5 leaves 4 rows, and qMin(4, 3) selects the new last row. An
    // empty list gives -1.
    const int index = qMin(former, static_cast<int>(FStore.profileNames().size()) - 1);
    refill(index, index);
    // The fields show the profile now selected, not the one that is gone.
    if (const std::optional<TProfile> profile = FStore.profiles().ReadProfile(currentName()))
        FValues = *profile;
    FSaveEnabled = false;
    Q_EMIT changed();
}

void TProfileEditor::ResetValuesBtnClick() {
    // The Save flag is left as it was.
    FValues.ResetValues();
    Q_EMIT changed();
}

void TProfileEditor::RefreshBtnClick() {
    const int former = FIndex;
    // The main window keeps its row, and the editor keeps its own. refill checks each against the
    // reloaded list.
    FStore.ReloadProfiles(FStore.windowState().ProfileIndex);
    refill(former, FStore.windowState().ProfileIndex);
    Q_EMIT changed();
}

bool TProfileEditor::FormCloseQuery() {
    // With no unsaved edits, the window closes without asking.
    if (!FSaveEnabled)
        return true;
    return FStore.prompt().question(QStringLiteral("Confirm"),
                                    QStringLiteral("You changed some values. Close anyway?"));
}

void TProfileEditor::FormClose() {
    FSaveEnabled = false;
    Q_EMIT changed();
}

// Takes the store's names, selects the editor row (out of range becomes -1) and hands the main row
// to the store, which checks it and emits profilesReloaded.
void TProfileEditor::refill(int editorIndex, int mainIndex) {
    FNames = FStore.profileNames();
    selectIndex(editorIndex);
    FStore.setMainProfileIndex(mainIndex);
}

void TProfileEditor::selectIndex(int index) {
    FIndex = TConversionLists::rowOrNone(FNames, index);
}

} // namespace brivantor
