#pragma once

// Showing a page's HTML preview, as the project window asks for it: the page's preview file is
// rendered first when it is out of date (always with force), then the preview window shows it.

#include "model/FolderRef.h"

class PagePreviewHost {
public:
    virtual ~PagePreviewHost() = default;

    virtual void ShowHTMLPreview(const FolderRefPtr& node, bool force) = 0;
};
