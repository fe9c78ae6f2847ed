#include "PageDialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A dialog that comes this soon after the last one closed is one of a series.
constexpr qint64 kSeriesMs = 3000;
// A page's text is the page's to choose; the box shows no more than this of it.
constexpr qsizetype kMaxShownCharacters = 2000;

constexpr char kLeaveQuestion[] =
    "Möchten Sie diese Seite verlassen? Ihre Änderungen werden möglicherweise nicht gespeichert.";

QString Shown(const QString& text)
{
    return text.size() <= kMaxShownCharacters ? text : text.left(kMaxShownCharacters) + QChar(0x2026);
}

// Closing or hiding the page's window (not minimising it) cancels its dialog.
class WindowWatch : public QObject {
public:
    WindowWatch(QWidget* window, QDialog* dialog) : QObject(dialog), window_(window), dialog_(dialog)
    {
        window->installEventFilter(this);
    }
    ~WindowWatch() override
    {
        if (window_) window_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && window_ && !window_->isMinimized()) dialog_->reject();
        return false;
    }

private:
    QPointer<QWidget> window_;
    QDialog* dialog_; // owns this watch
};

} // namespace

PageDialogs::Answer PageDialogs::Run(Kind kind, const QUrl& origin, const QString& message, const QString& defaultText)
{
    const QPointer<QWidget> view = view_;
    if (stopped_ || running_ || !view || !view->isVisible()) return {kind == Kind::Leave, {}};
    QWidget* window = view->window();
    auto* dialog = new QDialog(window);
    dialog->setObjectName("PageDialog");
    const QString from = origin.host();
    dialog->setWindowTitle(from.isEmpty() ? QStringLiteral("Diese Seite meldet") : from + QStringLiteral(" meldet"));
    auto* layout = new QVBoxLayout(dialog);
    auto* text = new QLabel(kind == Kind::Leave ? QString::fromUtf8(kLeaveQuestion) : Shown(message));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Many lines, or one endless word, scroll inside a box the screen holds: the buttons and the
    // offer to stop stay on the screen.
    auto* scroll = new QScrollArea(dialog);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(text);
    scroll->setMaximumSize(window->screen()->availableGeometry().size() / 2);
    layout->addWidget(scroll);
    QLineEdit* input = nullptr;
    if (kind == Kind::Prompt) {
        input = new QLineEdit(Shown(defaultText), dialog);
        input->setAccessibleName(text->text());
        input->setFocus();
        layout->addWidget(input);
    }
    // The page may ask its own confirm in the words of the question before leaving: a series of
    // those is stopped like any other.
    QCheckBox* stop = nullptr;
    if (lastClosed_.isValid() && lastClosed_.elapsed() < kSeriesMs) {
        stop = new QCheckBox(QStringLiteral("Keine weiteren Dialoge dieser Seite anzeigen"), dialog);
        layout->addWidget(stop);
    }
    auto* buttons = new QDialogButtonBox(dialog);
    const bool leave = kind == Kind::Leave;
    QPushButton* accept =
        buttons->addButton(leave ? QStringLiteral("Verlassen") : QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    accept->setDefault(true);
    // The focus starts where the answer is given: the prompt's field, else OK (not the text's scroll
    // area, which a screen reader has no name for).
    if (!input) accept->setFocus();
    if (kind != Kind::Alert)
        buttons->addButton(leave ? QStringLiteral("Bleiben") : QStringLiteral("Abbrechen"),
                           QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    new WindowWatch(window, dialog);

    // Not modal in the toolkit's sense, which would block the page's window (its close button, its
    // menus) as well: the view alone is shut while the dialog is open.
    QEventLoop loop;
    QObject::connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    dialog_ = dialog;
    running_ = true;
    view->setEnabled(false);
    dialog->show();
    dialog->activateWindow();
    loop.exec();
    running_ = false;

    Answer answer;
    if (dialog_) {
        answer.accepted = dialog_->result() == QDialog::Accepted;
        if (input) answer.text = input->text();
        if (stop && stop->isChecked()) stopped_ = true;
        dialog_->hide();
        dialog_->deleteLater();
    }
    if (view) view->setEnabled(true);
    lastClosed_.start();
    return answer;
}

void PageDialogs::Cancel()
{
    if (dialog_) dialog_->reject();
}
