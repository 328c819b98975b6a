// A library file from anywhere (a shared library set), read as each kind of library.

#include "FuzzSupport.h"

#include "model/DictionaryItemXMLDoc.h"

QUILLORY_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = Fuzz::WriteInput(QStringLiteral("library.xml"), data, size);
    for (const QString& kind : { DictionaryItemXMLDoc::kGlossary, DictionaryItemXMLDoc::kPlaceholder,
             DictionaryItemXMLDoc::kHTMLSnippets, DictionaryItemXMLDoc::kQuickStyle,
             DictionaryItemXMLDoc::kCSSDefinitions, DictionaryItemXMLDoc::kPreviewStyles }) {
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
