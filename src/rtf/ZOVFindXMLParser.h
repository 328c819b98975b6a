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

    // Where the page's text starts in stored RTF: find takes it from the first alignment word;
    // the translation file takes all of it, since pages written elsewhere may name no alignment.
    enum class BodyStart { FirstAlignment, AfterHeader };
    // The searchable text of stored page RTF. With FirstAlignment, text before the first
    // alignment word is never part of it.
    static QString StripRTF(const QString& rtf, BodyStart start = BodyStart::FirstAlignment);

private:
    const ModelContext& pContext;
    const FolderRef* pNode;
};
