// The bug reporter: the exception's type and stack, the alert and the report it hands to the
// window, and the mail the window composes.

#include "TestPrompts.h"

#include "foundation/CaughtStacks.h"
#include "foundation/RuntimeException.h"
#include "foundation/UnhandledExceptions.h"
#include "update/BugReportMail.h"
#include "update/ZVS_StackCleaner.h"
#include "update/ZVS_clsBugReporter.h"
#include "update/ZV_Debug.h"

#include <QDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <typeinfo>
#include <vector>

// Kept out of line and out of the anonymous namespace, so that its name is on the recorded stack.
[[gnu::noinline]] std::exception_ptr ThrowFromANamedRoutine();
// The exception_ptr keeps the exception alive after the catch block ends, so a test can ask for
// its stack later.
std::exception_ptr ThrowFromANamedRoutine()
{
    try {
        throw RuntimeException(QStringLiteral("deep down"));
    } catch (...) {
        return std::current_exception();
    }
}

// An ordinary exception, caught where the application's handlers catch one: its stack is recorded
// there, by the handler itself or by the hand-over from a worker.
[[gnu::noinline]] std::exception_ptr CatchOutOfRangeInANamedRoutine();
std::exception_ptr CatchOutOfRangeInANamedRoutine()
{
    try {
        const std::vector<int> none;
        // at(3) on an empty vector throws std::out_of_range before the comparison is made. Both
        // branches give a null pointer, so the test's ASSERT_TRUE(exception) would fail if nothing
        // had been thrown.
        return none.at(3) == 0 ? std::exception_ptr() : std::exception_ptr();
    } catch (...) {
        const std::exception_ptr exception = std::current_exception();
        // Recorded while the routine is still on the stack. CleanStack is later given nothing but
        // this exception_ptr, so the record must be found through it.
        CaughtStacks::Record(exception);
        return exception;
    }
}

[[gnu::noinline]] std::exception_ptr ForwardBadAllocFromANamedRoutine();
// Takes the other way to a recorded stack: nothing here calls CaughtStacks, so the record has to
// be made on the way through Forward.
std::exception_ptr ForwardBadAllocFromANamedRoutine()
{
    std::exception_ptr reached;
    UnhandledExceptions::SetHandler([&reached](const std::exception_ptr& exception) { reached = exception; });
    try {
        throw std::bad_alloc();
    } catch (...) {
        // The handler has to run before Forward returns, since it is taken away right afterwards;
        // otherwise reached stays null and the test stops at its ASSERT_TRUE.
        UnhandledExceptions::Forward(std::current_exception());
    }
    // The handler holds a reference to the local variable reached, which ends with this routine,
    // so it must not stay installed.
    UnhandledExceptions::SetHandler({});
    return reached;
}

