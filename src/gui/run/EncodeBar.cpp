/*
 * Lays out "Tools" and "Logs" on the left, with a stretch pushing a wider "Encode" button to the
 * right edge. Clicks on "Encode" and "Logs" are re-emitted as the bar's signals; "Tools" gets no
 * connection here.
 */
#include "run/EncodeBar.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace brivantor {

TEncodeBar::TEncodeBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("EncodeBar"));
    FEncodeButton = new QPushButton(QStringLiteral("Encode"), this);
    FEncodeButton->setObjectName(QStringLiteral("EncodeButton"));
    // Keeps "Encode" from being made the default button, so Enter in an enclosing dialog does not
    // press it.
    FEncodeButton->setDefault(false);
    FEncodeButton->setMinimumWidth(120);
    FLogsButton = new QPushButton(QStringLiteral("Logs"), this);
    FLogsButton->setObjectName(QStringLiteral("LogsButton"));
    FToolsButton = new QPushButton(QStringLiteral("Tools"), this);
    FToolsButton->setObjectName(QStringLiteral("ToolsButton"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FToolsButton);
    layout->addWidget(FLogsButton);
    layout->addStretch(1);
    layout->addWidget(FEncodeButton);
    connect(FEncodeButton, &QPushButton::clicked, this, &TEncodeBar::encodeClicked);
    connect(FLogsButton, &QPushButton::clicked, this, &TEncodeBar::logsClicked);
}

} // namespace brivantor
