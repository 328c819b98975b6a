// The path field's drops and the file-open panel's answer to its receivers.

#include "ui/dialogs/FileFolderDialog.h"
#include "ui/dialogs/FileOpenPanel.h"
#include "ui/dialogs/FilePathContainer.h"

#include <QAbstractProxyModel>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Gives each test a folder of four empty files and one subfolder. Only the names matter; "two.PNG"
// is there to show that letter case in an extension is ignored. The listing test counts these five
// entries, so adding one here means changing its numbers.
class FilePanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* name : { "one.png", "two.PNG", "notes.txt", "style.css" }) {
            QFile f(Path(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    }

    QString Path(const char* name) const { return QDir(dir.path()).filePath(QString::fromLatin1(name)); }

    // Drags the files over the field and drops them; true when the field took the drag.
    static bool Drop(FilePathContainer& field, const QStringList& paths)
    {
        // Both events only point to this object, so it has to outlive them. sendEvent returns
        // after the event is handled, which makes a local one enough.
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&field, &enter);
        // A widget that refuses the drag's entry gets no drop in a real drag, so none is sent here
        // either.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&field, &drop);
        return true;
    }

    QTemporaryDir dir;
};

TEST_F(FilePanelTest, SeveralFilesDroppedReportTheFirstOnce)
{
    FilePathContainer field;
    field.init({ QStringLiteral("png") });
    QSignalSpy dropped(&field, &FilePathContainer::HandleFileDrop);
    // The first file decides: "notes.txt" in third place does no harm here, while in first place
    // it gets the whole drag refused in the next test.
    EXPECT_TRUE(Drop(field, { Path("two.PNG"), Path("one.png"), Path("notes.txt") }));
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_EQ(dropped.front().front().toString(), Path("two.PNG"));
    // The field shows only what its host sets.
    EXPECT_EQ(field.pathtext()->text(), QString());
    EXPECT_EQ(field.file(), QString());
}

TEST_F(FilePanelTest, ARefusedDropKeepsTheOldPath)
{
    FilePathContainer field;
    field.init({ QStringLiteral("png") });
    field.SetFile(Path("one.png"));
    // The host refuses everything it is handed.
    QSignalSpy dropped(&field, &FilePathContainer::HandleFileDrop);
    // The spy only listens and SetFile is not called, which is how a host refuses a file. The drag
    // is still accepted, because its type fits.
    EXPECT_TRUE(Drop(field, { Path("two.PNG") }));
    EXPECT_EQ(dropped.count(), 1);
    // Types the field does not take are not even offered to the host.
    EXPECT_FALSE(Drop(field, { Path("notes.txt"), Path("one.png") }));
    EXPECT_FALSE(Drop(field, { Path("folder") }));
    // Still the one signal from "two.PNG": the two refused drags sent none.
    EXPECT_EQ(dropped.count(), 1);
    EXPECT_EQ(field.pathtext()->text(), Path("one.png"));
    EXPECT_EQ(field.file(), Path("one.png"));

    field.SetFile(QString());
    EXPECT_EQ(field.pathtext()->text(), QString());
    EXPECT_EQ(field.file(), QString());
}

TEST_F(FilePanelTest, AFieldWithoutTypesTakesNoDropAndAFolderFieldTakesFolders)
{
    FilePathContainer none;
    EXPECT_FALSE(none.acceptDrops());
    EXPECT_FALSE(Drop(none, { Path("one.png") }));

    FilePathContainer folders;
    // The second argument makes this a folder field. It needs no list of types, and it refuses
    // plain files.
    folders.init({}, true);
    QSignalSpy dropped(&folders, &FilePathContainer::HandleFileDrop);
    EXPECT_FALSE(Drop(folders, { Path("one.png") }));
    EXPECT_TRUE(Drop(folders, { Path("folder") }));
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_EQ(dropped.front().front().toString(), Path("folder"));
}

// Being both a widget and a receiver, it can serve as the panel's window and also be told the
// answer. It stores every notification, so a test can count them as well as read them.
class RecordingReceiver final : public QWidget, public Receiver {
public:
    void HandleNotification(const Notification& notification) override { received.push_back(notification); }
    std::vector<Notification> received;
};

