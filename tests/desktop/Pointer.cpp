/*
 * Drives the real X pointer by running xdotool, so clicks and wheel steps reach the application
 * through the display server as a user's would. centreOf gives the screen point that pointerClick
 * expects.
 */
#include "Pointer.h"

#include "TestSupport.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace brivantor::test {

bool pointerAvailable() {
    return !toolOnPath(QStringLiteral("xdotool")).isEmpty();
}

void pointerClick(const QPoint& place, TPointerButton button, int times) {
    // --sync makes the move finish before the clicks begin. The button's enum value is passed as
    // xdotool's button number, and --repeat sends it times over.
    const TRunResult click = runProgram(
        QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(place.x()),
         QString::number(place.y()), QStringLiteral("click"), QStringLiteral("--repeat"),
         QString::number(times), QString::number(static_cast<int>(button))});
    // A failed run is a non-fatal failure carrying xdotool's output, so the test goes on.
    EXPECT_EQ(click.exitCode, 0) << click.output.toStdString();
}

QPoint centreOf(const QWidget* widget) {
    // Maps the widget's own centre to screen coordinates, which is what mousemove needs.
    return widget->mapToGlobal(widget->rect().center());
}

} // namespace brivantor::test
