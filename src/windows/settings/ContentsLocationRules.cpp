/*
 * Holds the checked and enabled states and settles conflicts by letting the rules call each other.
 * Set stores a value and runs Handle, which can call SetContentsControls; that applies the book's
 * frames and omission through SetHomeContents, then clears and disables what the strongest option
 * rules out, again through Set. The rules only ever untick boxes, so the recursion ends. Changes
 * leave through post, and only once init has set inited. UseFrames is read from the book each
 * time, as it has no state here.
 */
#include "windows/settings/ContentsLocationRules.h"

#include "foundation/UserPrompts.h"
#include "model/BookSettings.h"

ContentsLocationRules::ContentsLocationRules()
{
    for (Control control : { ContentsLinkField, ContentsLinkLabel, SubIndexSize })
        Enable(control, false);
}

void ContentsLocationRules::Post(const QString& key, const QVariant& value)
{
    if (post)
        post(key, value);
}

void ContentsLocationRules::Set(Control box, bool value)
{
    State& state = pStates.at(size_t(box));
    // Controls after ChapterIndex in the enum have no checked value, so a new box has to be placed
    // before them.
    if (box > ChapterIndex || state.checked == value)
        return;
    // Stored before the handler runs, because the rules read it through Checked and a nested Set
    // to the same value has to stop at the test above.
    state.checked = value;
    Handle(box, value);
}

void ContentsLocationRules::Handle(Control box, bool value)
{
    switch (box) {
    case ContentsOnHome:
        if (inited) {
            SetContentsControls();
            Post(QStringLiteral("ContentsOnHomePage"), value);
        }
        break;
    case OmitContents:
        if (inited) {
            // Posted before the rules run, so that a receiver that writes to the book has done so
            // when they read OmitContentsPage from it.
            Post(QStringLiteral("OmitContentsPage"), value);
            SetContentsControls();
        }
        break;
    case DesignateContents:
        if (inited) {
            SetContentsControls();
            Post(QStringLiteral("DesignatedContentsPage"), value);
        }
        break;
    case IncludeContentsLink:
        SetHomeLinkControls(value);
        if (value) {
            // The links and the navigation header exclude each other. The header's handler runs
            // inside this call, so its post goes out before the one for HomeLinks.
            Set(AppleNavBox, false);
            if (focusLinkField)
                focusLinkField();
        } else {
            SetContentsControls();
        }
        if (inited)
            Post(QStringLiteral("HomeLinks"), value);
        break;
    case ChapterIndex:
        if (inited) {
            Post(QStringLiteral("SubIndex"), value);
            if (value)
                Post(QStringLiteral("SubIndexFont"), subIndexSize ? subIndexSize() : 0.0);
            Enable(SubIndexSize, value);
        }
        break;
    case AppleNavBox:
        // The header's rule had disabled this box. It is enabled before SetContentsControls runs,
        // which may disable it again for frames or for contents on the home page.
        if (!value)
            Enable(OmitContents, true);
        SetContentsControls();
        Enable(NavTextGroup, value);
        Enable(NavStyleGroup, value);
        if (inited)
            Post(QStringLiteral("AppleNavLinks"), value);
        break;
    default:
        break;
    }
}

void ContentsLocationRules::SetContentsControls()
{
    const bool omit = Checked(OmitContents);
    for (Control control : { DesignateContents, ContentsOnHome, IncludeContentsLink, AppleNavBox })
        Enable(control, !omit);
    // This enables controls again according to the book, so it comes before the branches below,
    // which have the last word. Only the first branch that applies runs, in this order: omission,
    // designated page, frames, navigation header, home page.
    if (book != nullptr)
        SetHomeContents(book);
    // For a book without frames the call above has enabled the link box again, which is why this
    // branch disables it once more.
    if (omit) {
        for (Control control : { DesignateContents, ContentsOnHome, IncludeContentsLink, AppleNavBox })
            Set(control, false);
        // While the contents page is left out, its links cannot be chosen.
        Enable(IncludeContentsLink, false);
        Enable(ContentsLinkField, false);
    } else if (Checked(DesignateContents)) {
        Enable(IncludeContentsLink, false);
        Set(IncludeContentsLink, false);
    } else if (book != nullptr && (book->UseFrames || book->OmitContentsPage)) {
        Enable(ContentsOnHome, false);
        Set(ContentsOnHome, false);
    } else if (Checked(AppleNavBox)) {
        Set(ContentsOnHome, false);
        Enable(ContentsOnHome, false);
        Set(IncludeContentsLink, false);
        Set(DesignateContents, false);
        Enable(DesignateContents, false);
        Enable(OmitContents, false);
        Set(OmitContents, false);
    } else if (Checked(ContentsOnHome)) {
        Enable(AppleNavBox, false);
        Set(AppleNavBox, false);
        Enable(OmitContents, false);
        Set(OmitContents, false);
    }
}

void ContentsLocationRules::SetHomeContents(BookSettings* newBook)
{
    if (newBook == nullptr)
        return;
    book = newBook;
    UpdateControlsForFrames();
    const bool framesOrOmit = book->UseFrames || book->OmitContentsPage;
    if (framesOrOmit) {
        Enable(DesignateContents, false);
        Set(ContentsOnHome, false);
        Enable(ContentsLinkField, false);
        Set(AppleNavBox, false);
        Enable(AppleNavBox, false);
    } else {
        Enable(DesignateContents, true);
        Enable(ContentsLinkField, Checked(IncludeContentsLink));
        Enable(NavTextGroup, Checked(AppleNavBox));
    }
    if (Checked(DesignateContents) || framesOrOmit) {
        Enable(ContentsOnHome, false);
        Set(ContentsOnHome, false);
        Enable(ContentsLinkField, false);
    } else {
        Enable(OmitContents, true);
        Enable(ContentsLinkField, Checked(IncludeContentsLink));
        Enable(ContentsOnHome, true);
    }
}

