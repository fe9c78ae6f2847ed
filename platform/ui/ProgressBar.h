#pragma once

#include "Control.h"

#include <string>

class QProgressBar;

// The framework's progress bar: Value of Maximum filled. A maximum of 0 shows an empty bar (never the
// toolkit's busy animation); a value beyond the maximum shows a full one.
class ProgressBar : public Control {
public:
    ProgressBar(Window& owner, std::string name, int index = -1);

    int Value() const { return value_; }
    void SetValue(int value);
    int Maximum() const { return maximum_; }
    void SetMaximum(int maximum);

    QProgressBar* Bar() const { return bar_; }

private:
    void Show();

    QProgressBar* bar_;
    int value_ = 0;
    int maximum_ = 100;
};
