#pragma once

// Links inside the raw-HTML sections of a page: written as HTML anchor elements whose target
// names a page of the book by its id in square brackets, and the check of those references when
// the page is loaded.

#include "windows/editor/EditorContext.h"

#include <functional>

class RawHTMLSections;

class RawHTMLLinks {
public:
    RawHTMLLinks(EditorContext& context, RawHTMLSections& sections)
        : pContext(context)
        , pSections(sections)
    {
    }

    // False when the selection start is in no raw-HTML section: the caller makes a link run.
    // True when the request was dealt with here, also after a beep. With pageReference and
    // address both empty it only answers. pageReference is an id, optionally "#" and an anchor.
    bool LinkWithinZOVHTMLSection(const QString& pageReference, const QString& address, const QString& newWindow);
    // Each reference to a page the book lacks: "Missing page: " and its id in badLinks, the id
    // red, and the caret at the start of the text.
    void CheckZOVLinks(const std::function<bool(qint32 pageId)>& pageExists);

private:
    EditorContext& pContext;
    RawHTMLSections& pSections;
};
