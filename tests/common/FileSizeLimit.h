#pragma once

// While it lives, no file of this process may grow past the limit: a write past it fails as on
// a full disk, with "File too large", also for root and inside a container where no small file
// system can be mounted. Only regular files are held to it, so the test's own output on a pipe
// or a terminal is not.

#include <QtGlobal>

#include <csignal>

#include <sys/resource.h>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &pSaved);
        // The signal a write past the limit raises would end the process.
        pSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = pSaved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &pSaved);
        std::signal(SIGXFSZ, pSignal);
    }
    Q_DISABLE_COPY_MOVE(FileSizeLimit)

private:
    rlimit pSaved {};
    void (*pSignal)(int) = nullptr;
};
