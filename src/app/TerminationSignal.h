#pragma once

// A request to end the process (SIGTERM, as a desktop's log-out or `kill` sends it), told as a Qt
// signal on the main thread. The handler only writes a byte into a pipe that the event loop
// watches: nothing else may safely run inside a signal handler. One object at a time holds the
// handler; its end puts the default action back.

#include <QObject>

class QSocketNotifier;

class TerminationSignal final : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignal(QObject* parent = nullptr);
    ~TerminationSignal() override;
    TerminationSignal(const TerminationSignal&) = delete;
    TerminationSignal& operator=(const TerminationSignal&) = delete;

    // Whether the handler is in place; false when the pipe could not be made.

Q_SIGNALS:
    void Requested();

private:
    int pPipe[2] = { -1, -1 };
    QSocketNotifier* pNotifier = nullptr;
};
