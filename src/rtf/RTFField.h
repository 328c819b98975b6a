#pragma once

// Lists the text of a page's stored RTF as consecutive fragments: for each, the 1-based
// position in the page's plain text where it starts and either "Link" (blue, bold and
// underlined: the editor's link look) or a short description of its style ("plain", "bold",
// "bold/Italic", ...). Positions count the way the editor's plain text holds the page: a
// paragraph mark is one carriage return, an escape is the one character it stands for.
//
// The whole scan happens in the constructor; text that cannot be scanned leaves no fragments.
// The scanner follows bold, italic, underline and colour only.

#include "foundation/Color.h"
#include "foundation/OrderedDict.h"
#include "rtf/RTFState.h"

#include <QList>
#include <QString>
#include <QStringList>

class RTFField {
public:
    // Fragment start position to "Link" or a style description, in ascending position order.
    using RunDict = OrderedDict<qint32, QString, ExactKeys<qint32>>;

    RTFField(const QString& rtf, const QString& baseFont, qint32 baseSize);

    const RunDict& Styles() const { return pStyles; }
    // The text the fragments were cut from, as the editor holds it: each fragment's start is its
    // position in it.
    const QString& PlainText() const { return pPlainText; }

    // The number of "Link" fragments recorded.
    qint32 LinkCount = 0;

private:
    void InitParse();
    void ParseRTF();
    void CompleteTags(QStringList& pieces) const;
    qint64 GetColor(const QString& piece) const;
    void AddText(const QString& text);
    void AddLink(const QString& text);
    void AddStyleRun(const QString& text);
    void AddParagraph(const QString& text);

    QString BaseFont;
    qint32 BaseSize = 0;
    QList<Color> Colors;
    bool inited = false;
    RTFState PlainState;
    RunDict pStyles;
    QString pPlainText;
    QString rtfText;
    RTFState State;
    qint32 TxtLen = 1;
};
