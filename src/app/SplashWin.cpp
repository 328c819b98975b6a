/*
 * Builds a frameless 400 by 300 window with two labels over a picture, which closes itself. Both
 * the timer and a click end in close, and closing deletes the object, so it must be created with
 * new and not used afterwards.
 */
#include "app/SplashWin.h"

#include "app/AppVersion.h"
#include "app/SplashPicture.h"

#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int kFirstYear = 2026;

QLabel* SmallLabel(QWidget* parent, const QRect& bounds, Qt::Alignment alignment, bool bold)
{
    auto* label = new QLabel(parent);
    label->setGeometry(bounds);
    label->setAlignment(alignment);
    QFont font = label->font();
    font.setPointSize(8);
    font.setBold(bold);
    label->setFont(font);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

} // namespace

SplashWin::SplashWin(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashWin"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Quillory"));
    setFixedSize(400, 300);
    // Made before the labels, because later siblings are stacked above earlier ones.
    auto* picture = new SplashPicture(this);
    picture->setGeometry(rect());
    vst = SmallLabel(this, QRect(265, 1, 126, 24), Qt::AlignRight | Qt::AlignVCenter, true);
    vst->setText(QStringLiteral("v. ") + Globals::VersionString());
    st = SmallLabel(this, QRect(9, 265, 382, 27), Qt::AlignCenter, false);
    st->setText(CopyrightText(QDate::currentDate().year()));
    // move places the top left corner, so half the window is subtracted: a centre of (959, 539)
    // less (199, 149) gives (760, 390).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Tied to this object, so the timer does nothing if a click has already deleted the window.
    QTimer::singleShot(2000, this, &QWidget::close);
}

QString SplashWin::CopyrightText(int year)
{
    // 2028 gives a range from 2026 to 2028, while 2026 or a clock set earlier gives 2026 alone.
    const QString years
        = year > kFirstYear ? QStringLiteral("%1\u2013%2").arg(kFirstYear).arg(year) : QString::number(kFirstYear);
    return QStringLiteral("Copyright \u00a9 ") + years + QStringLiteral(" The Quillory developers") + u'\n'
        + QStringLiteral("Free software: see the licence that comes with it.");
}

void SplashWin::mousePressEvent(QMouseEvent* /*event*/) { close(); }
