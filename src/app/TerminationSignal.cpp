/*
 * Carries SIGTERM from the handler to the event loop through a pipe. The handler cannot reach the
 * object, so it finds the write end in a static atomic. A null pNotifier marks a failed setup,
 * which leaves the destructor nothing to undo.
 */
#include "app/TerminationSignal.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::atomic<int> sWriteEnd { -1 };

extern "C" void OnTerminate(int)
{
    // The interrupted code may be about to read errno, which write can change.
    const int saved = errno;
    const int fd = sWriteEnd.load();
    if (fd >= 0) {
        const char byte = 1;
        // A full pipe already holds a request that is still to be told.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

} // namespace

TerminationSignal::TerminationSignal(QObject* parent)
    : QObject(parent)
{
    // Non-blocking ends keep the handler from stalling on a full pipe and let the draining loop
    // stop at an empty one.
    if (::pipe2(pPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        pPipe[0] = pPipe[1] = -1;
        return;
    }
    sWriteEnd.store(pPipe[1]);
    struct sigaction action { };
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &action, nullptr) != 0) {
        sWriteEnd.store(-1);
        ::close(pPipe[0]);
        ::close(pPipe[1]);
        pPipe[0] = pPipe[1] = -1;
        return;
    }
    pNotifier = new QSocketNotifier(pPipe[0], QSocketNotifier::Read, this);
    connect(pNotifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(pPipe[0], bytes, sizeof bytes) > 0) { }
        Q_EMIT Requested();
    });
}

TerminationSignal::~TerminationSignal()
{
    if (pNotifier == nullptr)
        return;
    // Skipped when another object has since stored its own pipe.
    if (sWriteEnd.load() == pPipe[1]) {
        std::signal(SIGTERM, SIG_DFL);
        sWriteEnd.store(-1);
    }
    delete pNotifier;
    ::close(pPipe[0]);
    ::close(pPipe[1]);
}
