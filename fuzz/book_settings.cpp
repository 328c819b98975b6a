// A book's settings file from anywhere: read into a new book, then written and read again.

#include "FuzzSupport.h"

#include "model/BookSettings.h"
#include "model/ModelContext.h"

QUILLORY_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = Fuzz::WriteInput(QStringLiteral("Book.zo5i"), data, size);
    const ModelContext context;
    BookSettings book(file);
    if (!book.Read(context))
        return 0;
    // Whatever was read must write out and read back.
    if (!book.Write(context))
        std::abort();
    BookSettings again(book.File());
    if (!again.Read(context))
        std::abort();
    return 0;
}
