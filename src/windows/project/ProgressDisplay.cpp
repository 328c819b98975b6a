/*
 * Shows a job's progress as a text, a bar and a Stop button. Reports with a step and counts are
 * turned into a bar value and a message, then go through the simpler ShowProgress, which draws
 * them; an empty step or message ends in KillProgress. The Stop button is switched apart from
 * these, by SetStoppable, and a click is only passed on as StopClicked.
 */
#include "windows/project/ProgressDisplay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <limits>

ProgressDisplay::ProgressDisplay(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pInfo = new QLabel(this);
    pInfo->setObjectName(QStringLiteral("proginfo"));
    pInfo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(pInfo, 1);
    pBar = new QProgressBar(this);
    pBar->setObjectName(QStringLiteral("pbar"));
    pBar->setAccessibleName(QStringLiteral("Progress"));
    pBar->setMaximum(100);
    pBar->setTextVisible(false);
    pBar->setFixedWidth(147);
    pBar->hide();
    layout->addWidget(pBar);
    pStop = new QPushButton(QStringLiteral("Stop"), this);
    pStop->setObjectName(QStringLiteral("StopBtn"));
    pStop->setToolTip(QStringLiteral("Stop the running job"));
    pStop->setAutoDefault(false);
    pStop->hide();
    layout->addWidget(pStop);
    connect(pStop, &QPushButton::clicked, this, &ProgressDisplay::StopClicked);
}

// A negative maximum is taken as 0, which makes the bar run without a measure.
void ProgressDisplay::SetMaximum(int maximum) { pBar->setRange(0, std::max(0, maximum)); }

void ProgressDisplay::ShowProgress(double value, const QString& message)
{
    pBar->setVisible(!message.isEmpty());
    pInfo->setText(message);
    // With the maximum at 0 later values show no measure either, until SetMaximum is called.
    if (value < 0) {
        pBar->setMaximum(0);
        pBar->repaint();
    } else {
        // The bar would draw itself at once; it waits for the window's next update instead.
        pBar->setUpdatesEnabled(false);
        // The value is capped before the cast, since converting a double too large for int is
        // undefined.
        pBar->setValue(int(std::min<double>(value, std::numeric_limits<int>::max())));
        pBar->setUpdatesEnabled(true);
    }
    // Drawing every step of a long run at once would cost more than the run.
    if (std::fmod(std::trunc(value), 10.0) == 0)
        pBar->repaint();
    if (message.isEmpty())
        KillProgress();
}

// Unlike ShowProgress, this shows the bar even when the message is empty.
void ProgressDisplay::ShowUnknownProgress(const QString& message)
{
    pBar->setRange(0, 0);
    pBar->setValue(0);
    pBar->show();
    pInfo->setText(message);
}

void ProgressDisplay::KillProgress()
{
    pBar->hide();
    if (QWidget* top = window())
        top->repaint();
    pInfo->clear();
}

void ProgressDisplay::SetStoppable(bool stoppable)
{
    pStop->setVisible(stoppable);
    pStop->setEnabled(stoppable);
}

void ProgressDisplay::ShowProgress(const QString& step, qint64 done, qint64 total, const QString& message)
{
    if (step.isEmpty()) {
        KillProgress();
        return;
    }
    const QString text = message.isEmpty() ? step : step + u' ' + message;
    if (total <= 0) {
        ShowProgress(-1, text);
        return;
    }
    // The bar counts in int; a larger count is scaled to it.
    const qint64 scale = std::max<qint64>(1, total / std::numeric_limits<int>::max() + 1);
    // Set before the value, because QProgressBar ignores a value outside its range. This also
    // gives the bar its measure back after a report without one.
    if (pBar->maximum() != int(total / scale))
        SetMaximum(int(total / scale));
    ShowProgress(double(std::clamp<qint64>(done, 0, total) / scale), text);
}
