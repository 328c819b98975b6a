// The inline markup readers over any page text: every finder, the resolution of all kinds with
// replacements that hold markup again, the sections of raw HTML and the editor's checks.

#include "FuzzSupport.h"

#include "model/PageMarkup.h"

#include <optional>

// Runs the page markup functions over one fuzzed text. The first input byte supplies flags and
// positions, and the rest is the text. Constructs, translation tags and raw HTML sections have
// their positions checked, and a violation aborts so that the fuzzer reports the input. The other
// results are dropped, as those calls are run only to expose crashes and hangs.
QUILLORY_FUZZ_INIT

namespace {

using namespace PageMarkup;

void CheckConstructs(const QString& text, Kind kind)
{
    // Positions count from 1 and end is one past the last character, so a construct filling a
    // 10-character text has start 1 and end 11. Starts must strictly rise, but constructs may
    // overlap, since this holds the previous start, not its end.
    int last = 0;
    for (const Construct& c : FindConstructs(text, kind)) {
        // Each construct lies inside the text, in order, its parts in order.
        if (c.start <= last || c.start < 1
            || !(c.start < c.innerStart && c.innerStart <= c.closeStart && c.closeStart < c.end)
            || c.end - 1 > text.size())
            std::abort();
        (void)c.Inner(text);
        last = c.start;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint8_t options = size > 0 ? data[0] : 0;
    const QString text = size > 0 ? Fuzz::Text(data + 1, size - 1) : QString();

    for (Kind kind : { Kind::QuickStyle, Kind::CSSQuickStyle, Kind::Anchor, Kind::Placeholder })
        CheckConstructs(text, kind);
    (void)ReadQuotedValue(text, 1 + options % 16, QStringLiteral("]]"));

    for (const TranslationTag& tag : FindTranslationTags(text)) {
        if (tag.start < 1 || tag.length <= 0 || tag.start - 1 + tag.length > text.size())
            std::abort();
    }
    (void)TranslationTagsToComments(text);
    (void)RemoveTranslationTags(text);
    (void)NextTranslationNumber(text);
    (void)SelectionInTranslationTag(text, options, options / 4);

    // Replacements that bring markup back in, as library texts may.
    MarkupResolvers resolvers;
    const auto echo = [](const Construct& c, const QString& inner) -> std::optional<QString> {
        // Names of odd length get no replacement; \"ab\" with inner text \"x\" becomes [[ab]]x.
        if (c.name.size() % 2 == 1)
            return std::nullopt;
        return QStringLiteral("[[") + c.name + QStringLiteral("]]") + inner;
    };
    resolvers.placeholder = echo;
    resolvers.quickStyle = echo;
    resolvers.cssQuickStyle = echo;
    resolvers.anchor = echo;
    if ((options & 1) != 0)
        resolvers.zovhtml = [](const QString& t) {
            return ReadZOVHTMLSections(t, { QStringLiteral("\\par") }, QStringLiteral("img/"));
        };
    (void)ResolveAll(text, resolvers);

    int last = 0;
    for (const ZOVHTMLSection& section : FindZOVHTMLSections(text)) {
        // A section whose end equals its start is accepted.
        if (section.start <= last || section.end < section.start || section.end - 1 > text.size())
            std::abort();
        last = section.start;
    }
    (void)UnmatchedZOVHTMLTag(text);
    (void)ReadZOVHTMLSections(text, { QStringLiteral("\\par"), QStringLiteral("\r") }, QStringLiteral("images/"));
    (void)FindPageReferences(text);

    (void)MaskTagBrackets(text);
    (void)PairTags(text, QStringLiteral("[[anchor"), QStringLiteral("[[/anchor]]"));
    // Wraps the option byte into 0 to text.size(), so the caret may also stand after the last
    // character: 7 with a 3-character text gives 7 % 4 = 3.
    const int caret = text.isEmpty() ? 0 : options % (text.size() + 1);
    (void)DeleteBreaksTagBrackets(text, caret, (options & 2) != 0);
    (void)JoinsTagBrackets(text.left(caret), text.mid(caret, 3), text.mid(caret + 3));
    (void)CSSQuickStyleLength(text);
    (void)PageAnchorName(text, { text.left(5), text.left(5) + QStringLiteral("1") });
    (void)TranslationTagColor(text);
    return 0;
}
