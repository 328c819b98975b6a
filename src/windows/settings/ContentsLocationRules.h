#pragma once

// The Contents Location page without a display: where the contents go (omitted, on a designated
// page, on the home page), the "Contents" links and their text, the chapter sub-index, and the
// navigation header, with the rules that keep these options and frames consistent. Each control
// is a state; changing a value runs that control's handler at once, as a click does, and an
// unchanged value runs nothing, which ends the chains of rules.

#include <QString>
#include <QVariant>

#include <array>
#include <functional>

class BookSettings;
class UserPrompts;

class ContentsLocationRules {
public:
    enum Control {
        AppleNavBox,
        OmitContents,
        DesignateContents,
        ContentsOnHome,
        IncludeContentsLink,
        ChapterIndex,
        // Enabled states only.
        ContentsLinkField,
        ContentsLinkLabel,
        SubIndexSize,
        NavTextGroup,
        NavStyleGroup,
        kControlCount
    };
    struct State {
        bool checked = false;
        bool enabled = true;
    };

    ContentsLocationRules();

    // The page's posts, in order.
    std::function<void(const QString& key, const QVariant& value)> post;
    // The "Contents" link text of later books (the preference); empty when none.
    std::function<QString()> contentsLinkPreference;
    // The sub-index size the page shows.
    std::function<double()> subIndexSize;
    // The link field takes the focus with its text selected.
    std::function<void()> focusLinkField;
    // The navigation header asks to turn frames off.
    std::function<void()> turnFramesOff;

    // Fills the page from the book; posts nothing. Boxes that the rules correct are written back
    // into the book, so that what the page shows is what is saved.
    void init(BookSettings* book);
    // Frames or omission changed in the book.
    void SetHomeContents(BookSettings* book);

    // A change of a box's value, by the writer or by code.
    void Set(Control box, bool value);
    // The writer typed in the "Contents" link field or a navigation header field.
    void SetLinkText(const QString& text);
    void SetNavHomeText(const QString& text);
    void SetNavContentsText(const QString& text);
    // A press on the navigation header box while the book uses frames asks first; false when the
    // press is refused. Yes turns frames off.
    bool NavBoxPress(UserPrompts& prompts);

    const State& operator[](Control control) const { return pStates.at(size_t(control)); }
    QString LinkText() const { return pLinkText; }
    QString NavHomeText() const { return pNavHome; }
    QString NavContentsText() const { return pNavContents; }
    bool Inited() const { return inited; }

private:
    void Enable(Control control, bool enabled) { pStates.at(size_t(control)).enabled = enabled; }
    bool Checked(Control control) const { return pStates.at(size_t(control)).checked; }
    void Handle(Control box, bool value);
    void Post(const QString& key, const QVariant& value);
    void SetContentsControls();
    void SetHomeLinkControls(bool on);
    void UpdateControlsForFrames();
    void SetLinkFieldText(const QString& text);

    BookSettings* book = nullptr;
    std::array<State, kControlCount> pStates {};
    QString pLinkText;
    QString HomeLinkStr;
    QString pNavHome;
    QString pNavContents;
    bool inited = false;
};
