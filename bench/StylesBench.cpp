// Times the style and CSS editors offscreen: the font popup that every page editor fills as it
// opens (50 document fonts and the installed fonts), the quick style editor opening with its
// popups filled, the CSS definition editor opening on a library of 300 definitions with one of
// 300 rows, and the floating colour palette. Prints the medians of five rounds; exits 1 when a
// window did not open. Not part of the test run.

#include "TestPrompts.h"
#include "model/LibraryStore.h"
#include "model/StyleDef.h"
#include "model/UserDefCSS.h"
#include "ui/DocumentFontsHost.h"
#include "ui/LibrariesHost.h"
#include "ui/StyleTargetHost.h"
#include "ui/controls/FontPopupMenu.h"
#include "windows/library/CSSDefWin.h"
#include "windows/library/ColorPaletteWin.h"
#include "windows/library/StylesEditorDlg.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The store is public so that main can fill it before a window opens. Library() hands out that
// same store as a read-only pointer, not a copy.
class Libraries final : public LibrariesHost {
public:
    std::shared_ptr<LibraryStore> store = std::make_shared<LibraryStore>();
    std::shared_ptr<const LibraryStore> Library() const override { return store; }
};

// Answers as if no page editor were open: there is no selection style to offer, and a colour is
// refused.
class Target final : public StyleTargetHost {
public:
    bool HasPageEditor() const override { return false; }
    std::shared_ptr<StyleDef> FrontSelectionStyle() override { return nullptr; }
    bool ColorFrontSelection(Color /*color*/) override { return false; }
};

// One instance serves all five rounds, so a name added in one round is still listed in the next.
// Names are appended without a check for duplicates.
class Fonts final : public DocumentFontsHost {
public:
    QStringList fonts { QStringLiteral("Georgia"), QStringLiteral("Lucida Grande"), QStringLiteral("System") };
    QStringList DocumentFonts() const override { return fonts; }
    void AddDocumentFont(const QString& name) override { fonts.append(name); }
};

// Takes its own copy, so the sort leaves the caller's rounds in the order they ran. Five values
// give index 2, the third smallest; an even count gives the upper of the middle two, and no values
// give 0.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Goes through nanoseconds to keep fractions: 1,500,000 ns gives 1.5, where whole milliseconds
// would give 1.
double Millis(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestPrompts prompts;
    Libraries libraries;
    Target target;
    Fonts fonts;
    std::shared_ptr<UserDefCSS> large;
    for (int index = 0; index < 300; ++index) {
        auto definition = std::make_shared<UserDefCSS>(QStringLiteral("class") + QString::number(index));
        // Only the first definition is large: margin-0 to margin-299. The other 299 have four
        // pairs each, so the library holds 300 + 299 * 4 = 1496 pairs.
        for (int pair = 0; pair < (index == 0 ? 300 : 4); ++pair)
            definition->AddAttributeValue(QStringLiteral("margin-") + QString::number(pair), QStringLiteral("2px"));
        libraries.store->CSSDict.SetValue(definition->KeyName(), definition);
        // The same object the store holds, so the editor opens on a definition that is in its
        // library.
        if (index == 0)
            large = definition;
    }
    auto quickStyle = std::make_shared<StyleDef>(QStringLiteral("Georgia"), 14);
    quickStyle->StyleName = QStringLiteral("Note");

    QStringList documentFonts;
    for (int index = 0; index < 50; ++index)
        documentFonts.append(QStringLiteral("Document Font ") + QString::number(index));
    std::vector<double> fontPopup;
    std::vector<double> styleEditor;
    std::vector<double> cssEditor;
    std::vector<double> palette;
    // Each window lives in its own block. Its time is read before the block ends and the clock
    // restarts after it, so no figure includes tearing a window down.
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer clock;
        clock.start();
        {
            FontPopupMenu popup;
            popup.init(QStringLiteral("Georgia"), documentFonts, true);
            fontPopup.push_back(Millis(clock));
        }
        clock.restart();
        {
            StylesEditorDlg dialog({ prompts, &fonts, &target, nullptr }, libraries);
            dialog.Prepare(quickStyle);
            dialog.show();
            // Handles the events that showing the dialog queued, so the time covers more than
            // construction.
            QApplication::processEvents();
            styleEditor.push_back(Millis(clock));
            if (!dialog.isVisible())
                return 1;
        }
        clock.restart();
        {
            CSSDefWin window(prompts, libraries);
            window.Prepare(large);
            window.show();
            QApplication::processEvents();
            cssEditor.push_back(Millis(clock));
            // One row for each pair of the first definition; another count ends the run with 1
            // before any median is printed.
            if (window.Rows().ListCount() != 300)
                return 1;
        }
        clock.restart();
        {
            ColorPaletteWin window(prompts, target);
            // The window is on the stack, so a close must not delete it: the block's end already
            // destroys it.
            window.setAttribute(Qt::WA_DeleteOnClose, false);
            window.show();
            QApplication::processEvents();
            palette.push_back(Millis(clock));
        }
    }
    std::printf("font popup filled:     %.1f ms (median of %zu)\n", Median(fontPopup), fontPopup.size());
    std::printf("quick style editor:    %.1f ms (median of %zu)\n", Median(styleEditor), styleEditor.size());
    std::printf("CSS definition editor: %.1f ms (median of %zu; 300 definitions, 300 rows)\n", Median(cssEditor),
        cssEditor.size());
    std::printf("colour palette:        %.1f ms (median of %zu)\n", Median(palette), palette.size());
    return 0;
}
