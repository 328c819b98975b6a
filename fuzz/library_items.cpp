// A library file from anywhere (a shared library set), read as each kind of library. Beside it
// lies a FIFO under a library file's name, which every kind must refuse at once instead of
// waiting for a writer that never comes.

#include "FuzzSupport.h"

#include "model/DictionaryItemXMLDoc.h"

#include <sys/stat.h>

QUILLORY_FUZZ_INIT

namespace {

const QString& Fifo()
{
    static const QString path = [] {
        const QString fifo = Fuzz::Scratch() + QStringLiteral("/library-fifo.xml");
        if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0)
            std::abort();
        return fifo;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = Fuzz::WriteInput(QStringLiteral("library.xml"), data, size);
    for (const QString& kind : { DictionaryItemXMLDoc::kGlossary, DictionaryItemXMLDoc::kPlaceholder,
             DictionaryItemXMLDoc::kHTMLSnippets, DictionaryItemXMLDoc::kQuickStyle,
             DictionaryItemXMLDoc::kCSSDefinitions, DictionaryItemXMLDoc::kPreviewStyles }) {
        DictionaryItemXMLDoc fifo(Fifo(), kind);
        fifo.Read();
        if (fifo.isValid)
            std::abort();
        DictionaryItemXMLDoc doc(file, kind);
        doc.Read();
        if (!doc.isValid)
            continue;
        // What was read writes out and reads back as the same number of items.
        const QString copy = file + QStringLiteral(".copy");
        DictionaryItemXMLDoc out(copy, kind);
        if (!out.WriteItems(doc.items))
            std::abort();
        DictionaryItemXMLDoc back(copy, kind);
        back.Read();
        if (!back.isValid || back.items.size() != doc.items.size())
            std::abort();
    }
    return 0;
}
