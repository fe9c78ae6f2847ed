/*
 * Shows the framework's message dialog through QMessageBox unless a test handler is installed,
 * which then answers instead. ShowModal maps IconNumber to a toolkit icon, always adds the action
 * button, adds the other two only when visible, and maps the button clicked back to Button.
 */
#include "MessageDialog.h"

#include "services/TestReplacement.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace {

using Replacement = TestReplacement<MessageDialog::Handler, struct MessageDialogTag>;

QMessageBox::Icon ToolkitIcon(int icon)
{
    // Note (0), and any number outside 1 to 3, shows the information icon.
    switch (icon) {
    case MessageDialog::Caution: return QMessageBox::Warning;
    case MessageDialog::Stop: return QMessageBox::Critical;
    case MessageDialog::Question: return QMessageBox::Question;
    default: return QMessageBox::Information;
    }
}

} // namespace

MessageDialog::Button MessageDialog::ShowModal() const
{
    // An empty current handler falls through to the real dialog.
    if (const Handler& handler = Replacement::Current()) return handler(*this);
    QMessageBox box(ToolkitIcon(IconNumber), QApplication::applicationDisplayName(), QString::fromStdString(Message));
    box.setInformativeText(QString::fromStdString(Explanation));
    QPushButton* action = box.addButton(QString::fromStdString(ActionButton.caption), QMessageBox::AcceptRole);
    QPushButton* alternate =
        AlternateActionButton.visible
            ? box.addButton(QString::fromStdString(AlternateActionButton.caption), QMessageBox::DestructiveRole)
            : nullptr;
    QPushButton* cancel = CancelButton.visible
                              ? box.addButton(QString::fromStdString(CancelButton.caption), QMessageBox::RejectRole)
                              : nullptr;
    box.setDefaultButton(action);
    // With no visible cancel button, no escape button is set.
    if (cancel) box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == action) return Button::Action;
    if (alternate && box.clickedButton() == alternate) return Button::AlternateAction;
    // A hidden alternate button can never match, and any other way of closing gives Cancel.
    return Button::Cancel;
}

// Returns the previous handler so a test can put it back.
MessageDialog::Handler MessageDialog::SetHandler(Handler handler) { return Replacement::Set(std::move(handler)); }
