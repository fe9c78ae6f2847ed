#include "MsgBox.h"

#include <QApplication>
#include <QMessageBox>

namespace {

MsgBoxHandler& Handler()
{
    static MsgBoxHandler handler;
    return handler;
}

} // namespace

void MsgBox(std::string_view message)
{
    const std::string text(message);
    if (const MsgBoxHandler& handler = Handler()) {
        handler(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), QString::fromStdString(text),
                    QMessageBox::Ok);
    // What a message names (an address, a path) can be copied from it.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler) { return std::exchange(Handler(), std::move(handler)); }
