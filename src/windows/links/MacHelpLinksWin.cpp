/*
 * Runs one modal dialog in either of two layouts and returns its answer as text. init and initQT
 * set the layout, clear pResult, block in exec and return pResult; only OK fills it, through
 * CreateResult, so every other way out returns an empty string. In the movie form pMovie takes the
 * chosen file and makes the answer, while the text field just shows the file's name. The search
 * form writes its answer in the same shape that ExtractSearchTerm reads.
 */
#include "windows/links/MacHelpLinksWin.h"

#include "foundation/TextHelpers.h"
#include "foundation/UserPrompts.h"
#include "ui/dialogs/DialogBounds.h"
#include "ui/dialogs/OKCancelCC.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kHelpLinksWidth = 408;
constexpr int kSearchHeight = 269;
constexpr int kMovieHeight = 200;
const QString kStoredSearch = QStringLiteral("help:search='");

} // namespace

MacHelpLinksWin::MacHelpLinksWin(UserPrompts& prompts, const ModelContext* model, QWidget* parent)
    : ModalTypeWindow(parent)
    , pPrompts(prompts)
    , pMovie(prompts, model)
    , pPromptTxt(new QLabel(this))
    , pMainParamLbl(new QLabel(this))
    , pMainParamEF(new QLineEdit(this))
    , pChooseBtn(new QPushButton(QStringLiteral("Choose"), this))
    , pOptionalParamsGrouper(new QWidget(this))
    , pOptionalParamTxt(new QLabel(pOptionalParamsGrouper))
    , pOptionalParamEF(new QLineEdit(pOptionalParamsGrouper))
    , pBtns(new OKCancelCC(this))
{
    setObjectName(QStringLiteral("MacHelpLinksWin"));
    setWindowTitle(QStringLiteral("Apple Help Viewer Links"));
    pPromptTxt->setGeometry(20, 14, 368, 20);
    pMainParamLbl->setGeometry(20, 54, 368, 20);
    pMainParamLbl->setBuddy(pMainParamEF);
    pMainParamEF->setObjectName(QStringLiteral("MainParamEF"));
    pMainParamEF->setGeometry(20, 86, 368, 22);
    pChooseBtn->setObjectName(QStringLiteral("ChooseBtn"));
    pChooseBtn->setGeometry(308, 120, 80, 20);
    // Keeps Return in a field from pressing Choose in place of OK.
    pChooseBtn->setAutoDefault(false);
    pOptionalParamsGrouper->setGeometry(10, 155, 388, 58);
    pOptionalParamTxt->setGeometry(10, 0, 368, 20);
    pOptionalParamTxt->setBuddy(pOptionalParamEF);
    pOptionalParamEF->setObjectName(QStringLiteral("OptionalParamEF"));
    pOptionalParamEF->setGeometry(10, 32, 368, 22);
    pOptionalParamEF->installEventFilter(this);
    SetCancelButton(pBtns->CancelBtn());

    ChooseMovie = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("QuickTime movie to embed"), QString(), MovieFilter());
    };
    // OK follows the main field in both forms; text set by code counts too, so showing a chosen
    // movie's name enables it.
    connect(pMainParamEF, &QLineEdit::textChanged, this,
        [this](const QString& text) { pBtns->EnableOKBtn(!text.isEmpty()); });
    connect(pChooseBtn, &QPushButton::clicked, this, &MacHelpLinksWin::ChooseBtn_Action);
    // The answer must be made before accept, since accept ends the exec that init or initQT is
    // waiting in.
    connect(pBtns, &OKCancelCC::HandleOKPress, this, [this] {
        CreateResult();
        accept();
    });
    connect(pBtns, &OKCancelCC::HandleCancelPress, this, &MacHelpLinksWin::reject);
}

QString MacHelpLinksWin::MovieFilter()
{
    // Qt's dialog matches these ignoring case.
    return QStringLiteral("QuickTime movies (*.moov *.mov *.qt *.mqv)");
}

// Both accept and reject pass through here, so the position is stored on OK and on Cancel alike.
void MacHelpLinksWin::done(int result)
{
    DialogBounds::Store(this, objectName());
    ModalTypeWindow::done(result);
}

