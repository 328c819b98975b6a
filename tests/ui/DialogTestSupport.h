#pragma once

// Answers a modal dialog of the kit from inside its own event loop, and saves pictures of the
// dialogs when QUILLORY_SCREENSHOTS names a folder.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace DialogTestSupport {

// Once a modal dialog of the type is on screen, runs answer on it. A dialog still open two
// seconds later is closed without an answer, so that a failing test fails instead of hanging.
template <typename Dialog> void WhenShown(std::function<void(Dialog*)> answer)
{
    auto* poll = new QTimer;
    poll->setInterval(5);
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, waited] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        // Keys go where a keyboard's would only once the dialog is the active window with its
        // focus set; the first window of a process gets there a few events after it shows.
        if (dialog->focusWidget() == nullptr && ++*waited < 100)
            return;
        poll->stop();
        poll->deleteLater();
        QTimer::singleShot(2000, dialog, [dialog] { static_cast<QDialog*>(dialog)->done(QDialog::Rejected); });
        answer(dialog);
    });
    poll->start();
}

// The widget that takes typed keys in the dialog: its focus widget, else the dialog.
inline QWidget* KeyTarget(QWidget* dialog)
{
    QWidget* focus = dialog->focusWidget();
    return focus != nullptr ? focus : dialog;
}

inline void SavePicture(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("QUILLORY_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace DialogTestSupport
