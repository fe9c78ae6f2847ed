#pragma once

#include "Control.h"

#include <string>

class QProgressBar;

// A horizontal progress bar from 0 to Maximum. A value outside that range is held at its nearer end.
class ProgressBar : public Control {
public:
    ProgressBar(Window& owner, std::string name, int index = -1);

    int Maximum() const { return maximum_; }
    void SetMaximum(int maximum);
    int Value() const { return value_; }
    void SetValue(int value);

private:
    void Apply();

    QProgressBar* bar_;
    int maximum_ = 100;
    int value_ = 0;
};
