#include "export/ParallelFor.h"

#include "platform/Tidy.h"

#include <atomic>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace PageBuild {

void ParallelFor(int threads, qsizetype count, const ThreadWork& start)
{
    if (count <= 0)
        return;
    std::atomic<qsizetype> next { 0 };
    const auto run = [&next, count, &start] {
        const IndexWork work = start();
        for (qsizetype i = next++; i < count; i = next++)
            work(i);
    };
    const qsizetype helpers = qMin(qsizetype(threads), count) - 1;
    std::vector<std::thread> started;
    started.reserve(std::size_t(qMax<qsizetype>(helpers, 0)));
    {
        // Copies of libtidy made for the page workers meanwhile would hold back each start.
        const std::optional<Tidy::CopyLoadingPause> pause
            = helpers > 0 ? std::make_optional<Tidy::CopyLoadingPause>() : std::nullopt;
        for (qsizetype t = 0; t < helpers; ++t) {
            // A thread the system refuses leaves its share to the others.
            try {
                started.emplace_back(run);
            } catch (const std::system_error&) {
                break;
            }
        }
    }
    run();
    for (std::thread& thread : started)
        thread.join();
}

} // namespace PageBuild