void ContentsLocationRules::UpdateControlsForFrames()
{
    if (book == nullptr)
        return;
    const bool frames = book->UseFrames;
    for (Control control : { OmitContents, DesignateContents, ContentsOnHome, NavTextGroup, IncludeContentsLink })
        Enable(control, !frames);
    // The loop enabled this group whatever the header's box says; without frames it has to follow
    // that box.
    if (!frames)
        Enable(NavTextGroup, Checked(AppleNavBox));
    if (frames) {
        for (Control control : { OmitContents, DesignateContents, ContentsOnHome, AppleNavBox, IncludeContentsLink })
            Set(control, false);
    }
}

void ContentsLocationRules::SetHomeLinkControls(bool on)
{
    Enable(ContentsLinkLabel, on);
    Enable(ContentsLinkField, on);
    if (!on) {
        // The box is already unticked here, so emptying the field posts nothing and the stored
        // link text survives. HomeLinkStr is kept, and ticking the box again shows it.
        SetLinkFieldText(QString());
        return;
    }
    if (HomeLinkStr.isEmpty() && contentsLinkPreference)
        HomeLinkStr = contentsLinkPreference();
    SetLinkFieldText(HomeLinkStr);
}

void ContentsLocationRules::SetLinkFieldText(const QString& text)
{
    if (text == pLinkText)
        return;
    pLinkText = text;
    if (inited && Checked(IncludeContentsLink))
        Post(QStringLiteral("ContentsLinkString"), text);
}

void ContentsLocationRules::SetLinkText(const QString& text) { SetLinkFieldText(text); }

void ContentsLocationRules::SetNavHomeText(const QString& text)
{
    if (text == pNavHome)
        return;
    pNavHome = text;
    // The text is remembered in either case but posted only while the header is in use.
    if (inited && Checked(AppleNavBox))
        Post(QStringLiteral("applenavhomelinktext"), text);
}

void ContentsLocationRules::SetNavContentsText(const QString& text)
{
    if (text == pNavContents)
        return;
    pNavContents = text;
    if (inited && Checked(AppleNavBox))
        Post(QStringLiteral("applenavcontentslinktext"), text);
}

bool ContentsLocationRules::NavBoxPress(UserPrompts& prompts)
{
    if (book == nullptr || !book->UseFrames)
        return true;
    if (!prompts.MyConfirm(QStringLiteral("Using the Apple Help-style navigation box will disable the Frames format. "
                                          "Are you sure you want to proceed?"),
            false))
        return false;
    // Frames have to be off in the book before the box turns, or UpdateControlsForFrames would
    // untick it at once.
    if (turnFramesOff)
        turnFramesOff();
    return true;
}

void ContentsLocationRules::init(BookSettings* newBook)
{
    book = newBook;
    if (book != nullptr) {
        Set(IncludeContentsLink, book->IncludeHomeLInks);
        SetHomeContents(book);
        Set(OmitContents, book->OmitContentsPage);
        // Until inited is set the handler of OmitContents does nothing, so its rules are run here.
        SetContentsControls();
        Set(DesignateContents, book->DesignatedContentsPage);
        // Replaces the preference text that ticking the link box above may have put there; if the
        // book's text is empty, SetHomeLinkControls asks for the preference again.
        HomeLinkStr = book->ContentsLinkString;
        // The header wins over the links and the home page: a book with IncludeHomeLInks,
        // AppleNavLinks and ContentsOnHomePage all true, and no frames, omission or designated
        // page, ends with only AppleNavLinks true of the three.
        Set(AppleNavBox, book->AppleNavLinks);
        Set(ContentsOnHome, book->ContentsOnHomePage);
        // Empty texts show the words the build uses for them; the book keeps what it stores.
        pNavHome = book->AppleNavHomeLinkText.isEmpty() ? QStringLiteral("Home") : book->AppleNavHomeLinkText;
        pNavContents
            = book->AppleNavContentsLinkText.isEmpty() ? QStringLiteral("Contents") : book->AppleNavContentsLinkText;
        Set(ChapterIndex, book->HasSubIndexLinks);
        Enable(SubIndexSize, book->HasSubIndexLinks);
        // Settles DesignateContents and ContentsOnHome, whose handlers were still idle when their
        // values were set above.
        SetContentsControls();
        SetHomeLinkControls(Checked(IncludeContentsLink));
        // The header's groups follow its box also when the box did not change.
        Enable(NavTextGroup, Checked(AppleNavBox) && !book->UseFrames);
        Enable(NavStyleGroup, Checked(AppleNavBox));
        // What the rules corrected is what the book saves.
        book->IncludeHomeLInks = Checked(IncludeContentsLink);
        book->OmitContentsPage = Checked(OmitContents);
        book->DesignatedContentsPage = Checked(DesignateContents);
        book->ContentsOnHomePage = Checked(ContentsOnHome);
        book->AppleNavLinks = Checked(AppleNavBox);
    }
    inited = true;
}