void MacHelpLinksWin::SetParamControls(Form form)
{
    // Where the writer last left it; each form then has its own fixed size.
    DialogBounds::Restore(this, objectName());
    pType = form;
    const bool movie = form == Form::Movie;
    pOptionalParamsGrouper->setVisible(!movie);
    pChooseBtn->setVisible(movie);
    // A movie's name comes from Choose alone, so the field takes no typing in that form.
    pMainParamEF->setReadOnly(movie);
    pPromptTxt->setText(
        movie ? QStringLiteral("Embed QuickTime Movie") : QStringLiteral("Add Mac Help Viewer Search Link"));
    pMainParamLbl->setText(movie ? QStringLiteral("QuickTime file to embed:") : QStringLiteral("Search phrase:"));
    pOptionalParamTxt->setText(QStringLiteral("Help Book ID:"));
    const int height = movie ? kMovieHeight : kSearchHeight;
    setFixedSize(kHelpLinksWidth, height);
    // The buttons start at 269 - 48 = 221 in the search form, below the optional group, which ends
    // at 213. In the movie form they start at 152, over the space of the hidden group.
    pBtns->setGeometry(0, height - 48, kHelpLinksWidth, 40);
}

// Cuts off the prefix by length without checking it, so the text must begin with kSearchPrefix.
// "Search Link: disk=My=Book" gives the phrase "disk" and the ID "My Book": further "=" signs
// become blanks.
void MacHelpLinksWin::ExtractSearchTerm(const QString& text)
{
    const QStringList pieces = text.mid(int(QString::fromLatin1(kSearchPrefix).size())).split(u'=');
    pMainParamEF->setText(pieces.value(0));
    pOptionalParamEF->setText(pieces.mid(1).join(u' '));
}

QString MacHelpLinksWin::init(const QString& existing)
{
    SetParamControls(Form::Search);
    const QString prefix = QString::fromLatin1(kSearchPrefix);
    // A stored target is first rewritten as an answer, so one parser serves both:
    // "help:search='disk=Book'" has 23 characters, 13 of them before the terms, and 23 - 13 - 1 =
    // 9 keeps "disk=Book".
    if (Text::StartsWith(existing, prefix)) {
        ExtractSearchTerm(existing);
    } else if (Text::StartsWith(existing, kStoredSearch) && existing.endsWith(u'\'')) {
        // A stored target: the terms between the quotes, the help book ID after an "=".
        ExtractSearchTerm(
            prefix + existing.mid(int(kStoredSearch.size()), int(existing.size() - kStoredSearch.size()) - 1));
    }
    // Set directly, because textChanged is not sent when the field's text stays the same.
    pBtns->EnableOKBtn(!pMainParamEF->text().isEmpty());
    pMainParamEF->setFocus();
    // Without this, Cancel on a dialog used again would return the previous answer.
    pResult.clear();
    exec();
    return pResult;
}

QString MacHelpLinksWin::initQT()
{
    SetParamControls(Form::Movie);
    pBtns->EnableOKBtn(false);
    pMainParamEF->setFocus();
    pResult.clear();
    exec();
    return pResult;
}

bool MacHelpLinksWin::eventFilter(QObject* watched, QEvent* event)
{
    // The help book ID ends at the first "=" of the answer.
    if (watched == pOptionalParamEF && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->text() == QStringLiteral("=")) {
        // The typed text is compared, not a key code, so "=" is caught on any keyboard layout;
        // returning true keeps it out of the field.
        pPrompts.Beep();
        return true;
    }
    return ModalTypeWindow::eventFilter(watched, event);
}

void MacHelpLinksWin::ChooseBtn_Action()
{
    // With no chooser set, the name is empty. The field changes only when pMovie accepts the file.
    const QString file = ChooseMovie ? ChooseMovie() : QString();
    // The field shows the name as chosen, blanks included; the copy on OK takes them out.
    if (pMovie.Choose(file))
        pMainParamEF->setText(QFileInfo(file).fileName());
}

void MacHelpLinksWin::CreateResult()
{
    // The phrase "disk" with the ID " Book " gives "Search Link: disk=Book"; an ID of blanks alone
    // adds no "=".
    if (pType == Form::Search) {
        pResult = QString::fromLatin1(kSearchPrefix) + pMainParamEF->text();
        const QString book = pOptionalParamEF->text().trimmed();
        if (!book.isEmpty())
            pResult += u'=' + book;
        return;
    }
    // The dialog is out of the way before any message about the copy.
    pResult = pMovie.CreateResult([this] { hide(); });
}