namespace {

// Stands in for the report window: it opens nothing and keeps what it was handed, so a test can
// check the texts as well as that no window was asked for.
class RecordingWindows final : public BugReportWindows {
public:
    // The members stand in the order of askToSend's parameters, because append fills them by
    // position. Four of them are QStrings, so a changed order would still compile and put texts
    // under the wrong names.
    struct Request {
        Names names;
        QString summary;
        QString location;
        QString otherMessages;
        QString stack;
    };
    QList<Request> requests;
    void askToSend(const Names& names, const QString& summary, const QString& location, const QString& otherMessages,
        const QString& stack) override
    {
        requests.append({ names, summary, location, otherMessages, stack });
    }
};

// Throws a copy with the static type E and hands it back as the handlers would receive it. Nothing
// is recorded with CaughtStacks here, so a standard exception made this way has no stack.
template <typename E> std::exception_ptr Thrown(const E& exception)
{
    try {
        throw exception;
    } catch (...) {
        return std::current_exception();
    }
}

TEST(ZVS_StackCleaner, FramesBecomeRoutinesWithoutStartupOrFolders)
{
    // A frame reads "module(symbol+offset) [address]". The symbol is demangled and loses its
    // offset; with no symbol, the module's file name without its folder and the offset remain, as
    // in "quillory+0x1234". An empty line marks a frame with nothing to tell: startup code, the
    // event loop's exec calls, or text that is not a frame.
    const struct {
        const char* frame;
        const char* line;
    } cases[] = {
        { "/home/someone/bin/quillory(_ZN3App6notifyEP7QObjectP6QEvent+0x4c) [0x5555]",
            "App::notify(QObject*, QEvent*)" },
        { "/usr/lib/libQt6Core.so.6(_ZN7QObject5eventEP6QEvent+0x1a) [0x7f00]", "QObject::event(QEvent*)" },
        { "/home/someone/bin/quillory(+0x1234) [0x5555]", "quillory+0x1234" },
        { "/usr/lib/libc.so.6(__libc_start_main+0x85) [0x7f]", "" },
        { "/home/someone/bin/quillory(main+0x20) [0x5555]", "" },
        { "/home/someone/bin/quillory(_start+0x2a) [0x5555]", "" },
        { "/usr/lib/libQt6Core.so.6(_ZN16QCoreApplication4execEv+0x99) [0x7f00]", "" },
        { "/usr/lib/libQt6Core.so.6(_ZN10QEventLoop4execE6QFlagsINS_17ProcessEventsFlagEE+0x2f8) [0x7f]", "" },
        { "not a frame", "" },
        { "", "" },
        // A symbol that does not demangle stays as it is.
        { "/lib/x.so(_Zbroken+0x1) [0x1]", "_Zbroken" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZVS_StackCleaner::CleanMangledFunction(QString::fromLatin1(c.frame)), QString::fromLatin1(c.line))
            << c.frame;
    }
}

// Goes through a whole stack where the test before it takes single frames. The routine that threw
// must be in it, while the exception's own constructor, main and folder names must not.
TEST(ZVS_StackCleaner, AThrownRuntimeExceptionNamesWhereItCameFrom)
{
    const QStringList lines = ZVS_StackCleaner::CleanStack(ThrowFromANamedRoutine());
    ASSERT_FALSE(lines.isEmpty());
    // The lines are joined because the routine may stand on any of them, and with its parameter
    // list.
    EXPECT_TRUE(lines.join(u'\n').contains(u"ThrowFromANamedRoutine")) << lines.join(u'\n').toStdString();
    for (const QString& line : lines) {
        EXPECT_FALSE(line.startsWith(u"RuntimeException::RuntimeException")) << line.toStdString();
        EXPECT_NE(line, QStringLiteral("main"));
        EXPECT_FALSE(line.contains(u'/')) << "no folders: " << line.toStdString();
    }
    // No stack is an ordinary result and not an error: an exception nobody recorded and a null
    // pointer both give an empty list.
    EXPECT_TRUE(ZVS_StackCleaner::CleanStack(Thrown(std::runtime_error("no stack"))).isEmpty());
    EXPECT_TRUE(ZVS_StackCleaner::CleanStack(std::exception_ptr()).isEmpty());
}

// A standard exception records no stack of its own; the one recorded where it was caught holds
// the routines that led there (a catch block's own frame lies in a part of the code that the C
// library does not name), without the frames that recorded it.
TEST(ZVS_StackCleaner, AStandardExceptionNamesWhereItWasCaught)
{
    const struct {
        std::exception_ptr (*make)();
        // Used to label a failure and not looked for in the stack, since the frame of a catch
        // block may have no name.
        const char* routine;
    } cases[] = {
        { &CatchOutOfRangeInANamedRoutine, "CatchOutOfRangeInANamedRoutine" },
        { &ForwardBadAllocFromANamedRoutine, "ForwardBadAllocFromANamedRoutine" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.routine);
        const std::exception_ptr exception = c.make();
        ASSERT_TRUE(exception);
        const QStringList lines = ZVS_StackCleaner::CleanStack(exception);
        const QString text = lines.join(u'\n');
        // The test runner calls the test that calls the routine, so its name shows that the record
        // reaches out past the place of the catch.
        EXPECT_TRUE(text.contains(u"testing::Test::Run()")) << text.toStdString();
        EXPECT_FALSE(text.contains(u"CaughtStacks::")) << text.toStdString();
        EXPECT_FALSE(text.contains(u"UnhandledExceptions::")) << text.toStdString();
    }
}

// Four kinds of exception have a name of their own. Others give an empty string, even a
// RuntimeException and a thrown value that is no exception class, such as 42.
TEST(ZVS_clsBugReporter, TypeOfException)
{
    // The virtual destructor makes Base polymorphic, without which the dynamic_cast below would
    // not compile.
    struct Base {
        virtual ~Base() = default;
    };
    struct Derived : Base { };
    const struct {
        std::exception_ptr exception;
        const char* type;
    } cases[] = {
        { Thrown(std::bad_cast()), "IllegalCastException" },
        { Thrown(std::bad_alloc()), "OutOfMemoryException" },
        { Thrown(std::out_of_range("index")), "OutOfBoundsException" },
        { Thrown(ZV_DatabaseException(QStringLiteral("m"), QString())), "ZVDatabaseException" },
        { Thrown(std::runtime_error("other")), "" },
        { Thrown(RuntimeException(QStringLiteral("ours"))), "" },
        { Thrown(42), "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZVS_clsBugReporter::TypeOfException(c.exception), QString::fromLatin1(c.type)) << c.type;
    // A failed dynamic_cast to a reference makes the language runtime throw std::bad_cast, so this
    // covers the exception as it really arises, beside the one built by hand in the table.
    try {
        Base base;
        (void)dynamic_cast<Derived&>(base);
    } catch (...) {
        EXPECT_EQ(
            ZVS_clsBugReporter::TypeOfException(std::current_exception()), QStringLiteral("IllegalCastException"));
    }
}

// The reporter is built from prompts and windows, so both must be declared before it: members are
// constructed in order of declaration and destroyed in reverse.
class ReporterTest : public ::testing::Test {
protected:
    ReporterTest()
    {
        reporter.sCompanyName = QStringLiteral("Quillory");
        reporter.sProductName = QStringLiteral("Quillory");
        reporter.sEmailAddress = QStringLiteral("support@quillory.org");
    }
    TestPrompts prompts;
    RecordingWindows windows;
    ZVS_clsBugReporter reporter { prompts, windows };
};

TEST_F(ReporterTest, OKEndsTheReport)
{
    // The answer is set before Report, which asks for it during the call.
    prompts.buttonAnswer = UserPrompts::kActionButton;
    reporter.Report(Thrown(std::out_of_range("x")), QStringLiteral("App.UnhandledException"), QString());
    ASSERT_EQ(prompts.buttonAlerts.size(), 1);
    const TestPrompts::ButtonAlert& alert = prompts.buttonAlerts.first();
    EXPECT_EQ(alert.type, UserPrompts::AlertTypes::Caution);
    EXPECT_EQ(alert.message, QStringLiteral("An Unknown Error Occurred"));
    EXPECT_EQ(alert.explanation, QStringLiteral("OutOfBoundsException occurred in App.UnhandledException"));
    // The empty caption in the middle keeps its place, so the list has three entries although two
    // buttons have a text.
    EXPECT_EQ(alert.captions, (QStringList { QStringLiteral("OK"), QString(), QStringLiteral("Email Report...") }));
    EXPECT_TRUE(windows.requests.isEmpty());
}

TEST_F(ReporterTest, EmailReportOpensTheWindowWithTheCleanedStack)
{
    prompts.buttonAnswer = UserPrompts::kAlternateButton;
    reporter.Report(ThrowFromANamedRoutine(), QStringLiteral("App.UnhandledException"), QStringLiteral("more"));
    ASSERT_EQ(windows.requests.size(), 1);
    const RecordingWindows::Request& request = windows.requests.first();
    EXPECT_EQ(request.names.sEmailAddress, QStringLiteral("support@quillory.org"));
    // TypeOfException gives an empty string for a RuntimeException, so nothing follows the colon
    // here and the other messages begin with a blank before "occurred".
    EXPECT_EQ(request.summary, QStringLiteral("RuntimeException: "));
    EXPECT_EQ(request.location, QStringLiteral("App.UnhandledException"));
    // The extra text "more" comes after a full stop and two blanks. Without extra text the full
    // stop is left out too, as the alert's explanation in the test above shows.
    EXPECT_EQ(request.otherMessages, QStringLiteral(" occurred in App.UnhandledException.  more"));
    EXPECT_TRUE(request.stack.contains(u"ThrowFromANamedRoutine"));
}

// Here the type has a name, so it fills the place after "RuntimeException: " and begins the other
// messages. The exception's own text follows after three line breaks.
TEST_F(ReporterTest, ADatabaseExceptionAddsItsMessage)
{
    prompts.buttonAnswer = UserPrompts::kAlternateButton;
    reporter.Report(Thrown(ZV_DatabaseException(QString(), QStringLiteral("no such table"))),
        QStringLiteral("App.UnhandledException"), QString());
    ASSERT_EQ(windows.requests.size(), 1);
    EXPECT_EQ(windows.requests.first().summary, QStringLiteral("RuntimeException: ZVDatabaseException"));
    EXPECT_EQ(windows.requests.first().otherMessages,
        QStringLiteral("ZVDatabaseException occurred in App.UnhandledException\n\n\nno such table"));

    // Message() puts an empty line between its two texts, and leaves out the separator when the
    // second one is empty.
    EXPECT_EQ(ZV_DatabaseException(QStringLiteral("m"), QStringLiteral("d")).Message(), QStringLiteral("m\n\nd"));
    EXPECT_EQ(ZV_DatabaseException(QStringLiteral("m"), QString()).Message(), QStringLiteral("m"));
}

// This form has no exception to take apart. The first text serves as alert message and as summary,
// the second as explanation, and the stack arrives uncleaned: "a\nb" names no frames, yet passes
// through as it is.
TEST_F(ReporterTest, TheTextFormPassesItsTexts)
{
    prompts.buttonAnswer = UserPrompts::kAlternateButton;
    reporter.Report(QStringLiteral("Lost"), QStringLiteral("Here"), QStringLiteral("a\nb"));
    ASSERT_EQ(prompts.buttonAlerts.size(), 1);
    EXPECT_EQ(prompts.buttonAlerts.first().message, QStringLiteral("Lost"));
    EXPECT_EQ(prompts.buttonAlerts.first().explanation, QStringLiteral("Here"));
    ASSERT_EQ(windows.requests.size(), 1);
    EXPECT_EQ(windows.requests.first().summary, QStringLiteral("Lost"));
    EXPECT_EQ(windows.requests.first().otherMessages, QString());
    EXPECT_EQ(windows.requests.first().stack, QStringLiteral("a\nb"));
}

TEST(BugReportMail, SubjectAndBody)
{
    // The blanks are taken out of the product name, and 5, 0, 12 are joined to "v5.0.12" without
    // padding.
    EXPECT_EQ(BugReportMail::Subject(QStringLiteral("Quillory Help Pro"), 5, 0, 12),
        QStringLiteral("QuilloryHelpPro:v5.0.12Bug_Report"));
    // Empty values keep their labels, so the layout of the mail does not depend on what is known.
    // The user's words are not trimmed: the blanks around "typed" and its line break are still
    // there.
    EXPECT_EQ(BugReportMail::Body(QStringLiteral("S"), QString(), QStringLiteral("OS version: X\n\nCPU type: Y"),
                  QStringLiteral("  typed \n"), QString(), QString()),
        QStringLiteral(
            "S\nLocation: \n\nOS version: X\n\nCPU type: Y\n\nUser description:   typed \n\n\nStack: \n\n\n\n"
            "Other Messages: "));
}

TEST(BugReportMail, SystemInformationTellsNothingPersonal)
{
    const QString info = BugReportMail::GetSystemInformation();
    EXPECT_TRUE(info.startsWith(u"OS version: ")) << info.toStdString();
    EXPECT_TRUE(info.contains(u"\n\nCPU type: ")) << info.toStdString();
    EXPECT_FALSE(info.contains(QDir::homePath()));
    EXPECT_FALSE(info.contains(QSysInfo::machineHostName()));
    const QString user = qEnvironmentVariable("USER");
    // A name of up to three letters could turn up by chance in the name of a system or processor,
    // so it would prove nothing.
    if (user.size() > 3) {
        EXPECT_FALSE(info.contains(user));
    }
}

TEST(BugReportMail, EachValueStaysInsideItsField)
{
    // The text holds the characters that would break a link: a bare "&" would begin another field
    // and a bare "#" would end the query. They become %26 and %23, the line break %0A, and "é" its
    // two UTF-8 bytes, %C3%A9.
    const QString link = BugReportMail::MailtoLink(QStringLiteral("support@quillory.org"),
        QStringLiteral("Quillory:v5.0.0Bug_Report"), QStringLiteral("a&b=c d\n?#%é"));
    EXPECT_EQ(link,
        QStringLiteral(
            "mailto:support@quillory.org?subject=Quillory%3Av5.0.0Bug_Report&body=a%26b%3Dc%20d%0A%3F%23%25%C3%"
            "A9"));
    // StrictMode takes the link as already encoded and rejects malformed input instead of mending
    // it. Getting the same bytes back from toEncoded shows that nothing is encoded twice or lost
    // on the way through QUrl.
    const QUrl url = QUrl::fromEncoded(link.toLatin1(), QUrl::StrictMode);
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url.path(), QStringLiteral("support@quillory.org"));
    EXPECT_EQ(url.toEncoded(), link.toLatin1());
}

} // namespace
