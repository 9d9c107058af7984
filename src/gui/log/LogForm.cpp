/*
 * Builds the "Encoder Logs" window from TLogBook::Pages(). Each page spec becomes a tab holding an
 * optional selector combo box and either one read-only view or a nested tab widget with one view
 * per sub-page. FViews keeps those views indexed by page, then sub-page, in spec order, and
 * ShowPages fills them from the book whenever it emits pagesChanged. Showing the window asks the
 * book to Refresh. Clear and Save act on the current tab and, on the DVD page, on the current
 * sub-page. Save goes through a replaceable path asker and remembers the folder only when the
 * write succeeds.
 */
#include "log/LogForm.h"

#include "log/LogBook.h"
#include "platform/SaveFolder.h"
#include "platform/UserPrompt.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace brivantor {

namespace {

// Views are read-only and do not wrap, so each log line stays on one row and long lines scroll
// sideways.
QPlainTextEdit* makeView(QWidget* parent) {
    auto* view = new QPlainTextEdit(parent);
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    return view;
}

} // namespace

TLogForm::TLogForm(TLogBook& book, TUserPrompt& prompt, QWidget* parent)
    : QWidget(parent, Qt::Window), FBook(book), FPrompt(prompt),
      FAskSavePath([this](const QString& proposed) {
          // The default asker opens a modal save dialog at the proposed path and filters for text
          // files. It adds ".txt" when the user types no suffix, and returns the first chosen
          // file, or an empty string when cancelled.
          QFileDialog dialog(this, QString(), proposed,
                             QStringLiteral("Text Files (*.txt);;All Files (*)"));
          dialog.setAcceptMode(QFileDialog::AcceptSave);
          dialog.setDefaultSuffix(QStringLiteral("txt"));
          return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
      }) {
    setObjectName(QStringLiteral("LogForm"));
    setWindowTitle(QStringLiteral("Encoder Logs"));
    resize(760, 520);
    FPages = new QTabWidget(this);
    // Tabs are added in the book's page order, so a tab index is the page index used by
    // CreatePage, FViews and every call into the book.
    const QList<TLogPageSpec> specs = TLogBook::Pages();
    for (int index = 0; index < specs.size(); ++index)
        FPages->addTab(CreatePage(index), specs.at(index).Caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FPages, 1);
    layout->addWidget(CreateButtonRow());
    // The connection is made after every page exists, so ShowPages never sees a partly built
    // FViews.
    connect(&FBook, &TLogBook::pagesChanged, this, &TLogForm::ShowPages);
}

QWidget* TLogForm::CreatePage(int index) {
    const TLogPageSpec spec = TLogBook::Pages().at(index);
    auto* page = new QWidget(FPages);
    auto* layout = new QVBoxLayout(page);
    QList<QPlainTextEdit*> views;
    // A combo box appears only when the spec lists selector items. Only the converter and
    // downloader selectors are stored and forwarded to the book; a selector on any other page is
    // shown but not connected.
    if (!spec.SelectorItems.isEmpty()) {
        auto* selector = new QComboBox(page);
        selector->addItems(spec.SelectorItems);
        layout->addWidget(selector);
        if (index == TLogBook::ConverterPage) {
            FEncoderSelector = selector;
            connect(selector, &QComboBox::currentIndexChanged, &FBook, &TLogBook::SelectEncoder);
        } else if (index == TLogBook::DownloaderPage) {
            FDownloadSelector = selector;
            connect(selector, &QComboBox::currentIndexChanged, &FBook, &TLogBook::SelectDownload);
        }
    }
    // A page without sub-pages gets a single view at sub-page 0. Otherwise it gets one view per
    // caption, in order, so views[subPage] lines up with the book's sub-page numbering.
    if (spec.SubPages.isEmpty()) {
        views << makeView(page);
        layout->addWidget(views.last(), 1);
    } else {
        auto* subPages = new QTabWidget(page);
        for (const QString& caption : spec.SubPages) {
            views << makeView(subPages);
            subPages->addTab(views.last(), caption);
        }
        // Only the DVD page's inner tabs are kept, because currentSubPage reads no others.
        if (index == TLogBook::DVDPage)
            FDVDPages = subPages;
        layout->addWidget(subPages, 1);
    }
    // The list is appended as one element, so FViews gains exactly one entry per page. Its index
    // matches the page only because the constructor calls CreatePage for 0, 1, 2 and so on, in
    // order.
    FViews << views;
    return page;
}

QWidget* TLogForm::CreateButtonRow() {
    auto* row = new QWidget(this);
    // The Clear button carries a menu, so pressing it offers the two choices instead of clearing
    // at once.
    FClearButton = new QPushButton(QStringLiteral("Clear"), row);
    auto* clearMenu = new QMenu(FClearButton);
    clearMenu->addAction(QStringLiteral("Clear Selected"), this, &TLogForm::ClearSelectedClick);
    clearMenu->addAction(QStringLiteral("Clear All"), this, &TLogForm::ClearAllClick);
    FClearButton->setMenu(clearMenu);
    FSaveButton = new QPushButton(QStringLiteral("Save"), row);
    connect(FSaveButton, &QPushButton::clicked, this, &TLogForm::SaveBtnClick);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FClearButton);
    layout->addWidget(FSaveButton);
    layout->addStretch(1);
    return row;
}

QPlainTextEdit* TLogForm::pageView(int page, int subPage) const {
    // An out-of-range page gives null. QList::value also returns null for an out-of-range
    // sub-page.
    if (page < 0 || page >= FViews.size())
        return nullptr;
    return FViews.at(page).value(subPage);
}

int TLogForm::currentSubPage() const {
    // Every other page has a single view, so the answer there is 0.
    if (FPages->currentIndex() == TLogBook::DVDPage && FDVDPages)
        return FDVDPages->currentIndex();
    return 0;
}

void TLogForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The tabs are disabled while the book refreshes, so the user cannot switch pages or change a
    // selector in the middle. Any pagesChanged it emits reaches ShowPages.
    FPages->setEnabled(false);
    FBook.Refresh();
    FPages->setEnabled(true);
}

// Replaces the whole text of every view with the book's lines, joined by newlines.
void TLogForm::ShowPages() {
    for (int page = 0; page < FViews.size(); ++page) {
        for (int subPage = 0; subPage < FViews.at(page).size(); ++subPage)
            FViews.at(page).at(subPage)->setPlainText(
                FBook.PageLines(page, subPage).join(QLatin1Char('\n')));
    }
}

void TLogForm::ClearSelectedClick() {
    FBook.ClearSelected(FPages->currentIndex(), currentSubPage());
}

void TLogForm::ClearAllClick() {
    FBook.ClearAll();
}

void TLogForm::SaveBtnClick() {
    // The proposed path is the current page's save name inside the last save folder. An empty
    // answer means the user cancelled, and nothing is written.
    const QString path =
        FAskSavePath(TSaveFolder::proposed(TLogBook::SaveName(FPages->currentIndex())));
    if (path.isEmpty())
        return;
    // On success the folder is remembered for the next dialog. On failure a modal error box names
    // the path.
    if (FBook.Save(FPages->currentIndex(), currentSubPage(), path))
        TSaveFolder::remember(path);
    else
        FPrompt.message(QStringLiteral("Error"), QStringLiteral("Cannot save ") + path,
                        TMessageIcon::Error);
}

} // namespace brivantor
