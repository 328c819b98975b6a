// The page RTF transformer over any stored text, both passes of a whole-book export sharing their
// tables, with a placeholder library so that expansions run too. No file is read.

#include "FuzzSupport.h"

#include "model/FolderRef.h"
#include "rtf/RTFHelpers.h"
#include "rtf/RTFTransformer.h"

#include <memory>
#include <optional>

QUILLORY_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the options, the rest is the page.
    const uint8_t options = size > 0 ? data[0] : 0;
    const QString text = size > 0 ? Fuzz::Text(data + 1, size - 1) : QString();

    RTFTransformContext context;
    context.pageRTF = [&text](const FolderRef&) { return text; };
    context.addLinkTargets = (options & 1) != 0;
    context.translationTagColor = (options & 2) != 0 ? QStringLiteral("EDC89C") : QString();
    context.placeholder = [options](const QString& name) -> std::optional<RTFHelpers::PlaceholderText> {
        if (name == QStringLiteral("none"))
            return std::nullopt;
        // A library text may itself hold markup, RTF and a tag of its own. "y" ends the nesting,
        // except in one input of eight, whose library refers to itself: that runs until the
        // expansion's nesting limit stops it.
        const bool cycle = (options & 0xE0) == 0xE0;
        const QString text = name == QStringLiteral("y") && !cycle
            ? QStringLiteral("{\\i y}\\tab")
            : QStringLiteral("{\\b x}[[placeholder]]y[[/placeholder]]\\par");
        return RTFHelpers::PlaceholderText { text, (options & 4) != 0, (options & 8) != 0, (options & 16) != 0 };
    };

    const FolderRef page(1, QStringLiteral("Page"), 0);
    auto fonts = std::make_shared<RTFFontTable>();
    auto colors = std::make_shared<RTFColorTable>();
    const RTFTransformer gathering(&page, nullptr, true, fonts, colors, context);
    const RTFTransformer writing(&page, nullptr, false, fonts, colors, context);
    (void)writing.RTFBody();
    const RTFTransformer single(&page, nullptr, false, nullptr, nullptr, context);
    (void)single.GetRTF();

    (void)RTFTransformer::HTMLToText(text);
    (void)RTFTransformer::StripTranslationTags(text);
    return 0;
}
