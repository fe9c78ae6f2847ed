#include "PopupMenu.h"

#include <QComboBox>

PopupMenu::PopupMenu(Window& owner, std::string name, int index)
    : Control(owner, std::move(name), index), box_(new QComboBox(Content()))
{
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
