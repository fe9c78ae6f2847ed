#include "TabPanel.h"

#include "EventGuard.h"

#include "runtime/Exceptions.h"

#include <QApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QShortcut>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QWidget>

#include <algorithm>
#include <utility>

// The toolkit side: the tab bar centred along the top, the panel's frame below it, and one page per
// tab covering the whole panel, on which the tab's controls lie.
class TabPanel::Frame : public QWidget {
public:
    explicit Frame(QWidget* parent) : QWidget(parent), bar_(new QTabBar(this))
    {
        bar_->setDrawBase(false);
        bar_->setExpanding(false);
        setFocusProxy(bar_); // the panel takes the focus on its tabs
        TakePageKeys();
    }

    QTabBar* Bar() const { return bar_; }

    QWidget* AddPage()
    {
        auto* page = new QWidget(this);
        page->setGeometry(rect());
        pages_.push_back(page);
        bar_->raise();
        return page;
    }

    void LayOut()
    {
        const QSize hint = bar_->sizeHint();
        const int barWidth = std::min(hint.width(), width());
        bar_->setGeometry((width() - barWidth) / 2, 0, barWidth, hint.height());
        for (QWidget* page : pages_) page->setGeometry(rect());
        update();
    }

    // Ctrl+Tab and Ctrl+Page Down turn to the next tab, with Shift or Page Up to the one before, from
    // any control of the window, as in the desktops' tabbed windows. As shortcuts they come before the
    // focused control's own keys: a popup menu does not take Ctrl+Page Down for its value.
    void TakePageKeys()
    {
        static constexpr std::pair<QKeyCombination, int> kPageKeys[] = {
            {Qt::CTRL | Qt::Key_Tab, 1},
            {Qt::CTRL | Qt::Key_PageDown, 1},
            {Qt::CTRL | Qt::Key_PageUp, -1},
            {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1},
            {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1}, // how X reports Ctrl+Shift+Tab
            {Qt::CTRL | Qt::Key_Backtab, -1},
        };
        for (const auto& [keys, step] : kPageKeys) {
            auto* shortcut = new QShortcut(QKeySequence(keys), this);
            shortcut->setContext(Qt::WindowShortcut);
            QObject::connect(shortcut, &QShortcut::activated, this, [this, step = step] { Turn(step); });
            // X offers Ctrl+Shift+Tab as several of these at once, all of them backwards: the toolkit
            // calls that ambiguous and hands it to one of them.
            QObject::connect(shortcut, &QShortcut::activatedAmbiguously, this, [this, step = step] { Turn(step); });
        }
    }

    void Turn(int step)
    {
        const int count = bar_->count();
        if (count < 2) return;
        QWidget* focus = QApplication::focusWidget();
        const bool focusOnPanel = focus && isAncestorOf(focus);
        bar_->setCurrentIndex((bar_->currentIndex() + step + count) % count);
        // The control that had the focus may have gone with its page: the tabs keep it on the panel.
        // A control beside the panel keeps it.
        if (focusOnPanel) bar_->setFocus(Qt::ShortcutFocusReason);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        LayOut();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QStyleOptionTabWidgetFrame option;
        option.initFrom(this);
        option.rect = rect().adjusted(0, bar_->sizeHint().height() / 2, 0, 0);
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
    }

private:
    QTabBar* bar_;
    std::vector<QWidget*> pages_;
};

TabPanel::TabPanel(Window& owner, std::string name, int index)
    : Control(owner, std::move(name), index), frame_(new Frame(Content()))
{
    QObject::connect(frame_->Bar(), &QTabBar::currentChanged, Receiver(), [this](int tab) {
        if (tab < 0 || tab == value_) return;
        Select(tab);
        EventGuard::Dispatch([this] { Event_Change(); });
    });
    Attach(frame_);
}

void TabPanel::AppendTab(std::string caption)
{
    // The first tab becomes the current one: the change handler takes it for the selected tab already.
    frame_->Bar()->addTab(QString::fromStdString(caption).replace('&', "&&"));
    captions_.push_back(std::move(caption));
    QWidget* page = frame_->AddPage();
    page->setVisible(TabCount() - 1 == value_);
    pages_.push_back(page);
    frame_->LayOut();
}

const std::string& TabPanel::Caption(int tab) const
{
    CheckTab(tab);
    return captions_[tab];
}

void TabPanel::SetValue(int value)
{
    CheckTab(value);
    if (value == value_) return;
    Select(value);
    Event_Change();
}

void TabPanel::Adopt(Control& control, int tabPanelIndex)
{
    CheckTab(tabPanelIndex - 1);
    QWidget* widget = control.Widget();
    widget->setParent(pages_[tabPanelIndex - 1]);
    // Re-placed in window coordinates through its new parent.
    control.SetBounds(control.Left(), control.Top(), control.Width(), control.Height());
    widget->setVisible(control.Visible());
    members_.emplace_back(&control, tabPanelIndex);
}

int TabPanel::TabPanelIndexOf(const Control& control) const
{
    for (const auto& [member, tab] : members_)
        if (member == &control) return tab;
    return 0;
}

void TabPanel::Event_Change()
{
    if (Change) Change(*this);
}

void TabPanel::Select(int value)
{
    value_ = value; // first: the change handler then takes the bar's change for this one
    frame_->Bar()->setCurrentIndex(value);
    for (int tab = 0; tab < TabCount(); ++tab) pages_[tab]->setVisible(tab == value);
}

void TabPanel::CheckTab(int value) const
{
    if (value < 0 || value >= TabCount()) throw OutOfBoundsException("no such tab");
}
