// quillory-tidy-pass DIR|FILE... [--repeat N]
//
// The cost of libtidy alone over pages a build wrote: every .html and .htm file given (or in a
// folder given) is read into memory first; then each is parsed, cleaned and saved with the
// options the build's Tidy pass sets. Prints the pages, the CPU seconds of the pass and the
// milliseconds per page, so build.sh can set a whole build against it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

#include <cstdio>
#include <ctime>

namespace {

double CPUSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// One page through libtidy as the build runs it: XHTML, numeric entities, forced output, UTF-8
// both ways, messages kept in memory.
size_t TidyOnce(QByteArray& page)
{
    TidyDoc doc = tidyCreate();
    TidyBuffer errors;
    tidyBufInit(&errors);
    tidySetErrorBuffer(doc, &errors);
    tidySetInCharEncoding(doc, "utf8");
    tidySetOutCharEncoding(doc, "utf8");
    tidyOptSetBool(doc, TidyXhtmlOut, yes);
    tidyOptSetBool(doc, TidyNumEntities, yes);

    TidyBuffer input;
    tidyBufInit(&input);
    tidyBufAttach(&input, reinterpret_cast<byte*>(page.data()), uint(page.size()));
    tidyParseBuffer(doc, &input);
    tidyBufDetach(&input);
    tidyCleanAndRepair(doc);
    tidyOptSetBool(doc, TidyForceOutput, yes);

    TidyBuffer output;
    tidyBufInit(&output);
    tidySaveBuffer(doc, &output);
    const size_t written = output.size;
    tidyBufFree(&output);
    tidyBufFree(&errors);
    tidyRelease(doc);
    return written;
}

bool IsPage(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == u"html" || suffix == u"htm";
}

} // namespace

int main(int argc, char** argv)
{
    QStringList paths;
    int repeat = 1;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == u"--repeat" && i + 1 < argc) {
            repeat = qMax(1, QString::fromLocal8Bit(argv[++i]).toInt());
        } else if (arg.startsWith(u'-')) {
            std::fprintf(stderr, "usage: quillory-tidy-pass DIR|FILE... [--repeat N]\n");
            return 2;
        } else {
            paths.append(arg);
        }
    }

    QList<QByteArray> pages;
    qint64 bytes = 0;
    const auto add = [&](const QString& file) {
        QFile in(file);
        if (IsPage(file) && in.open(QIODevice::ReadOnly)) {
            pages.append(in.readAll());
            bytes += pages.last().size();
        }
    };
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir()) {
            const QDir dir(path);
            for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
                add(dir.filePath(name));
        } else {
            add(path);
        }
    }
    if (pages.isEmpty()) {
        std::fprintf(stderr, "quillory-tidy-pass: no .html or .htm pages given\n");
        return 1;
    }

    const double start = CPUSeconds();
    size_t written = 0;
    for (int r = 0; r < repeat; ++r) {
        for (QByteArray& page : pages)
            written += TidyOnce(page);
    }
    const double seconds = (CPUSeconds() - start) / repeat;
    const double perPage = seconds / double(pages.size());
    std::printf("pages %lld\nbytes %lld\ncpu_seconds %.4f\nms_per_page %.4f\npages_per_second %.1f\n",
        static_cast<long long>(pages.size()), static_cast<long long>(bytes), seconds, perPage * 1000.0,
        perPage > 0 ? 1.0 / perPage : 0.0);
    return written > 0 ? 0 : 1;
}
