/*
 * Paints a label's text shortened to the width its layout gives it, ending in an ellipsis, while
 * text() and the tooltip keep the whole string. The size hints ask only for a small fixed width,
 * so a long text never widens its layout.
 */
#include "downloader/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace brivantor {

namespace {

// Wide enough for a few letters and the ellipsis.
constexpr int LeastWidth = 40;

} // namespace

TElidedLabel::TElidedLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    // The Ignored horizontal policy lets the layout hand it any width, whatever the hints say.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTextFormat(Qt::PlainText);
    setText(text);
}

void TElidedLabel::setText(const QString& text) {
    QLabel::setText(text);
    setToolTip(text);
}

QSize TElidedLabel::minimumSizeHint() const {
    return {LeastWidth, QLabel::minimumSizeHint().height()};
}

QSize TElidedLabel::sizeHint() const {
    return {LeastWidth, QLabel::sizeHint().height()};
}

QString TElidedLabel::shownText() const {
    // Recomputed on every call from the present contents width, so a resize changes the result
    // with no stored state.
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void TElidedLabel::paintEvent(QPaintEvent* event) {
    (void)event;
    const QString shown = shownText();
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(),
                          QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shown, foregroundRole());
}

} // namespace brivantor
