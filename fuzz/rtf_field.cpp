// The editor's field scanner over any text: fragments must come out in ascending position order.

#include "FuzzSupport.h"

#include "rtf/RTFField.h"

QUILLORY_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const RTFField field(Fuzz::Text(data, size), QStringLiteral("Helvetica"), 12);
    qint32 last = 0;
    for (const auto& entry : field.Styles()) {
        if (entry.first <= last)
            std::abort();
        last = entry.first;
    }
    if (field.LinkCount < 0)
        std::abort();
    return 0;
}
