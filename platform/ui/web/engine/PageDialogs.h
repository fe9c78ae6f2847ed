// A page's own dialogs (alert, confirm, prompt, the question before leaving it). Modal to the page
// alone: the page's view takes no input while one is open, but its window can still be closed and
// every other window works on. From the second dialog that comes soon after another, the user may
// stop the page's dialogs; they are then answered at once, as cancelled (a question before leaving,
// as leave).
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QDialog;
class QUrl;
class QWidget;

class PageDialogs {
public:
    // Leave: the question before the page is left, whose OK lets it go.
    enum class Kind { Alert, Confirm, Prompt, Leave };
    struct Answer {
        bool accepted = false;
        QString text; // what the user typed into a prompt
    };

    explicit PageDialogs(QWidget* view) : view_(view) {}

    // Shows the dialog and waits for it in an event loop of its own; the engine asks for an answer
    // before it goes on. Answered without a dialog when the view is not shown or the user stopped
    // them: as cancelled, except that the page may then be left.
    Answer Run(Kind kind, const QUrl& origin, const QString& message, const QString& defaultText = {});
    bool Running() const { return running_; }
    // The view goes away: a dialog still open is cancelled.
    void Cancel();
    // A new document the app asked for: the page's dialogs may come again.
    void Allow() { stopped_ = false; }

private:
    QPointer<QWidget> view_;
    QPointer<QDialog> dialog_;
    QElapsedTimer lastClosed_;
    bool running_ = false;
    bool stopped_ = false;
};
