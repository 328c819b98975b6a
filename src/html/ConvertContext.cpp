/*
 * Lets one page's readers share a parsed document and its noted image lookups; a node of another
 * file gets its own read.
 */
#include "html/ConvertContext.h"

#include "model/FolderRef.h"
#include "model/PageFiles.h"

ParsedPageFile ParsedPageFile::Read(const QString& file)
{
    ParsedPageFile read;
    read.file = file;
    read.doc = PageFiles::GetXMLDocForFile(file, &read.repaired);
    return read;
}

std::shared_ptr<const pugi::xml_document> ParsedPageFile::For(const ModelContext& model, const FolderRef* ref) const
{
    if (ref == nullptr)
        return nullptr;
    // An empty path is never a match, even if the node's source file is empty too.
    if (doc && !file.isEmpty() && ref->SourceFile(model) == file)
        return doc;
    return PageFiles::GetXMLDocForFolderRef(model, ref);
}

const PageImageFiles::Lookup* PageImageFiles::Find(QStringView tag) const
{
    // The first equal tag wins; the returned pointer may dangle once lookups changes.
    for (const Lookup& lookup : lookups) {
        if (lookup.tag == tag)
            return &lookup;
    }
    return nullptr;
}
