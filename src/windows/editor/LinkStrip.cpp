/*
 * Turns a link record into the two lines of text of the strip, and passes the editing logic's
 * style calls on to the style strip. SetLink rebuilds both labels from the record on each call and
 * keeps no pointer to it, so a change to a record shows only after another call.
 */
#include "windows/editor/LinkStrip.h"

#include "model/LinkRef.h"
#include "windows/editor/StyleStrip.h"

#include <QLabel>
#include <QVBoxLayout>

LinkStrip::LinkStrip(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("linkCont"));
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(76);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(9, 6, 9, 6);
    pTarget = new QLabel(this);
    pTarget->setObjectName(QStringLiteral("LinkTarget"));
    pTarget->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pDetail = new QLabel(this);
    pDetail->setObjectName(QStringLiteral("LinkDetail"));
    layout->addWidget(pTarget);
    layout->addWidget(pDetail);
    layout->addStretch(1);
    // Puts both labels into the state without a link; they must exist by now.
    SetLink(nullptr);
}

// Builds the target from its parts in a fixed order: LinkID 12, anchor "top" and ExternalBook
// "Guide" give "Link to: Page 12#top in Guide". For a web link the address stands in place of the
// page.
void LinkStrip::SetLink(const LinkRef* link)
{
    if (link == nullptr) {
        pTarget->setText(QStringLiteral("No link selected"));
        // The detail of the previous link would otherwise stay beside the note.
        pDetail->clear();
        return;
    }
    // A web link made in the editor carries its address alone; a stored one also its flag.
    const bool web = link->isWebLink || !link->WebURL.isEmpty();
    QString target = web ? link->WebURL : QStringLiteral("Page %1").arg(link->LinkID);
    if (!link->anchor.isEmpty())
        target += u'#' + link->anchor;
    if (!link->ExternalBook.isEmpty())
        target += QStringLiteral(" in %1").arg(link->ExternalBook);
    pTarget->setText(QStringLiteral("Link to: %1").arg(target));
    QString detail = QStringLiteral("Text: %1").arg(link->LinkText);
    if (link->ShowInNewWindow)
        detail += QStringLiteral(" \u2014 opens in a new window");
    pDetail->setText(detail);
}

QString LinkStrip::TargetText() const { return pTarget->text(); }

QString LinkStrip::DetailText() const { return pDetail->text(); }

// The style calls are defined here and not in the header because StyleStrip is only declared
// there; calling into it needs the full class.
void EditorStripPair::SetStyleEnabled(bool enabled, bool alignEnabled)
{
    pStyle.SetStyleEnabled(enabled, alignEnabled);
}

void EditorStripPair::SetAlign(int index) { pStyle.SetAlign(index); }

void EditorStripPair::SetFontMenu(const QString& name) { pStyle.SetFontMenu(name); }

void EditorStripPair::SetSizeMenu(const QString& sizeText) { pStyle.SetSizeMenu(sizeText); }

void EditorStripPair::SetColor(Color color) { pStyle.SetColor(color); }

void EditorStripPair::SetStyleButttons(bool bold, bool italic, bool underline)
{
    pStyle.SetStyleButttons(bold, italic, underline);
}

void EditorStripPair::SetUserChange() { pStyle.SetUserChange(); }
