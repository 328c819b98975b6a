/*
 * Shows where a link points and reports what the user does in the strip, without running a link
 * command itself. SetLink turns a LinkRef into field text, while the buttons and the drop field
 * answer with signals. The field takes link drags from this application but no typing. pLink and
 * the field text belong together: ef_TextChange empties a field with no link behind it, so the
 * link is set before the text. EditorStripPair hands the editing logic's calls on to the two
 * strips.
 */
#include "windows/editor/LinkContainer.h"

#include "foundation/TextHelpers.h"
#include "model/LinkRef.h"
#include "windows/editor/StyleStrip.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>

namespace {

// Only drags of this application's own windows carry links.
bool IsLinkDrag(const QDropEvent* event)
{
    // source() is null for a drag that began in another application, so the MIME type is not the
    // only test.
    return event->source() != nullptr && event->mimeData() != nullptr
        && event->mimeData()->hasFormat(QLatin1String(LinkDropField::kLinkMimeType));
}

} // namespace

// The drag handlers below answer for themselves and do not call QLineEdit's, so a read-only field
// can still take links.
LinkDropField::LinkDropField(QWidget* parent)
    : QLineEdit(parent)
{
    setReadOnly(true);
    setAcceptDrops(true);
}

void LinkDropField::dragEnterEvent(QDragEnterEvent* event)
{
    if (IsLinkDrag(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void LinkDropField::dragMoveEvent(QDragMoveEvent* event)
{
    if (IsLinkDrag(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void LinkDropField::dragLeaveEvent(QDragLeaveEvent* event) { event->accept(); }

void LinkDropField::dropEvent(QDropEvent* event)
{
    if (!IsLinkDrag(event)) {
        event->ignore();
        return;
    }
    // Payload and modifier keys are read now and captured by value, because the event and its MIME
    // data do not last until the queued call.
    const QString payload = QString::fromUtf8(event->mimeData()->data(QLatin1String(kLinkMimeType)));
    const bool seeAlso = event->modifiers().testAnyFlags(Qt::AltModifier | Qt::ShiftModifier);
    event->acceptProposedAction();
    // The drop's questions and alerts run after the drag has ended, not inside it.
    QMetaObject::invokeMethod(
        this, [this, payload, seeAlso] { Q_EMIT Dropped(payload, seeAlso); }, Qt::QueuedConnection);
}

void LinkDropField::keyPressEvent(QKeyEvent* event)
{
    // Accepting the key keeps it from going on to the parent widget, and QLineEdit's own handling
    // is bypassed too.
    event->accept();
    QApplication::beep();
}

void LinkDropField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // A click hands the keyboard back to the page; Tab and Shift+Tab stop here on their way to
    // the strip's buttons, so that a reader can hear the link.
    if (event->reason() != Qt::TabFocusReason && event->reason() != Qt::BacktabFocusReason)
        Q_EMIT FocusTaken();
}

LinkContainer::LinkContainer(QWidget* parent)
    : QFrame(parent)
    , pLbl(new QLabel(QStringLiteral("Link to:"), this))
    , pEf(new LinkDropField(this))
    , pMakeLinkBtn(new QPushButton(QStringLiteral("Enter ID"), this))
    , pLinkHiliteBtn(new QPushButton(QStringLiteral("Link from list"), this))
    , pClearBtn(new QPushButton(QStringLiteral("Clear"), this))
{
    setObjectName(QStringLiteral("linkCont"));
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(76);
    pEf->setObjectName(QStringLiteral("LinkField"));
    pEf->setAccessibleName(QStringLiteral("Link to"));
    pLbl->setBuddy(pEf);
    pMakeLinkBtn->setObjectName(QStringLiteral("MakeLinkBtn"));
    pMakeLinkBtn->setToolTip(QStringLiteral("Links selected text to item whose ID you enter"));
    pLinkHiliteBtn->setObjectName(QStringLiteral("LinkHiliteBtn"));
    pLinkHiliteBtn->setToolTip(
        QStringLiteral("Links selected text to item highlighted in \"Chapters and Pages\" list"));
    pClearBtn->setObjectName(QStringLiteral("ClearBtn"));
    pClearBtn->setToolTip(QStringLiteral("Clear link"));
    pClearBtn->setEnabled(false);
    // The buttons take the keyboard by Tab only: a click leaves it with the page.
    for (QPushButton* button : { pMakeLinkBtn, pLinkHiliteBtn, pClearBtn }) {
        button->setFocusPolicy(Qt::TabFocus);
        button->setAutoDefault(false);
    }

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(13, 12, 20, 8);
    layout->setHorizontalSpacing(8);
    layout->addWidget(pLbl, 0, 0);
    layout->addWidget(pEf, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(pMakeLinkBtn);
    buttons->addWidget(pLinkHiliteBtn);
    buttons->addWidget(pClearBtn);
    buttons->addStretch(1);
    layout->addLayout(buttons, 1, 1);
    layout->setColumnStretch(1, 1);

    connect(pEf, &QLineEdit::textChanged, this, &LinkContainer::ef_TextChange);
    connect(pEf, &LinkDropField::Dropped, this, &LinkContainer::Dropped);
    connect(pEf, &LinkDropField::FocusTaken, this, &LinkContainer::FocusTaken);
    connect(pMakeLinkBtn, &QPushButton::clicked, this, &LinkContainer::MakeLinkPressed);
    connect(pLinkHiliteBtn, &QPushButton::clicked, this, &LinkContainer::LinkFromListPressed);
    // The field is emptied before the signal goes out, so a receiver that reads FieldText finds
    // nothing.
    connect(pClearBtn, &QPushButton::clicked, this, [this] {
        ClearField();
        Q_EMIT ClearPressed();
    });
}

void LinkContainer::SetLink(const LinkRef* link)
{
    // Stored before the text is set, because setText fires ef_TextChange, which would empty the
    // field while pLink is unset. Keeping a copy also frees the strip from the lifetime of the
    // caller's record.
    pLink = link != nullptr ? std::optional<LinkRef>(*link) : std::nullopt;
    QString text;
    const auto full = [this](const QString& id) { return FullLink ? FullLink(id) : QString(); };
    if (link == nullptr) {
        text.clear();
    } else if (!link->WebURL.isEmpty()) {
        text = link->WebURL;
    } else if (link->isAHVLink && Text::Contains(link->LinkID, QStringLiteral("help:search='"))) {
        // Takes the wrapping off, so help:search='printing' is shown as Search Link: printing.
        text = QStringLiteral("Search Link: ")
            + Text::ReplaceFirst(link->LinkID, QStringLiteral("help:search='"), QString()).remove(u'\'');
    } else if (link->isAHVLink) {
        text = Text::ReplaceFirst(link->LinkID, QStringLiteral("="), QStringLiteral("\t"));
    } else if (!link->ExternalBook.isEmpty()) {
        text = full(u'<' + link->ExternalBook + QStringLiteral("> ") + link->LinkID + u'#' + link->anchor);
    } else {
        // If FullLink gives 12: Setup and the anchor is intro, the field shows 12: Setup#intro. An
        // empty answer stays empty, so no lone anchor appears.
        text = full(link->LinkID);
        if (!text.isEmpty() && !link->anchor.isEmpty())
            text += u'#' + link->anchor;
    }
    pEf->setText(text);
    // setText signals only a real change of text, so the Clear button is brought up to date here
    // in any case.
    ef_TextChange();
}

void LinkContainer::EnableLinkButtons(bool enabled)
{
    pMakeLinkBtn->setEnabled(enabled);
    pLinkHiliteBtn->setEnabled(enabled);
}

void LinkContainer::ClearField()
{
    pLink.reset();
    pEf->clear();
    ef_TextChange();
}

QString LinkContainer::FieldText() const { return pEf->text(); }

void LinkContainer::ef_TextChange()
{
    // clear() comes back here through textChanged; by then the field is empty, so it goes no
    // deeper.
    if (!pLink && !pEf->text().isEmpty())
        pEf->clear();
    pClearBtn->setEnabled(!pEf->text().isEmpty());
}

void LinkContainer::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Mid), 2));
    // The pen is 2 wide and centred on its line, so drawing 2 above the bottom edge keeps all of
    // it inside the strip.
    painter.drawLine(0, height() - 2, width(), height() - 2);
}

// The style calls are defined here because the header only forward-declares StyleStrip. The pair
// keeps references, so both strips must outlive it.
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
