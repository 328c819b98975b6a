/*
 * Supplies the fixed tables and text rules for editing CSS definitions; the colour list is the one
 * part built on demand. A property name picked from the table, or typed by hand, goes to
 * GetValues, which answers with a comma-separated list made of literals and the shared unit
 * templates. Its tests run from top to bottom and the first match wins. Callers split the property
 * lists and the value lists at the commas, so no entry may hold one. CheckValueEntry stands apart
 * from the tables and works on text the writer has typed.
 */
#include "windows/library/CSSCatalogue.h"

namespace CSSCatalogue {

namespace {

// The number templates shared by the length properties: eight entries, with no comma at either
// end. Each use adds its own separators, so "auto," in front and ",X%" behind give ten entries for
// "width".
const QString kUnits = QStringLiteral("X In,Xcm,Xmm,Xem,Xex,Xpt,Xpc,Xpx");

// Compares the whole name with each candidate, ignoring case: "Float" finds "float", but "float "
// and "floats" find nothing. Nothing is trimmed here.
bool IsOneOf(const QString& property, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (property.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

AttributesTable BuildAttributes()
{
    // The names stand without blanks after the commas, because the pieces become menu items and
    // then cell text as they are, and " float" would match nothing in GetValues. Each name here
    // has a value list there, so a new property needs an entry in both places unless its name
    // contains "color". "position" stands in two categories; the category is not stored with the
    // chosen property.
    return {
        { QStringLiteral("Background"), QStringLiteral("background-color,background-position") },
        { QStringLiteral("Border-color"),
            QStringLiteral("border-color,border-left-color,border-top-color,border-right-color,border-bottom-color") },
        { QStringLiteral("Border-style"),
            QStringLiteral("border-style,border-left-style,border-top-style,border-right-style,border-bottom-style") },
        { QStringLiteral("Border-radius"),
            QStringLiteral("border-radius,border-radius-top-left,border-radius-top-right,border-radius-bottom-left,"
                           "border-radius-bottom-right") },
        { QStringLiteral("Border-width"),
            QStringLiteral("border-width,border-left-width,border-top-width,border-right-width,border-bottom-width") },
        { QStringLiteral("Classification"), QStringLiteral("clear,display,float,position,visibility") },
        { QStringLiteral("Dimension"),
            QStringLiteral("width,max-width,min-width,height,max-height,min-height,line-height") },
        { QStringLiteral("Font"),
            QStringLiteral("font-family,font-size,font-size-adjust,font-stretch,font-style,font-variant,font-weight") },
        { QStringLiteral("List"), QStringLiteral("list-style-position,list-style-type") },
        { QStringLiteral("Margin"), QStringLiteral("margin,margin-bottom,margin-left,margin-right,margin-top") },
        { QStringLiteral("Outline"), QStringLiteral("outline-color,outline-style,outline-width") },
        { QStringLiteral("Padding"), QStringLiteral("padding,padding-bottom,padding-left,padding-right,padding-top") },
        { QStringLiteral("Positioning"), QStringLiteral("bottom,left,overflow,position,right,top,vertical-align") },
        { QStringLiteral("Text"),
            QStringLiteral("color,direction,letter-spacing,text-align,text-decoration,text-indent,text-transform,"
                           "white-space,word-spacing") },
    };
}

const QStringList& Colors()
{
    // Built by the first call and kept for the rest of the program, so the reference handed out
    // stays valid and later calls just return it.
    static const QStringList colors = [] {
        static const char* const steps[] = { "00", "33", "66", "99", "CC", "FF" };
        QStringList list;
        // Six steps for each of three channels give 6 × 6 × 6 = 216 entries.
        list.reserve(216);
        for (const char* red : steps) {
            for (const char* green : steps) {
                // Blue changes fastest, so an entry stands at 36 × red step + 6 × green step +
                // blue step. "FF9900" has the steps 5, 3 and 0 and lands at 180 + 18 + 0 = 198,
                // counted from 0.
                for (const char* blue : steps)
                    list.append(QLatin1String(red) + QLatin1String(green) + QLatin1String(blue));
            }
        }
        return list;
    }();
    return colors;
}

// The colour test looks for "color" anywhere in the name, so "Outline-Color" and even an unknown
// "my-color" get the 216 colours. The other tests need the whole name.
QString GetValues(const QString& property)
{
    // Every colour property first, typed ones included.
    if (property.contains(QLatin1String("color"), Qt::CaseInsensitive))
        return Colors().join(u',');
    // Each entry is a pair of words with a blank between them. CheckValueEntry leaves such a value
    // alone, as neither word is a unit.
    if (IsOneOf(property, { "background-position" }))
        return QStringLiteral("top left,top center,top right,center left,center center,center right,bottom left,"
                              "bottom center,bottom right");
    // The shorthand "border" is answered here although the table of BuildAttributes does not offer
    // it, so it arrives only as typed text.
    if (IsOneOf(property,
            { "border", "border-bottom-width", "border-left-width", "border-top-width", "border-right-width",
                "border-width" }))
        return QStringLiteral("thin,medium,thick");
    if (IsOneOf(property,
            { "border-style", "border-bottom-style", "border-left-style", "border-top-style", "border-right-style" }))
        return QStringLiteral("none,hidden,dotted,dashed,solid,double,groove,ridge,inset,outset");
    // The blank in the template goes once the number is typed and the cell closes: "4 px" is kept
    // as "4px".
    if (IsOneOf(property,
            { "border-radius", "border-radius-top-left", "border-radius-top-right", "border-radius-bottom-left",
                "border-radius-bottom-right" }))
        return QStringLiteral("X px");
    if (IsOneOf(property, { "clear" }))
        return QStringLiteral("left,right,both,none");
    if (IsOneOf(property, { "display" }))
        return QStringLiteral("none,inline,block,list-item,run-in,compact,marker,table,inline-table,table-row-group,"
                              "table-header-group,table-footer-group,table-row,table-column-group,table-column,"
                              "table-cell,table-caption");
    if (IsOneOf(property, { "float" }))
        return QStringLiteral("left,right,none");
    if (IsOneOf(property, { "position" }))
        return QStringLiteral("static,relative,absolute,fixed");
    if (IsOneOf(property, { "visibility" }))
        return QStringLiteral("visible,hidden,collapse");
    // The sizes and their limits differ in the keyword alone: "auto" here, "none" for the maximum
    // and no keyword for the minimum.
    if (IsOneOf(property, { "height", "width" }))
        return QStringLiteral("auto,") + kUnits + QStringLiteral(",X%");
    if (IsOneOf(property, { "line-height" }))
        return QStringLiteral("normal,X.X,") + kUnits + QStringLiteral(",X%");
    if (IsOneOf(property, { "max-height", "max-width" }))
        return QStringLiteral("none,") + kUnits + QStringLiteral(",X%");
    if (IsOneOf(property, { "min-height", "min-width" }))
        return kUnits + QStringLiteral(",X%");
    if (IsOneOf(property, { "font-family" }))
        return QStringLiteral("Tahoma,Lucida Grande,Helvetica,sans-serif,Times New Roman,Verdana");
    if (IsOneOf(property, { "font-size" }))
        return QStringLiteral("xx-small,X-small,small,medium,large,X-large,xx-large,smaller,larger,") + kUnits
            + QStringLiteral(",X%");
    if (IsOneOf(property, { "font-size-adjust" }))
        return QStringLiteral("none,X");
    if (IsOneOf(property, { "font-stretch" }))
        return QStringLiteral("normal,wider,narrower,ultra-condensed,extra-condensed,condensed,semi-condensed,"
                              "semi-expanded,expanded,extra-expanded,ultra-expanded");
    if (IsOneOf(property, { "font-style" }))
        return QStringLiteral("normal,italic,oblique");
    if (IsOneOf(property, { "font-variant" }))
        return QStringLiteral("normal,small-caps");
    if (IsOneOf(property, { "font-weight" }))
        return QStringLiteral("normal,bold,bolder,lighter,100,200,300,400,500,600,700,800,900");
    if (IsOneOf(property, { "list-style-position" }))
        return QStringLiteral("inside,outside");
    if (IsOneOf(property, { "list-style-type" }))
        return QStringLiteral("none,disc,circle,square,decimal,decimal-leading-zero,lower-roman,upper-roman,"
                              "lower-alpha,upper-alpha,lower-greek,lower-latin,upper-latin,hebrew,armenian,georgian,"
                              "cjk-ideographic,hiragana,katakana,hiragana-iroha,katakana-iroha");
    if (IsOneOf(property, { "margin", "margin-bottom", "margin-left", "margin-right", "margin-top" }))
        return QStringLiteral("auto,") + kUnits + QStringLiteral(",X%");
    if (IsOneOf(property, { "outline-style" }))
        return QStringLiteral("none,dotted,dashed,solid,double,groove,ridge,inset,outset");
    if (IsOneOf(property, { "outline-width" }))
        return QStringLiteral("thin,medium,thick,") + kUnits;
    if (IsOneOf(property, { "padding", "padding-bottom", "padding-left", "padding-right", "padding-top" }))
        return kUnits + QStringLiteral(",X%");
    // The percent template comes before the units here, so the literal ends in a comma and nothing
    // follows kUnits.
    if (IsOneOf(property, { "bottom", "left", "right", "top" }))
        return QStringLiteral("auto,X%,") + kUnits;
    if (IsOneOf(property, { "overflow" }))
        return QStringLiteral("visible,hidden,scroll,auto");
    if (IsOneOf(property, { "vertical-align" }))
        return QStringLiteral("baseline,sub,super,top,text-top,middle,bottom,text-bottom,length,X%");
    if (IsOneOf(property, { "direction" }))
        return QStringLiteral("ltr,rtl");
    if (IsOneOf(property, { "letter-spacing", "word-spacing" }))
        return QStringLiteral("normal,") + kUnits;
    if (IsOneOf(property, { "text-align" }))
        return QStringLiteral("left,right,center,justify");
    if (IsOneOf(property, { "text-decoration" }))
        return QStringLiteral("none,underline,overline,line-through,blink");
    if (IsOneOf(property, { "text-indent" }))
        return kUnits + QStringLiteral(",X%");
    if (IsOneOf(property, { "text-transform" }))
        return QStringLiteral("none,capitalize,uppercase,lowercase");
    if (IsOneOf(property, { "white-space" }))
        return QStringLiteral("normal,pre,nowrap");
    // An unknown name, an empty one or one with stray blanks ends here. ValueMenu takes the empty
    // list as the sign to build no menu.
    return {};
}

QString CheckValueEntry(const QString& value)
{
    // Blanks alone become an empty string, so SaveStyle passes over the row.
    if (value.trimmed().isEmpty())
        return {};
    // Splitting keeps the empty pieces between neighbouring blanks: "12  px" gives "12", "" and
    // "px", which join to "12px".
    const QStringList parts = value.split(u' ');
    for (const QString& part : parts) {
        // A piece must be a unit by itself, in upper or lower case. "12px" is one piece equal to
        // no unit and comes back as typed, as do "top left" and "Times New Roman".
        if (IsOneOf(part, { "In", "Cm", "mm", "Em", "Ex", "Pt", "Pc", "px" }))
            return parts.join(QString());
    }
    return value;
}

} // namespace CSSCatalogue
