#pragma once

#include <QRect>
#include <QSize>
#include <QTabWidget>
#include <QWidget>

#include <initializer_list>
#include <vector>

// A yardstick's window: a bare Qt window of the title and size of the one it stands for, with a tab
// widget of empty pages; the yardstick adds the other widgets of that window.
class BareTabWindow : public QWidget {
public:
    BareTabWindow(const char* title, QSize size, QRect tabArea, std::initializer_list<const char*> tabTitles)
    {
        setWindowTitle(title);
        resize(size);
        auto* tabs = new QTabWidget(this);
        tabs->setGeometry(tabArea);
        for (const char* tabTitle : tabTitles) {
            pages_.push_back(new QWidget);
            tabs->addTab(pages_.back(), tabTitle);
        }
    }

    QWidget* Page(std::size_t index) const { return pages_.at(index); }

private:
    std::vector<QWidget*> pages_; // owned by the tab widget
};