TEST_F(FilePanelTest, ThePanelsAnswerReachesItsReceiverOnce)
{
    RecordingReceiver window;
    RecordingReceiver other;
    FileOpenPanel panel(QStringLiteral("Choose CSS or HTML file"), dir.path(), QString(), {},
        { QStringLiteral("css"), QStringLiteral("html"), QStringLiteral("htm") }, QStringLiteral("CSSFile"), &window,
        false, false, false);
    // The window is already registered through the constructor and the other receiver is added
    // twice, yet each must be told once.
    panel.AddNotifier(&other);
    panel.AddNotifier(&other);
    panel.AddNotifier(&window);
    ASSERT_NE(panel.Panel(), nullptr);
    EXPECT_TRUE(panel.Panel()->isVisible());
    EXPECT_TRUE(panel.Panel()->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_TRUE(window.received.empty());

    panel.Panel()->selectFile(Path("style.css"));
    // QFileDialog declares accept as protected, so it is called by name through the meta-object.
    // Within one thread the call runs at once, and the answer has arrived when the next line is
    // reached.
    QMetaObject::invokeMethod(panel.Panel(), "accept");

    ASSERT_EQ(window.received.size(), 1U);
    ASSERT_EQ(other.received.size(), 1U);
    const Notification& told = window.received.front();
    EXPECT_EQ(told.method, QStringLiteral("CSSFile"));
    EXPECT_EQ(told.Source, &window);
    ASSERT_NE(told.contents, nullptr);
    // Results is 1 for an accepted panel and 0 for a cancelled one.
    EXPECT_EQ(told.contents->Results, 1);
    EXPECT_EQ(told.contents->CallingMethod, QStringLiteral("CSSFile"));
    EXPECT_EQ(told.contents->files, QStringList { Path("style.css") });
    // The panel keeps the same contents object that it sent out, not an equal copy.
    EXPECT_EQ(panel.Data(), told.contents);
}

TEST_F(FilePanelTest, CancelTellsTheReceiverWithNoFiles)
{
    // Held by pointer so that the window can be destroyed while a panel is still open.
    auto window = std::make_unique<RecordingReceiver>();
    Globals::OpenFile(QStringLiteral("Choose CSS or HTML file"), {}, { QStringLiteral("css") },
        QStringLiteral("CSSFile"), dir.path(), window.get(), false, false);
    FileOpenPanel* panel = Globals::FileDialog()->OpenDialog();
    ASSERT_NE(panel, nullptr);
    // Removing a receiver that is not registered changes nothing.
    panel->RemoveNotifier(nullptr);
    QMetaObject::invokeMethod(panel->Panel(), "reject");
    ASSERT_EQ(window->received.size(), 1U);
    EXPECT_EQ(window->received.front().contents->Results, 0);
    EXPECT_TRUE(window->received.front().contents->files.isEmpty());

    // A window that has gone is not told; the next request replaces the panel.
    Globals::OpenFile(
        QStringLiteral("Again"), {}, {}, QStringLiteral("CSSFile"), dir.path(), window.get(), false, false);
    // Fetched again because the second request has put a new panel in place of the first; the old
    // pointer must not be used after that.
    panel = Globals::FileDialog()->OpenDialog();
    // The receiver goes before the panel answers, so the panel must not call it. The answer is
    // still recorded in Data, where the checks below find it.
    window.reset();
    QMetaObject::invokeMethod(panel->Panel(), "reject");
    ASSERT_NE(panel->Data(), nullptr);
    EXPECT_EQ(panel->Data()->Results, 0);
}

TEST_F(FilePanelTest, ThePanelListsWhatItsFilterShows)
{
    QWidget window;
    FileOpenPanel panel(QStringLiteral("Choose"), dir.path(), QString(), {}, { QStringLiteral("png") },
        QStringLiteral("tag"), &window, false, true, false);
    EXPECT_EQ(panel.Panel()->fileMode(), QFileDialog::ExistingFiles);
    // The proxy holds back what the filter excludes, while the file model beneath it lists the
    // whole folder: five rows there, three here.
    QAbstractProxyModel* proxy = panel.Panel()->proxyModel();
    ASSERT_NE(proxy, nullptr);
    auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
    ASSERT_NE(files, nullptr);
    // The folder is read in the background.
    const QModelIndex folder = files->index(dir.path());
    // Waits for the unfiltered count, so the filter is not judged on a half-read folder. qWait
    // keeps the event loop running, which the model needs to deliver its rows; after about three
    // seconds the loop gives up and the assertion below reports it.
    for (int waited = 0; waited < 3000 && files->rowCount(folder) < 5; waited += 20)
        QTest::qWait(20);
    ASSERT_EQ(files->rowCount(folder), 5);
    QStringList listed;
    // The proxy has indexes of its own, so the folder's index must be mapped before its rows are
    // read through it.
    const QModelIndex shown = proxy->mapFromSource(folder);
    for (int row = 0; row < proxy->rowCount(shown); ++row)
        listed.append(proxy->index(row, 0, shown).data().toString());
    // Sorted so that the check does not depend on the panel's own order. The subfolder stays
    // listed although it has no matching extension.
    listed.sort();
    EXPECT_EQ(listed, (QStringList { QStringLiteral("folder"), QStringLiteral("one.png"), QStringLiteral("two.PNG") }));
    QMetaObject::invokeMethod(panel.Panel(), "reject");
}

} // namespace
