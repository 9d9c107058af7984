#pragma once

#include <QPoint>

class QWidget;

namespace brivantor::test {

// The X server's own pointer, moved and pressed as the user's hand would (xdotool through the
// XTEST extension), so the events arrive as the display delivers them.
enum class TPointerButton { Left = 1, WheelUp = 4, WheelDown = 5 };

// True when xdotool is there to drive the pointer.
bool pointerAvailable();
// Moves the pointer to `place` on the screen and presses the button there `times` times; a wheel
// button press is one step of the wheel. Fails the test when xdotool fails.
void pointerClick(const QPoint& place, TPointerButton button = TPointerButton::Left, int times = 1);
// The middle of a widget on the screen, where the pointer presses it.
QPoint centreOf(const QWidget* widget);

} // namespace brivantor::test
