#pragma once

// The help viewer links dialog, in two forms: a search link (a search phrase and an optional help
// book ID) and a movie to embed (a movie file, copied into the book's "extras" folder on OK). It
// answers one line of text, empty after Cancel; the caller makes the link or the tag.

#include "ui/dialogs/ModalTypeWindow.h"
#include "windows/links/MovieChooser.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class OKCancelCC;
class UserPrompts;
struct ModelContext;

class MacHelpLinksWin final : public ModalTypeWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacHelpLinksWin)
public:
    // model: the project window's, whose book's "extras" folder takes a movie.
    MacHelpLinksWin(UserPrompts& prompts, const ModelContext* model, QWidget* parent = nullptr);

    static constexpr const char* kSearchPrefix = "Search Link: ";
    static constexpr const char* kMoviePrefix = MovieChooser::kMoviePrefix;

    // The search form. existing fills the fields when it is an answer of this form ("Search
    // Link: " ...) or a stored search target ("help:search='...'").
    QString init(const QString& existing);
    // The movie form.
    QString initQT();

    // The movie chooser; the system's file dialog unless replaced (tests answer it).
    std::function<QString()> ChooseMovie;
    // The chooser's filter: every extension of the QuickTime movie type.
    static QString MovieFilter();

    QLineEdit* MainParamEF() const { return pMainParamEF; }
    QLineEdit* OptionalParamEF() const { return pOptionalParamEF; }
    QPushButton* ChooseBtn() const { return pChooseBtn; }
    OKCancelCC* btns() const { return pBtns; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Keeps the dialog's place for the next use, however it closes.
    void done(int result) override;

private:
    enum class Form { Search, Movie };
    void SetParamControls(Form form);
    void ExtractSearchTerm(const QString& text);
    void ChooseBtn_Action();
    void CreateResult();

    UserPrompts& pPrompts;
    Form pType = Form::Search;
    MovieChooser pMovie;
    QString pResult;
    QLabel* pPromptTxt;
    QLabel* pMainParamLbl;
    QLineEdit* pMainParamEF;
    QPushButton* pChooseBtn;
    QWidget* pOptionalParamsGrouper;
    QLabel* pOptionalParamTxt;
    QLineEdit* pOptionalParamEF;
    OKCancelCC* pBtns;
};
