#pragma once

// Text that a book or a library brings into the pages' styles. A style element or sheet is never
// ended by it, and a class name holds only what a CSS class may, so that neither can start a
// script or an attribute of its own.

#include <QString>

namespace StyleText {

// The CSS text with "</" written as "<\/": CSS reads the escaped "/" as itself, and the style
// element around the text cannot be closed by it.
QString ForStyleElement(QString css);

// ForStyleElement for CSS that goes into a page's stored RTF text before the body parser reads
// it: "</" is written as "<\\/", which the parser reads as "<\/". Where the text is HTML already
// it stays "<\\/", which cannot close the element either.
QString ForStyleElementInPageRTF(QString css);

// The name with every character that a CSS class name may not hold (a blank, a quote, "<", ">",
// "=", "." and the like) written as "_". Letters, digits, "-", "_" and every character above
// U+007F stay.
QString ClassName(QString name);

} // namespace StyleText
