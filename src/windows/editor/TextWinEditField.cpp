#include "windows/editor/TextWinEditField.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

TextWinEditField::TextWinEditField(QWidget* parent)
    : QTextEdit(parent)
{
    setUndoRedoEnabled(false);
    setTabChangesFocus(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

PageClipData TextWinEditField::ClipFromMime(const QMimeData& mime)
{
    PageClipData clip;
    clip.text = mime.text();
    clip.rtf = QString::fromUtf8(mime.data(QString::fromLatin1(PageClipboard::kRTFMimeType)));
    clip.link = QString::fromUtf8(mime.data(QString::fromLatin1(PageClipboard::kLinkMimeType)));
    clip.imag = QString::fromUtf8(mime.data(QString::fromLatin1(PageClipboard::kImageMimeType)));
    return clip;
}

QMimeData* TextWinEditField::MimeFromClip(const PageClipData& clip)
{
    auto* mime = new QMimeData;
    mime->setText(clip.text);
    const auto put = [mime](const char* type, const QString& value) {
        if (!value.isEmpty())
            mime->setData(QString::fromLatin1(type), value.toUtf8());
    };
    put(PageClipboard::kRTFMimeType, clip.rtf);
    put(PageClipboard::kLinkMimeType, clip.link);
    put(PageClipboard::kImageMimeType, clip.imag);
    return mime;
}

QString TextWinEditField::KeyText(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Backspace:
        return QString(QChar(8));
    case Qt::Key_Delete:
        return QString(QChar(127));
    case Qt::Key_Return:
        return QString(QChar(13));
    case Qt::Key_Enter:
        return QString(QChar(3));
    case Qt::Key_Tab:
        return QString(QChar(9));
    case Qt::Key_Left:
        return QString(QChar(28));
    case Qt::Key_Right:
        return QString(QChar(29));
    case Qt::Key_Up:
        return QString(QChar(30));
    case Qt::Key_Down:
        return QString(QChar(31));
    default:
        return event.text();
    }
}

bool TextWinEditField::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // These shortcuts belong to the Edit menu, whose handlers run the editor's own commands.
        if (key->modifiers().testFlag(Qt::ControlModifier)) {
            switch (key->key()) {
            case Qt::Key_Z:
            case Qt::Key_Y:
            case Qt::Key_X:
            case Qt::Key_C:
            case Qt::Key_V:
            case Qt::Key_A:
            case Qt::Key_Backspace:
                event->ignore();
                return true;
            default:
                break;
            }
        }
    }
    return QTextEdit::event(event);
}

void TextWinEditField::keyPressEvent(QKeyEvent* event)
{
    const QString key = KeyText(*event);
    if (Keydown && Keydown(key, event->modifiers().testFlag(Qt::ControlModifier))) {
        event->accept();
        return;
    }
    // Shift+Return would make a line break inside the paragraph; the page knows only paragraphs.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && event->modifiers().testFlag(Qt::ShiftModifier)) {
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text());
        QTextEdit::keyPressEvent(&plain);
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TextWinEditField::contextMenuEvent(QContextMenuEvent* event)
{
    if (ContextualClick)
        ContextualClick(event->pos());
    event->accept();
}

void TextWinEditField::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && ClickIsDouble && ClickIsDouble(event->position().toPoint()) && DoubleClick)
        DoubleClick();
    QTextEdit::mousePressEvent(event);
}

void TextWinEditField::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !ClickIsDouble) {
        QTextEdit::mouseDoubleClickEvent(event);
        return;
    }
    if (!ClickIsDouble(event->position().toPoint())) {
        // Too far from the first click by the editor's count: an ordinary press.
        QMouseEvent press(QEvent::MouseButtonPress, event->position(), event->scenePosition(), event->globalPosition(),
            event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
        QTextEdit::mousePressEvent(&press);
        return;
    }
    if (DoubleClick)
        DoubleClick();
    QTextEdit::mouseDoubleClickEvent(event);
}

bool TextWinEditField::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText() || source->hasFormat(QString::fromLatin1(PageClipboard::kRTFMimeType));
}

void TextWinEditField::insertFromMimeData(const QMimeData* source)
{
    // Pastes, drops and the X11 middle click all land here: never straight into the text.
    if (PasteTrap)
        PasteTrap(ClipFromMime(*source));
}

QMimeData* TextWinEditField::createMimeDataFromSelection() const
{
    if (AboutToCopy)
        return MimeFromClip(AboutToCopy());
    return QTextEdit::createMimeDataFromSelection();
}
