#pragma once

// What a file-open panel answers, and the envelope it is posted in.

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

struct OpenPanelResults {
    // The native handle of the window that asked; 0 when it has none.
    qint64 SourceWindowHandle = 0;
    // The caller's tag.
    QString CallingMethod;
    // The chosen items, in the panel's order; empty after Cancel.
    QStringList files;
    // 1 when the user confirmed, 0 for Cancel.
    qint32 Results = 0;
};

struct Notification {
    std::shared_ptr<const OpenPanelResults> contents;
    // The window that asked; null when it has gone.
    QPointer<QWidget> Source;
    QString method;
};
