/*
 * Turns chosen links in a page's RTF back into plain text. One pass over the RTF tracks bold,
 * underline and colour index through groups and control words, and gathers each stretch of
 * characters whose look PageMarkup counts as a link, with its place in the source. A second pass
 * goes over those runs and wraps the ones whose text was asked for in codes that switch the look
 * off and on again. The source string is not edited during the scan, so the recorded places stay
 * valid for the second pass.
 */
#include "model/LinkLookRuns.h"

#include "foundation/Color.h"
#include "model/PageMarkup.h"

#include <QList>

#include <optional>
#include <vector>

namespace LinkLookRuns {

namespace {

// The formatting in force at one point of the scan. A copy is saved for each open group, and the
// defaults are what "\plain" goes back to.
struct Look {
    bool bold = false;
    bool underline = false;
    // An index into the colour table, not a colour value.
    int colour = 0;
};

// The colour table's entries by index; the first, often empty, is index 0.
QList<Color> ColourTable(const QString& rtf)
{
    QList<Color> colours;
    const qsizetype table = rtf.indexOf(QStringLiteral("{\\colortbl"));
    if (table < 0)
        return colours;
    // An RTF without a colour table, or with one that is never closed, gives an empty list, and
    // every index then falls back to a default Color.
    const qsizetype close = rtf.indexOf(u'}', table);
    if (close < 0)
        return colours;
    // 10 is the length of "{\colortbl". From "{\colortbl;\red0\green0\blue255;}" the body is
    // ";\red0\green0\blue255;", which splits into an empty entry 0, blue as entry 1 and an empty
    // tail that the loop leaves out.
    const QString body = rtf.mid(table + 10, close - table - 10);
    const QStringList entries = body.split(u';');
    // The text after the last ";" is no entry.
    for (qsizetype i = 0; i + 1 < entries.size(); ++i) {
        const QString& entry = entries.at(i);
        // Reads the digits straight after the word; a missing word or number counts as 0, and
        // larger values are held to 255.
        const auto component = [&entry](const QString& word) {
            const qsizetype at = entry.indexOf(word);
            if (at < 0)
                return 0;
            qsizetype end = at + word.size();
            while (end < entry.size() && entry.at(end).isDigit())
                ++end;
            return qBound(0, entry.mid(at + word.size(), end - at - word.size()).toInt(), 255);
        };
        // Red goes in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so 0, 0, 255 packs to
        // 0x0000FF.
        colours.append(Color(quint32(component(QStringLiteral("\\red")) << 16)
            | quint32(component(QStringLiteral("\\green")) << 8) | quint32(component(QStringLiteral("\\blue")))));
    }
    return colours;
}

// Places count source characters while text is decoded, so the two lengths differ: "\'e9" takes
// four places and adds one character.
struct Run {
    qsizetype start = 0; // of its first text character in the RTF
    qsizetype end = 0; // just after its last
    QString text;
    Look look;
};

} // namespace

QString Unlinked(const QString& rtf, const QSet<QString>& texts)
{
    if (texts.isEmpty())
        return rtf;
    const QList<Color> colours = ColourTable(rtf);
    const auto isLink = [&colours](const Look& look) {
        const Color colour = look.colour >= 0 && look.colour < colours.size() ? colours.at(look.colour) : Color();
        return PageMarkup::IsLinkRun(colour, look.bold, look.underline);
    };

    std::vector<Look> stack;
    Look look;
    std::vector<Run> runs;
    std::optional<Run> open;
    const auto endRun = [&] {
        if (open)
            runs.push_back(*open);
        open.reset();
    };
    // Takes one decoded character and the source range it came from. The first character without
    // the link look ends the run, so formatting codes alone neither start nor end one.
    const auto addText = [&](qsizetype from, qsizetype to, QChar c) {
        if (!isLink(look)) {
            endRun();
            return;
        }
        if (!open) {
            open = Run();
            open->start = from;
            open->look = look;
        }
        open->end = to;
        open->text += c;
    };

    // Destination groups (font and colour tables, "\*" groups) hold no page text.
    int skipDepth = -1;
    const qsizetype length = rtf.size();
    for (qsizetype i = 0; i < length;) {
        const QChar c = rtf.at(i);
        if (c == u'{') {
            stack.push_back(look);
            const QStringView next = QStringView(rtf).mid(i + 1, 10);
            if (skipDepth < 0
                && (next.startsWith(u"\\fonttbl") || next.startsWith(u"\\colortbl") || next.startsWith(u"\\*")
                    || next.startsWith(u"\\stylesheet") || next.startsWith(u"\\info")))
                skipDepth = int(stack.size());
            ++i;
            continue;
        }
        if (c == u'}') {
            // Compared before the pop, because skipDepth was taken after the push. A skipped group
            // opened at depth 2 ends at the brace met at depth 2; a group nested in it closes at
            // depth 3 and leaves the skipping on.
            if (skipDepth == int(stack.size()))
                skipDepth = -1;
            if (!stack.empty()) {
                look = stack.back();
                stack.pop_back();
            }
            ++i;
            continue;
        }
        if (skipDepth >= 0) {
            ++i;
            continue;
        }
        // Bare line breaks in RTF source are not text, so a run goes on across them.
        if (c == u'\r' || c == u'\n') {
            ++i;
            continue;
        }
        if (c != u'\\') {
            addText(i, i + 1, c);
            ++i;
            continue;
        }
        // A control symbol or word.
        const qsizetype start = i;
        if (i + 1 >= length)
            break;
        const QChar symbol = rtf.at(i + 1);
        if (symbol == u'\\' || symbol == u'{' || symbol == u'}') {
            addText(start, i + 2, symbol);
            i += 2;
            continue;
        }
        if (symbol == u'\'') {
            // The two hex digits are used directly as the character's code: "\'e9" becomes U+00E9.
            addText(start, i + 4, QChar(rtf.mid(i + 2, 2).toInt(nullptr, 16)));
            i += 4;
            continue;
        }
        if (!symbol.isLetter()) {
            addText(start, i + 2, symbol == u'~' ? QChar(0x00A0) : symbol);
            i += 2;
            continue;
        }
        // Letters make the word, an optional sign and digits its number. In "\cf2 Home" the word
        // is "cf", the number "2", and the scan goes on at "H".
        qsizetype j = i + 1;
        while (j < length && rtf.at(j).isLetter())
            ++j;
        const QString word = rtf.mid(i + 1, j - i - 1);
        qsizetype k = j;
        if (k < length && (rtf.at(k) == u'-' || rtf.at(k).isDigit())) {
            ++k;
            while (k < length && rtf.at(k).isDigit())
                ++k;
        }
        const QString number = rtf.mid(j, k - j);
        // One space only ends the control word; a second one would be text.
        if (k < length && rtf.at(k) == u' ')
            ++k;
        const int value = number.toInt();
        // A bare "\b" switches bold on and "\b0" off. An empty number also converts to 0, hence
        // the separate test for it.
        if (word == u"b") {
            look.bold = number.isEmpty() || value != 0;
        } else if (word == u"ul") {
            look.underline = number.isEmpty() || value != 0;
        } else if (word == u"ulnone") {
            look.underline = false;
        } else if (word == u"cf") {
            look.colour = value;
        } else if (word == u"plain") {
            look = Look();
        } else if (word == u"u") {
            addText(start, k, QChar(char16_t(value < 0 ? value + 65536 : value)));
        } else if (word == u"par" || word == u"line" || word == u"tab") {
            // A link never runs past its paragraph; a tab is text of the run.
            if (word == u"tab")
                addText(start, k, u'\t');
            else
                endRun();
        }
        i = k;
    }
    // A run that reaches the end of the RTF has had nothing to close it yet.
    endRun();

    QString out = rtf;
    bool changed = false;
    // From the last run back, so that the earlier runs' places hold.
    for (auto it = runs.crbegin(); it != runs.crend(); ++it) {
        if (!texts.contains(it->text.trimmed()))
            continue;
        const Look& was = it->look;
        out.insert(it->end,
            QStringLiteral("\\b") + (was.bold ? QString() : QStringLiteral("0")) + QStringLiteral("\\ul")
                + (was.underline ? QString() : QStringLiteral("0")) + QStringLiteral("\\cf")
                + QString::number(was.colour) + u' ');
        out.insert(it->start, QStringLiteral("\\b0\\ul0\\cf0 "));
        changed = true;
    }
    return changed ? out : rtf;
}

} // namespace LinkLookRuns
