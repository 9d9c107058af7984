/*
 * Builds the Properties dialog: a read-only two-column tree that FillFileInfo fills with one row
 * per field and value pair of a TMediaInfoReport, plus Save and Close buttons. The report stays in
 * FReport, so Save writes the same report the table shows, to a path from a file dialog that
 * starts at the TSaveFolder proposal. Every close goes through done, which empties both the report
 * and the table and then emits closedForm.
 */
#include "sources/InfoForm.h"

#include "platform/SaveFolder.h"
#include "platform/UserPrompt.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brivantor {

namespace {

// Starting column widths; the window starts at their sum plus 40, 200 + 350 + 40 = 590 pixels
// wide.
constexpr int kFieldWidth = 200;
constexpr int kValueWidth = 350;

} // namespace

TInfoForm::TInfoForm(TUserPrompt& prompt, const QString& productName, QWidget* parent)
    : QDialog(parent), FPrompt(prompt), FProductName(productName) {
    setObjectName(QStringLiteral("InfoForm"));
    setWindowTitle(QStringLiteral("Properties"));
    FInfos = new QTreeWidget(this);
    FInfos->setObjectName(QStringLiteral("Infos"));
    FInfos->setColumnCount(2);
    FInfos->setHeaderLabels({QStringLiteral("Field"), QStringLiteral("Value")});
    FInfos->setRootIsDecorated(false);
    FInfos->setUniformRowHeights(true);
    FInfos->setSelectionBehavior(QAbstractItemView::SelectRows);
    FInfos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The report's own alignment blanks stay in the fields; they are cut, not elided.
    FInfos->setTextElideMode(Qt::ElideNone);
    FInfos->setColumnWidth(0, kFieldWidth);
    FInfos->setColumnWidth(1, kValueWidth);
    // "Value" takes the width the table has left beside "Field".
    FInfos->header()->setStretchLastSection(true);

    auto* closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("OkBtn"));
    auto* saveButton = new QPushButton(QStringLiteral("Save"), this);
    saveButton->setObjectName(QStringLiteral("SaveBtn"));
    connect(closeButton, &QPushButton::clicked, this, &TInfoForm::close);
    connect(saveButton, &QPushButton::clicked, this, &TInfoForm::SaveBtnClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FInfos);
    layout->addLayout(buttons);
    resize(kFieldWidth + kValueWidth + 40, 480);
}

void TInfoForm::FillFileInfo(const QString& path) {
    // The new report replaces the old one before the table is rebuilt, so FReport and the rows
    // describe the same file.
    FReport = TMediaInfoReport::FromFile(path);
    FInfos->clear();
    QList<QTreeWidgetItem*> rows;
    for (const TReportRow& row : FReport.rows())
        rows.append(new QTreeWidgetItem(QStringList{row.field, row.value}));
    FInfos->addTopLevelItems(rows);
}

bool TInfoForm::SaveReport(const QString& path) {
    QString error;
    // On failure, error holds the reason Save gave, and it is shown after the path in the message.
    if (FReport.Save(path, &error))
        return true;
    FPrompt.message(QStringLiteral("Error"),
                    QStringLiteral("Cannot save ") + path + QStringLiteral(": ") + error,
                    TMessageIcon::Error);
    return false;
}

void TInfoForm::SaveBtnClick() {
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save"),
                                                      TSaveFolder::proposed(proposedFileName()),
                                                      QStringLiteral("Text Files (*.txt)"));
    // A cancelled dialog gives an empty path; the folder is remembered only after a save that
    // worked.
    if (!path.isEmpty() && SaveReport(path))
        TSaveFolder::remember(path);
}

void TInfoForm::FormClose() {
    FReport = TMediaInfoReport();
    FInfos->clear();
    Q_EMIT closedForm();
}

// Every way of closing ("Close", the close box, Escape) ends here.
void TInfoForm::done(int result) {
    // The base class hides the dialog and sets the result first, so receivers of closedForm see
    // the window already hidden and empty.
    QDialog::done(result);
    FormClose();
}

} // namespace brivantor
