// A language file from a translator, applied to a book whose output folder holds one page and
// the contents page: the reader refuses what it cannot take, with a message, and never writes
// outside the language's folder.

#include "FuzzSupport.h"

#include "export/MSLocaleTable.h"
#include "model/BookSettings.h"
#include "platform/RegularFiles.h"
#include "translation/TranslationApplier.h"

QUILLORY_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = Fuzz::WriteInput(QStringLiteral("French.zolf"), data, size);
    const QString folder = QFileInfo(file).absolutePath() + QStringLiteral("/French");
    QDir().mkpath(folder + QStringLiteral("/html"));
    QFile page(folder + QStringLiteral("/html/100001.html"));
    if (!page.open(QIODevice::WriteOnly) || page.write("<p><!--str-1-->Text<!--/str-1--></p>") < 0)
        std::abort();
    page.close();
    BookSettings book;
    static const MSLocaleTable locales = MSLocaleTable::FromText(QStringLiteral("French\tFrance\t40c\r\n"));
    QString problem;
    const std::unique_ptr<TranslationApplier::LanguageFile> parsed
        = TranslationApplier::ReadLanguageFile(file, problem);
    if (!parsed) {
        // A file that cannot be read is refused with a message, never silently.
        if (problem.isEmpty())
            std::abort();
        return 0;
    }
    const QStringList errors
        = TranslationApplier::ApplyTranslationForOneLanguage(book, *parsed, folder, locales, nullptr);
    for (const QString& error : errors) {
        if (error.isEmpty())
            std::abort();
    }
    return 0;
}
