// A page file as it may arrive from another book: read with its repair, then everything a
// reader takes from the parsed page.

#include "FuzzSupport.h"

#include "model/PageDocument.h"
#include "model/PageFiles.h"

QUILLORY_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = Fuzz::WriteInput(QStringLiteral("100001.xml"), data, size);
    const auto doc = PageFiles::GetXMLDocForFile(file);
    if (!doc)
        return 0;
    (void)PageFiles::PageRTFFromDoc(doc.get());
    const pugi::xml_node root = doc->first_child();
    const PageRootInfo info = PageDocument::ReadRootInfo(root);
    (void)PageDocument::ParagraphAlignments(info.paragraphAlignment);
    (void)PageDocument::LoadImages(root);
    (void)PageDocument::StoredPageText(root);
    (void)PageFiles::GetPageRootAttribute(file, QStringLiteral("title"));
    return 0;
}
