// A style sheet or HTML page from anywhere, imported into an empty CSS library: whatever comes in
// carries a name the library accepts, stays within the library's bound, and writes a library
// file that reads back with every definition.

#include "FuzzSupport.h"

#include "model/CSSImport.h"
#include "model/DictionaryItemXMLDoc.h"
#include "model/LibraryItemNames.h"
#include "model/UserDefCSS.h"

QUILLORY_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    OrderedDict<QString, std::shared_ptr<UserDefCSS>> library;
    const CSSImport::Result result = CSSImport::ParseCSSText(Fuzz::Text(data, size), library);
    if (result.imported != library.Count() || library.Count() > CSSImport::kMaxDefinitions)
        std::abort();
    for (const auto& [name, definition] : library) {
        if (LibraryItemNames::IsRefusedCSSName(name) || definition->Count() == 0)
            std::abort();
        (void)definition->ToString();
    }
    const QString file = Fuzz::Scratch() + QStringLiteral("/css.xml");
    DictionaryItemXMLDoc out(file, DictionaryItemXMLDoc::kCSSDefinitions);
    if (!out.Write(&library))
        std::abort();
    DictionaryItemXMLDoc back(file, DictionaryItemXMLDoc::kCSSDefinitions);
    back.Read();
    if (!back.isValid || back.items.size() != library.Count())
        std::abort();
    return 0;
}
