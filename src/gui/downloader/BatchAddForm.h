#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace brivantor {

class TUserPrompt;

// "Batch add": one link per line. "OK" with no text says "You need to add links to proceed." and
// stays open.
class TBatchAddForm : public QDialog {
    Q_OBJECT
public:
    enum class TMode { singlelink, playlist };

    TBatchAddForm(TUserPrompt& prompt, QWidget* parent = nullptr);

    TMode PMode = TMode::singlelink;
    QPlainTextEdit* LinksList = nullptr;

    QStringList links() const;
    void OkBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TUserPrompt& FPrompt;
};

} // namespace brivantor
