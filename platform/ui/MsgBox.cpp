/*
 * Shows a plain modal message with an OK button, or passes the message to an installed test
 * handler instead.
 */
#include "MsgBox.h"

#include "services/TestReplacement.h"

#include <QApplication>
#include <QMessageBox>

namespace {
using Replacement = TestReplacement<MsgBoxHandler, struct MsgBoxTag>;
} // namespace

void MsgBox(std::string_view message)
{
    // A std::string copy serves both the handler's parameter and QString::fromStdString.
    const std::string text(message);
    if (const MsgBoxHandler& handler = Replacement::Current()) {
        handler(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), QString::fromStdString(text),
                    QMessageBox::Ok);
    // What a message names (an address, a path) can be copied from it.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

// Returns the previous handler so a test can restore it.
MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler) { return Replacement::Set(std::move(handler)); }
