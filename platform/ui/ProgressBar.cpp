#include "ProgressBar.h"

#include <QProgressBar>

#include <algorithm>

ProgressBar::ProgressBar(Window& owner, std::string name, int index)
    : Control(owner, std::move(name), index), bar_(new QProgressBar(Content()))
{
    bar_->setTextVisible(false);
    Attach(bar_);
    Apply();
}

void ProgressBar::SetMaximum(int maximum)
{
    maximum_ = std::max(0, maximum);
    Apply();
}

void ProgressBar::SetValue(int value)
{
    value_ = value;
    Apply();
}

void ProgressBar::Apply()
{
    // A range of 0..0 would make the toolkit show its busy animation; an empty bar is meant.
    bar_->setRange(0, std::max(1, maximum_));
    bar_->setValue(std::clamp(value_, 0, maximum_));
}
