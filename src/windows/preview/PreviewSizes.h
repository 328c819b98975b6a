#pragma once

// The preview window's named sizes without the window: three built-in sizes, then the writer's
// own, kept in the file "Default HTML Preview Styles" in the application's support folder and
// rewritten whole after every add or remove. Sizes are of the window's content area.

#include "model/DictionaryItemXMLDoc.h"

#include <QSize>
#include <QStringList>

#include <memory>
#include <optional>

class PreviewSizes {
public:
    using StylePtr = std::shared_ptr<DefaultHTMLPreviewStyle>;

    struct BuiltIn {
        const char* caption;
        int width;
        int height;
    };
    static constexpr BuiltIn kBuiltIns[] = {
        { "Minimal Apple Help Window", 482, 434 },
        { "iPhone With Status Bar", 320, 460 },
        { "iPhone With Status Bar and Top/Bottom Bar", 320, 416 },
    };
    static inline const QString kSizesFileName = QStringLiteral("Default HTML Preview Styles");
    static inline const QString kAddRow = QStringLiteral("Add Custom Default Size");
    static inline const QString kRemoveRow = QStringLiteral("Remove Custom Default Size");

    // Reads the sizes file in the support folder; an empty folder gives no list at all, and a
    // file that is missing or not readable XML an empty list bound to it.
    explicit PreviewSizes(const QString& supportFolder);

    // Whether there is a list (a support folder); without one every custom command beeps.
    bool HasList() const { return pDoc != nullptr; }
    QList<StylePtr> Custom() const;
    // The rows of the size menu, "-" for a separator: the built-ins, the named custom sizes,
    // then the add row, and the remove row when there are custom sizes.
    QStringList MenuRows() const;

    // What a chosen menu row does.
    struct Choice {
        enum class Kind { None, Size, Add, Remove };
        Kind kind = Kind::None;
        // For Size: the content size as stored (may be 0 or less for a custom size).
        QSize size;
    };
    Choice Choose(int row, const QString& caption) const;

    // The first custom size of that name (case ignored).
    std::optional<QSize> SizeOf(const QString& name) const;

    enum class Change { Done, NoList, Duplicate, NoMatch, NotSaved };
    // Appends the size unless one of its name exists; writes the file.
    Change Add(const StylePtr& style);
    // Removes the first size of that name; writes the file.
    Change Remove(const QString& name);
    // The names of all custom sizes in list order, empty ones included.
    QStringList Keys() const;
    // Writes the list, one item per name (a later size replaces an earlier one of its name).
    bool WriteCustomSizes();

private:
    std::unique_ptr<DictionaryItemXMLDoc> pDoc;
};
