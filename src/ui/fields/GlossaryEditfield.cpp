#include "ui/fields/GlossaryEditfield.h"

#include "model/GlossaryEntry.h"
#include "ui/fields/GlossaryExpansion.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

#include <cstdlib>
#include <utility>

GlossaryEditfield::GlossaryEditfield(QWidget* parent)
    : SelectAllEditField(parent)
{
}

bool GlossaryEditfield::KeyDown(const QString& key)
{
    if (ExpansionKeydown(key))
        return true;
    const std::optional<GlossaryExpansion::Expansion> expansion = GlossaryExpansion::Expand(text(), SelStart(), key,
        CommandKeyDown(), [this](const QString& word) { return GetGlossaryEntry(word).get(); });
    if (!expansion)
        return false;
    QString expanded = text();
    expanded.replace(expansion->start, expansion->length, expansion->text);
    setText(expanded);
    const int length = int(expansion->text.size());
    if (expansion->style != nullptr) {
        setSelection(expansion->start, length);
        Q_EMIT ApplyStyleDef(expansion->style);
    }
    setCursorPosition(expansion->start + length);
    return true;
}

bool GlossaryEditfield::ExpansionKeydown(const QString& key) { return AskHostKeyDown(key); }

bool GlossaryEditfield::MouseDown(const QPoint& local, const QPoint& /*global*/, bool /*contextual*/)
{
    return OnMouseDown && OnMouseDown(local.x(), local.y());
}

std::shared_ptr<GlossaryEntry> GlossaryEditfield::GetGlossaryEntry(const QString& word) const
{
    return Glossary != nullptr && Glossary->HasKey(word) ? Glossary->Value(word) : nullptr;
}

bool GlossaryEditfield::HandleClick(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const qint64 now = TickCount();
    if (lastClickTicks && now - *lastClickTicks <= Ticks::DoubleClickTicks() && std::abs(at.x() - lastClickX) <= 5
        && std::abs(at.y() - lastClickY) <= 5) {
        // The first click of the pair stays the one a further click is measured against.
        Q_EMIT DoubleClick();
        return false;
    }
    lastClickTicks = now;
    lastClickX = at.x();
    lastClickY = at.y();
    const bool contextual = event->button() == Qt::RightButton;
    const bool taken = MouseDown(at, event->globalPosition().toPoint(), contextual);
    pContextClickTaken = taken && contextual;
    return taken;
}

void GlossaryEditfield::mousePressEvent(QMouseEvent* event)
{
    if (HandleClick(event)) {
        event->accept();
        return;
    }
    SelectAllEditField::mousePressEvent(event);
}

void GlossaryEditfield::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (HandleClick(event)) {
        event->accept();
        return;
    }
    SelectAllEditField::mouseDoubleClickEvent(event);
}

void GlossaryEditfield::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() == QContextMenuEvent::Mouse && std::exchange(pContextClickTaken, false)) {
        event->accept();
        return;
    }
    if (event->reason() == QContextMenuEvent::Keyboard && MenuKey(mapToGlobal(cursorRect().center()))) {
        event->accept();
        return;
    }
    SelectAllEditField::contextMenuEvent(event);
}
