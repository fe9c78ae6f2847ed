#include "ProgressBar.h"

#include <QProgressBar>

#include <algorithm>

ProgressBar::ProgressBar(Window& owner, std::string name, int index)
    : Control(owner, std::move(name), index), bar_(new QProgressBar(Content()))
{
    bar_->setTextVisible(false);
    Attach(bar_);
    Show();
}

void ProgressBar::SetValue(int value)
{
    value_ = value;
    Show();
}

void ProgressBar::SetMaximum(int maximum)
{
    maximum_ = maximum;
    Show();
}

void ProgressBar::Show()
{
    // The toolkit animates a bar whose range is 0 to 0; an empty range shows as an empty bar here.
    const int top = std::max(maximum_, 1);
    bar_->setRange(0, top);
    bar_->setValue(maximum_ <= 0 ? 0 : std::clamp(value_, 0, top));
}
