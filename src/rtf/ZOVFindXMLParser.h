#pragma once

// The plain text of one page for find: its stored RTF without the header and the control words
// that the editor's styled-text writer produces. The text equals the editor's own text (a CR
// for each paragraph end, Unicode escapes as their characters), so that the n-th hit the book
// search counts here is the n-th hit the editor selects.

#include <QString>

class FolderRef;
struct ModelContext;

class ZOVFindXMLParser {
public:
    // A null node is accepted and gives an empty text.
    ZOVFindXMLParser(const ModelContext& context, const FolderRef* node);

    // The page's text; empty without a node or when its file cannot be read.
    QString Parse() const;

    // The searchable text of stored page RTF. Text before the first alignment word is never
    // part of it.
    static QString StripRTF(const QString& rtf);

private:
    const ModelContext& pContext;
    const FolderRef* pNode;
};
