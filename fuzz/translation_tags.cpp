// Stored page RTF from anywhere, tagged for translation as the editor's Tag command does.

#include "FuzzSupport.h"

#include "translation/TranslationTagParser.h"

QUILLORY_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TranslationTagParser parser(Fuzz::Text(data, size), QStringLiteral("Helvetica"), 12);
    (void)parser.TaggedData();
    if (parser.lastTranslationID < 0)
        std::abort();
    return 0;
}
