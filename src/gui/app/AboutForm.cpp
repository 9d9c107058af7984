#include "app/AboutForm.h"

#include "platform/ShellActions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brivantor {

TAboutForm::TAboutForm(const QString& applicationTitle, const TGlobalVars& globalVars,
                       QWidget* parent)
    : QDialog(parent), FGlobalVars(globalVars) {
    setWindowTitle(QStringLiteral("About"));
    setObjectName(QStringLiteral("AboutForm"));
    auto* layout = new QVBoxLayout(this);
    auto* iconLabel = new QLabel(this);
    // The icon comes from the application's window icon at 64 by 64 pixels.
    iconLabel->setPixmap(QApplication::windowIcon().pixmap(64, 64));
    iconLabel->setAlignment(Qt::AlignCenter);
    auto* titleLabel =
        new QLabel(QStringLiteral("<b>%1</b>").arg(applicationTitle.toHtmlEscaped()), this);
    titleLabel->setAlignment(Qt::AlignCenter);
    FVersionLabel = new QLabel(versionText(), this);
    FVersionLabel->setAlignment(Qt::AlignCenter);
    FCopyrightLabel = new QLabel(copyrightText(), this);
    FCopyrightLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(iconLabel);
    layout->addWidget(titleLabel);
    layout->addWidget(FVersionLabel);
    layout->addWidget(FCopyrightLabel);

    auto* buttons = new QHBoxLayout;
    auto* homepageBtn = new QPushButton(QStringLiteral("Visit Homepage"), this);
    homepageBtn->setObjectName(QStringLiteral("HomepageBtn"));
    auto* okBtn = new QPushButton(QStringLiteral("Close"), this);
    okBtn->setObjectName(QStringLiteral("OkBtn"));
    // As the default button, Close is what Enter presses.
    okBtn->setDefault(true);
    buttons->addWidget(homepageBtn);
    buttons->addStretch();
    buttons->addWidget(okBtn);
    layout->addLayout(buttons);
    connect(homepageBtn, &QPushButton::clicked, this, &TAboutForm::HomepageBtnClick);
    connect(okBtn, &QPushButton::clicked, this, &TAboutForm::OkBtnClick);
}

QString TAboutForm::versionText() const {
    return QStringLiteral("Version: ") + FGlobalVars.Version;
}

QString TAboutForm::copyrightText() const {
    return QStringLiteral("Copyright \u00A9 ") + FGlobalVars.CopyRight;
}

void TAboutForm::closeEvent(QCloseEvent* event) {
    // The signal goes out before QDialog's own close handling runs.
    Q_EMIT closedBox();
    QDialog::closeEvent(event);
}

void TAboutForm::HomepageBtnClick() {
    // The link's result is not checked here, so a failure to open it gives no message.
    TShellActions::OpenLink(FGlobalVars.HelpHomePageLink);
}

void TAboutForm::OkBtnClick() {
    // close() sends a close event, so this button also goes through closeEvent and emits
    // closedBox.
    close();
}

} // namespace brivantor
