#pragma once

#include "settings/Profile.h"

#include <QObject>
#include <QStringList>

namespace brivantor {

class TSettingsStore;

// What the "Profile Editor" window does, free of widgets: its own profile list and selection,
// the values of its fields, and the rules of "New", "Save", "Delete", "Reset Values", refresh and
// closing. The window shows `names()`, `index()`, `values()` and `saveEnabled()` after every
// `changed()` and forwards the user's edits.
class TProfileEditor : public QObject {
    Q_OBJECT
public:
    explicit TProfileEditor(TSettingsStore& store, QObject* parent = nullptr);

    const QStringList& names() const { return FNames; }
    int index() const { return FIndex; }
    QString currentName() const;
    const TProfile& values() const { return FValues; }
    bool saveEnabled() const { return FSaveEnabled; }

    // Creation: the profile list and the fields from the current conversion settings.
    void FormCreate();
    // Showing: selects the main window's profile row when it exists here and loads it.
    void FormShow();
    // The user edited a field of the editor; "Save" becomes enabled.
    void EditValues(const TProfile& values);
    // The user chose a row of the editor's list.
    void ProfileListChange(int index);
    // "New" with the name the user typed (empty: nothing happens).
    void NewBtnClick(const QString& name);
    void SaveBtnClick();
    void DeleteBtnClick();
    void ResetValuesBtnClick();
    void RefreshBtnClick();
    // Closing: false when the user wants to keep editing unsaved changes.
    bool FormCloseQuery();
    void FormClose();

Q_SIGNALS:
    void changed();

private:
    void LoadProfileIntoEditor();
    void refill(int editorIndex, int mainIndex);
    void selectIndex(int index);

    TSettingsStore& FStore;
    QStringList FNames;
    int FIndex = -1;
    TProfile FValues;
    bool FSaveEnabled = false;
};

} // namespace brivantor
