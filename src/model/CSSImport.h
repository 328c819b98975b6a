#pragma once

// Turns a style sheet, or the first style element of an HTML page, into CSS definitions of the
// library: one definition per plain rule, named after its selector. Comments are dropped whole;
// at-rules, pseudo-classes and nested blocks are not understood.

#include "foundation/OrderedDict.h"

#include <QString>

#include <memory>

class UserDefCSS;

namespace CSSImport {

struct Result {
    qint32 imported = 0;
    // Rules whose name the library already held, a second rule of a name in the text included;
    // the definition there is left as it was.
    qint32 taken = 0;
    // Rules whose name the library refuses (LibraryItemNames::IsRefusedCSSName).
    qint32 refused = 0;
    // Rules passed over because the library already held kMaxDefinitions.
    qint32 overLimit = 0;
};

// The most CSS definitions a library holds through imports: far more than any book's style
// sheet needs, and a library file well within what its reader takes back.
inline constexpr qint32 kMaxDefinitions = 10000;

// Adds the text's rules to the library, while it holds fewer than kMaxDefinitions. Reserved
// names (the built-in definitions and the page's own elements) and selectors with ":" are
// passed over without being counted, as are rules without a usable declaration.
Result ParseCSSText(const QString& text, OrderedDict<QString, std::shared_ptr<UserDefCSS>>& library);

} // namespace CSSImport
