#pragma once

// The project window's progress display: the message, the bar and the button that stops the job.
// Hidden at rest; shown by the first report with a message, until the display is killed. A bar
// whose maximum is 0 has no measure and stays so until a caller sets the maximum again.

#include "foundation/Progress.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

class ProgressDisplay final : public QWidget, public Progress {
    Q_OBJECT
public:
    explicit ProgressDisplay(QWidget* parent = nullptr);

    // The bar's number of steps; 0 runs it without a measure.
    void SetMaximum(int maximum);
    // value below 0: no measure, drawn at once; else the bar's value. The empty message hides the
    // display. Every tenth step is drawn at once, the others with the window's next update.
    void ShowProgress(double value, const QString& message);
    void ShowUnknownProgress(const QString& message);
    void KillProgress();
    // The Stop button shows while a job that can be stopped runs.
    void SetStoppable(bool stoppable);

    // The core's reports: the step with its detail, done of total (total 0: no measure).
    void ShowProgress(const QString& step, qint64 done, qint64 total, const QString& message) override;

    QProgressBar* bar() const { return pBar; }
    QLabel* info() const { return pInfo; }
    QPushButton* stopButton() const { return pStop; }

Q_SIGNALS:
    void StopClicked();

private:
    QLabel* pInfo = nullptr;
    QProgressBar* pBar = nullptr;
    QPushButton* pStop = nullptr;
};
