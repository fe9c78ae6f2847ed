#include "PopupMenu.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QKeyEvent>
#include <QShortcut>

namespace {

// Tells a popup menu's box from other widgets without a type check (see Canvas).
constexpr const char* kMark = "zelvantoPopupMenu";

// What assistive technology reads of a popup menu. The toolkit's own names a box by its selected row
// once one is picked, so the label beside it is no longer spoken ("Classification:"): here the name
// is the label, followed by the selected row, and the rows are the box's one child, as in the
// toolkit's.
class Accessible : public QAccessibleWidget {
public:
    explicit Accessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    __attribute__((no_sanitize("vptr"))) static QAccessibleInterface* Create(const QString&, QObject* object)
    {
        if (!object || !object->property(kMark).toBool() || !object->isWidgetType()) return nullptr;
        return new Accessible(static_cast<QComboBox*>(static_cast<QWidget*>(object)));
    }

    QString text(QAccessible::Text t) const override
    {
        const QString label = QAccessibleWidget::text(t); // the name given, else the label's text
        const QString selected = Box() ? Box()->currentText() : QString();
        if (t == QAccessible::Value) return selected;
        if (t != QAccessible::Name) return label;
        if (label.isEmpty() || selected.isEmpty()) return label.isEmpty() ? selected : label;
        return label + QLatin1Char(' ') + selected;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = Box() && Box()->view()->isVisible();
        return state;
    }

    int childCount() const override { return Box() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && Box() ? QAccessible::queryAccessibleInterface(Box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && Box() && child->object() == Box()->view() ? 0 : -1;
    }

    QStringList actionNames() const override
    {
        return QAccessibleWidget::actionNames() << showMenuAction() << pressAction();
    }
    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction()) {
            if (Box()) Box()->showPopup();
        } else {
            QAccessibleWidget::doAction(action); // the focus
        }
    }

private:
    // Null while the toolkit's destructor asks (the box is no box any more).
    QComboBox* Box() const { return qobject_cast<QComboBox*>(widget()); }
};

// An open popup takes every key, the window's shortcuts too (a panel's page keys, which would move
// through its rows): those close the popup and act, as they do while it is closed.
class ShortcutPassage : public QObject {
public:
    explicit ShortcutPassage(QComboBox* box) : QObject(box), box_(box) { box->view()->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (QShortcut* shortcut : box_->window()->findChildren<QShortcut*>()) {
            const auto* owner = qobject_cast<const QWidget*>(shortcut->parent());
            if (!shortcut->isEnabled() || shortcut->context() != Qt::WindowShortcut || !owner || !owner->isVisible() ||
                !shortcut->keys().contains(pressed))
                continue;
            box_->hidePopup();
            emit shortcut->activated();
            return true;
        }
        return false;
    }

private:
    QComboBox* box_;
};

} // namespace

PopupMenu::PopupMenu(Window& owner, std::string name, int index)
    : Control(owner, std::move(name), index), box_(new QComboBox(Content()))
{
    static const bool accessible = (QAccessible::installFactory(&Accessible::Create), true);
    (void)accessible;
    box_->setProperty(kMark, true);
    new ShortcutPassage(box_);
    Attach(box_);
}
void PopupMenu::AddRow(std::string_view text)
{
    // Adding the first row would select it; the framework leaves the selection alone.
    const int selected = box_->currentIndex();
    box_->addItem(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    box_->setCurrentIndex(selected);
}

int PopupMenu::ListCount() const { return box_->count(); }

std::string PopupMenu::List(int row) const
{
    if (row < 0 || row >= box_->count()) return {};
    return box_->itemText(row).toStdString();
}

int PopupMenu::ListIndex() const { return box_->currentIndex(); }

void PopupMenu::SetListIndex(int row) { box_->setCurrentIndex(row >= 0 && row < box_->count() ? row : -1); }

std::string PopupMenu::Text() const { return List(box_->currentIndex()); }
