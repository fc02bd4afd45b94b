#pragma once

#include <QString>

class QWidget;

namespace kelvo {

// For tests driving the whole program from outside: every 200 ms, writes the captions of the
// visible windows, their file fields, the scoreboard's texts and the lines of every page to the
// file named by the environment variable KELVO_TEST_PROBE. Does nothing when the variable is not
// set.
void startTestProbe();

// With KELVO_EXIT_WHEN_SHOWN set, closes the window as soon as it has been painted once, which
// ends the program through its normal close, so that the start-up time can be measured from
// outside; answers whether it is set.
bool exitWhenShown(QWidget& window);

}  // namespace kelvo
