// One page's costs in a build: the whole conversion, the conversion without file reads and
// Tidy, the Tidy pass, and reading the page file. Each case runs on a typical page and on the
// largest page of a generated book.

#include "BenchBook.h"

#include "html/HTMLUtils.h"
#include "html/PageRendering.h"
#include "html/StylesToHTML.h"
#include "model/BookSettings.h"
#include "model/PageFiles.h"
#include "model/PageStore.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using PageOf = std::function<FolderRefPtr(BenchBook&)>;

struct PageKind {
    const char* name;
    PageOf page;
};

const PageKind kKinds[] = {
    { "typical", [](BenchBook& b) { return b.TypicalPage(); } },
    { "large", [](BenchBook& b) { return b.LargePage(); } },
};

// Reports the page's file size as the bytes processed, so the figures also read as MB/s.
void Count(benchmark::State& state, BenchBook& book, const FolderRef& page)
{
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * QFileInfo(page.SourceFile(book.Model())).size());
}

void Require(bool ok, benchmark::State& state, const char* what)
{
    if (!ok)
        state.SkipWithError(what);
}

// Everything a build does for one page: the file read, the link rows, the conversion, Tidy.
void ConvertPage(benchmark::State& state, const PageOf& pageOf)
{
    BenchBook& book = BenchBook::Shared();
    const FolderRefPtr page = pageOf(book);
    for (auto _ : state) {
        QString html = PageRendering::ConvertToHTML(page, book.Book(), true, book.Context());
        benchmark::DoNotOptimize(html);
        Require(!html.isEmpty(), state, "the page converted to nothing");
    }
    Count(state, book, *page);
}

// The converter's own work: the stored RTF is read once beforehand and no Tidy pass follows.
void ConvertBody(benchmark::State& state, const PageOf& pageOf)
{
    BenchBook& book = BenchBook::Shared();
    const FolderRefPtr page = pageOf(book);
    const QString rtf = PageFiles::PageRTFForFolderRef(book.Model(), page.get());
    const std::optional<LinkDict> links = PageRendering::SetFolderRefLinks(page.get(), book.Context());
    ConvertContext ctx = book.Context();
    ctx.pageRTF = [&rtf](const FolderRef&) { return rtf; };
    for (auto _ : state) {
        StylesToHTML converter(page, &book.Book(), links ? &*links : nullptr, QString(), 12, ctx);
        QString body = converter.BodyHTML();
        benchmark::DoNotOptimize(body);
        Require(!body.isEmpty(), state, "the page converted to nothing");
    }
    Count(state, book, *page);
}

// The Tidy pass over the finished page, as the build runs it on every page.
void TidyPage(benchmark::State& state, const PageOf& pageOf)
{
    BenchBook& book = BenchBook::Shared();
    const FolderRefPtr page = pageOf(book);
    const QString html = PageRendering::ConvertToHTML(page, book.Book(), true, book.Context());
    for (auto _ : state) {
        QString tidied = HTMLUtils::ApplyTidy(book.Run(), html, book.Book(), page.get());
        benchmark::DoNotOptimize(tidied);
    }
    Count(state, book, *page);
}

// The page file read into its RTF text, as the converter reads it.
void ReadPageFile(benchmark::State& state, const PageOf& pageOf)
{
    BenchBook& book = BenchBook::Shared();
    const FolderRefPtr page = pageOf(book);
    for (auto _ : state) {
        QString rtf = PageFiles::PageRTFForFolderRef(book.Model(), page.get());
        benchmark::DoNotOptimize(rtf);
        Require(!rtf.isEmpty(), state, "the page file gave no text");
    }
    Count(state, book, *page);
}

// The page file read into an editor's page state: text, alignments, meta data, image records.
void ReadPageStore(benchmark::State& state, const PageOf& pageOf)
{
    BenchBook& book = BenchBook::Shared();
    const FolderRefPtr page = pageOf(book);
    PageEditorHooks hooks;
    hooks.folders = PageStore::FolderStateOf(book.Model());
    for (auto _ : state) {
        const auto doc = PageFiles::GetXMLDocForFolderRef(book.Model(), page.get());
        PageData data;
        data.SourceRef = page;
        data.book = &book.Book();
        const bool read = doc && PageStore::ReadRTFXML(data, doc->first_child(), false, hooks);
        benchmark::DoNotOptimize(data.rtf);
        Require(read, state, "the page file was not read");
    }
    Count(state, book, *page);
}

// A page of n runs of one kind nested around one letter: quick styles and CSS quick styles the
// library lacks, and anchors. Its conversion, Tidy included, should cost time in proportion to
// the page's text, whatever its markup.
struct Nesting {
    const char* name;
    const char* open;
    const char* close;
};

const Nesting kNestings[] = {
    { "QuickStyle", "[[style=\"Note\"]]", "[[/style]]" },
    { "CSSQuickStyle", "[[CSSQuickStyle name=\"gone\" type=\"span\"]]", "[[/CSSQuickStyle]]" },
    { "Anchor", "[[anchor name=\"a\"]]", "[[/anchor]]" },
};

void NestedRuns(benchmark::State& state, const Nesting& nesting)
{
    BenchBook& book = BenchBook::Shared();
    const FolderRefPtr page = book.TypicalPage();
    const int n = int(state.range(0));
    const QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}}"
                                       "{\\colortbl\\red0\\green0\\blue0;}\\uc0 \\f0\\cf0\\fs24 ")
        + QString::fromUtf8(nesting.open).repeated(n) + u'x' + QString::fromUtf8(nesting.close).repeated(n) + u'}';
    ConvertContext ctx = book.Context();
    ctx.pageRTF = [&rtf](const FolderRef&) { return rtf; };
    for (auto _ : state) {
        QString html = PageRendering::ConvertToHTML(page, book.Book(), true, ctx);
        benchmark::DoNotOptimize(html);
        Require(!html.isEmpty(), state, "the page converted to nothing");
    }
    state.SetComplexityN(n);
    state.SetBytesProcessed(state.iterations() * rtf.size() * qsizetype(sizeof(QChar)));
}

void Register(const char* name, void (*bench)(benchmark::State&, const PageOf&))
{
    for (const PageKind& kind : kKinds) {
        const std::string full = std::string(name) + '/' + kind.name;
        benchmark::RegisterBenchmark(full.c_str(), bench, kind.page)->Unit(benchmark::kMicrosecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    Register("ConvertPage", ConvertPage);
    Register("ConvertBody", ConvertBody);
    Register("TidyPage", TidyPage);
    Register("ReadPageFile", ReadPageFile);
    Register("ReadPageStore", ReadPageStore);
    for (const Nesting& nesting : kNestings) {
        const std::string full = std::string("NestedRuns/") + nesting.name;
        benchmark::RegisterBenchmark(full.c_str(), NestedRuns, nesting)
            ->Arg(1000)
            ->Arg(2000)
            ->Arg(4000)
            ->Arg(8000)
            ->Arg(50000)
            ->Complexity()
            ->Unit(benchmark::kMillisecond);
    }

    BenchBook& book = BenchBook::Shared();
    for (const PageKind& kind : kKinds) {
        const FolderRefPtr page = kind.page(book);
        std::fprintf(stderr, "%s page: id %d, %lld bytes\n", kind.name, int(page->id),
            static_cast<long long>(QFileInfo(page->SourceFile(book.Model())).size()));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
