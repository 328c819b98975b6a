/*
 * Loads the style rows when the button opens, then remembers the picked row and shows its
 * definition in the tool tip. Both signal paths update the state first and emit last, so handlers
 * of Opened and Change read current values.
 */
#include "ui/controls/StyleBevelBtn.h"

#include "model/LibraryStore.h"
#include "model/UserDefCSS.h"
#include "ui/LibrariesHost.h"

StyleBevelBtn::StyleBevelBtn(LibrariesHost& libraries, QWidget* parent)
    : MenuBevelButton(parent)
    , pLibraries(libraries)
{
    connect(this, &MenuBevelButton::Open, this, [this] {
        LoadStyles();
        Q_EMIT Opened();
    });
    connect(this, &MenuBevelButton::Action, this, [this](qint32 row) {
        pMenuValue = row;
        SetStyleHelpTag();
        Q_EMIT Change();
    });
}

void StyleBevelBtn::LoadStyles()
{
    ClearAll();
    AddItem(QStringLiteral("None"));
    if (const std::shared_ptr<const LibraryStore> library = pLibraries.Library()) {
        for (int index = 0; index < library->CSSDict.Count(); ++index) {
            const QString key = library->CSSDict.Key(index);
            const std::shared_ptr<UserDefCSS> definition = library->CSSDict.Value(key);
            if (!definition)
                continue;
            AddItem(key);
            // Keys without a definition get no row, so the tag goes on the row just added rather
            // than on one worked out from index.
            SetRowTag(ListCount() - 1, QVariant::fromValue(definition));
        }
    }
    // pMenuValue survives the load, so a row preselected before opening gets its tool tip now that
    // the rows carry tags.
    SetStyleHelpTag();
}

void StyleBevelBtn::SetMenuValue(qint32 row)
{
    pMenuValue = row;
    SetStyleHelpTag();
}

std::shared_ptr<UserDefCSS> StyleBevelBtn::Definition(qint32 row) const
{
    return RowTag(row).value<std::shared_ptr<UserDefCSS>>();
}

void StyleBevelBtn::SetStyleHelpTag()
{
    const std::shared_ptr<UserDefCSS> definition = Definition(pMenuValue);
    setToolTip(
        QStringLiteral("Current selected style:\n") + (definition ? definition->ToString() : QStringLiteral("None")));
}
