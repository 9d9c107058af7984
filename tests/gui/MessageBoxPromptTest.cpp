// The window's prompt: a notice is shown beside the window and the caller goes on at once.
#include "platform/MessageBoxPrompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

QMessageBox* shownBox() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible())
            return box;
    }
    return nullptr;
}

TEST(MessageBoxPromptTest, ANoticeDoesNotHoldUpTheCaller) {
    QWidget window;
    window.show();
    TMessageBoxPrompt prompt(&window);
    prompt.notice(QStringLiteral("Warning"), QStringLiteral("These files were not added:\nx"),
                  TMessageIcon::Warning);
    // Reached without anyone closing the box.
    QMessageBox* box = shownBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Warning"));
    EXPECT_EQ(box->text(), QStringLiteral("These files were not added:\nx"));
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_FALSE(box->isModal());
    EXPECT_TRUE(window.isEnabled());
    QPointer<QMessageBox> closed(box);
    box->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed.isNull(); }, 5000)) << "freed when closed";
}

} // namespace
