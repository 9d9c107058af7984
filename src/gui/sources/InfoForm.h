#pragma once

#include "sources/MediaInfoReport.h"

#include <QDialog>

class QTreeWidget;

namespace brivantor {

class TUserPrompt;

// "Properties": MediaInfo's report of one source as a two-column table ("Field", "Value"), which
// "Save" writes to a text file exactly as MediaInfo gave it.
class TInfoForm : public QDialog {
    Q_OBJECT
public:
    // `productName` names the file the save dialog proposes.
    TInfoForm(TUserPrompt& prompt, const QString& productName, QWidget* parent = nullptr);

    // Fills the window from the report of the file at `path`; empty when there is none.
    void FillFileInfo(const QString& path);
    // The raw report lines.
    const QStringList& InfoList() const { return FReport.lines(); }
    const TMediaInfoReport& report() const { return FReport; }
    QTreeWidget* infos() const { return FInfos; }

    // The file name "Save" proposes.
    QString proposedFileName() const { return TMediaInfoReport::SaveFileName(FProductName); }
    // Writes the report to `path`; a failure is told to the user.
    bool SaveReport(const QString& path);

Q_SIGNALS:
    // The window was closed and emptied.
    void closedForm();

protected:
    void done(int result) override;

private:
    void SaveBtnClick();
    void FormClose();

    TUserPrompt& FPrompt;
    QString FProductName;
    TMediaInfoReport FReport;
    QTreeWidget* FInfos = nullptr;
};

} // namespace brivantor
