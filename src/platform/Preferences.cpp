#include "platform/Preferences.h"

#include "foundation/Utilities.h"
#include "platform/PreferenceKeys.h"
#include "platform/RegularFiles.h"
#include "platform/TextDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <shared_mutex>

namespace Preferences {

namespace {

// Module state. QSettings::contains serves as the key cache, since it answers for every key
// written so far.
std::mutex gMutex; // guards everything below; every public function holds it throughout
std::unique_ptr<QSettings> gStore;
// Holds the stand-in store when the preferences file cannot be read.
std::unique_ptr<QTemporaryDir> gStandIn;
QString gLoadProblem;
bool gReleaseRegistered = false;

// The texts of the keys read or written so far, so that the many readers of a build's page
// workers read them at once and do not queue for gMutex. Taken after gMutex when both are held;
// emptied whenever the store may change underneath (bound, synced, released).
std::shared_mutex gKnownMutex;
QHash<QString, QString> gKnown;

void Know(const QString& key, const QString& text)
{
    std::lock_guard lock(gKnownMutex);
    gKnown.insert(key, text);
}

void ForgetAll()
{
    std::lock_guard lock(gKnownMutex);
    gKnown.clear();
}

// The text of a key read or written before; false when it must be asked of the store.
bool KnownText(const QString& key, QString* text)
{
    std::shared_lock lock(gKnownMutex);
    const auto it = gKnown.constFind(key);
    if (it == gKnown.constEnd())
        return false;
    *text = it.value();
    return true;
}

QString BundleIdentifier() { return QStringView(kBundleIdentifier).toString(); }

// Runs when the application object goes away, while the user's folders are still there: the
// store writes what it still holds and is released with the other module state.
void ReleaseStore()
{
    std::lock_guard lock(gMutex);
    ForgetAll();
    gStore.reset();
    gStandIn.reset();
}

// Why the file cannot serve as the store, or the empty text. Only a regular file of a sane size
// is read: the store's reader waits forever on a FIFO and takes a sparse file whole.
QString StoreFileProblem(const QString& storeFile)
{
    switch (RegularFiles::Check(storeFile, RegularFiles::kMaxPreferencesFileBytes)) {
    case RegularFiles::ReadResult::Ok:
    case RegularFiles::ReadResult::Missing:
        return {};
    case RegularFiles::ReadResult::TooLarge:
        return QStringLiteral("is larger than ") + RegularFiles::SizeText(RegularFiles::kMaxPreferencesFileBytes);
    case RegularFiles::ReadResult::NotRegular:
        return QStringLiteral("is not a regular file");
    case RegularFiles::ReadResult::ReadError:
        break;
    }
    return QStringLiteral("cannot be read");
}

void StoreText(const QString& key, const QString& text);

// Binds the store to a file. Caller holds gMutex.
void BindLocked(const QString& storeFile)
{
    ForgetAll();
    gStore.reset(); // the old store writes what it still holds
    gStandIn.reset();
    gLoadProblem.clear();
    QString file = storeFile;
    if (const QString problem = StoreFileProblem(storeFile); !problem.isEmpty()) {
        // The file is left as it is; this run keeps its preferences in a file of its own that
        // goes when the run ends.
        gLoadProblem = QStringLiteral("The preferences file \"") + storeFile + QStringLiteral("\" ") + problem
            + QStringLiteral(", so it was not read. Preferences are not kept after this run.");
        gStandIn = std::make_unique<QTemporaryDir>();
        file = gStandIn->filePath(FileName());
    }
    auto store = std::make_unique<QSettings>(file, QSettings::IniFormat);
    // QSettings posts itself an event to write to disk later; that event would run on the
    // object's thread, outside gMutex. An object with no thread gets no events, so every use of
    // the store goes through the functions below under gMutex, it is written by Save and when it
    // is released, and any thread may release it.
    store->moveToThread(nullptr);
    gStore = std::move(store);
    // A new store starts with readable text defaults: a size of 0 and no font would make the
    // pages of a new book invisible.
    if (gStore->allKeys().isEmpty()) {
        StoreText(PreferenceKeys::kDefaultTextSize, QString::number(TextDefaults::kTextSize));
        StoreText(PreferenceKeys::kDefaultTextFont, TextDefaults::kTextFont);
    }
    if (!gReleaseRegistered && QCoreApplication::instance()) {
        qAddPostRoutine(ReleaseStore);
        gReleaseRegistered = true;
    }
}

// The store, bound to the default file when nothing has bound it yet. Caller holds gMutex.
QSettings& StoreLocked()
{
    if (!gStore)
        BindLocked(GetPreferenceFile());
    return *gStore;
}

// QSettings takes "/" in a key as a group separator (dropping leading, trailing and doubled
// ones) and refuses the empty key, so a key is mapped before it reaches the store: "%", "/" and
// "\" become %25, %2F and %5C, and the empty key a lone "%", which no other key maps to. Keys
// without those characters reach the store unchanged. QSettings escapes everything else in the
// file itself and compares keys exactly, letter case included.
QString StoreKey(const QString& key)
{
    if (key.isEmpty())
        return QStringLiteral("%");
    QString mapped;
    mapped.reserve(key.size());
    for (const QChar c : key) {
        if (c == u'%')
            mapped += QStringLiteral("%25");
        else if (c == u'/')
            mapped += QStringLiteral("%2F");
        else if (c == u'\\')
            mapped += QStringLiteral("%5C");
        else
            mapped += c;
    }
    return mapped;
}

bool HasKeyLocked(const QString& key) { return StoreLocked().contains(StoreKey(key)); }

// Every value is stored as text, so that a value reads the same before and after the store has
// been written and read back (the INI file holds text only).
QString StoredText(const QString& key)
{
    const QVariant value = StoreLocked().value(StoreKey(key));
    // An unquoted value with commas in a hand-edited file reads back as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

void StoreText(const QString& key, const QString& text)
{
    StoreLocked().setValue(StoreKey(key), text);
    Know(key, text);
}

// The number at the start of a text; "inf" and "nan" as the store writes them read back too.
double LeadingNumber(const QString& text, bool* ok)
{
    const QString trimmed = text.trimmed();
    const QString sign = trimmed.startsWith(u'-') ? QStringLiteral("-") : QString();
    const QString magnitude = trimmed.startsWith(u'-') || trimmed.startsWith(u'+') ? trimmed.mid(1) : trimmed;
    if (magnitude.startsWith(QStringLiteral("inf"), Qt::CaseInsensitive)) {
        *ok = true;
        return sign.isEmpty() ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
    }
    if (magnitude.startsWith(QStringLiteral("nan"), Qt::CaseInsensitive)) {
        *ok = true;
        return std::numeric_limits<double>::quiet_NaN();
    }
    return Utilities::Val(trimmed, ok);
}

bool TextToBoolean(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(u"true", Qt::CaseInsensitive) == 0 || trimmed.compare(u"yes", Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double number = LeadingNumber(trimmed, &ok);
    return ok && !std::isnan(number) && number != 0.0;
}

// A double brought into an integer range: truncated, clamped, NaN as 0.
qint64 ClampToInteger(double value, qint64 low, qint64 high)
{
    if (std::isnan(value))
        return 0;
    if (value <= double(low))
        return low;
    if (value >= double(high))
        return high;
    return qint64(value);
}

qint32 TextToInteger(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const qint32 exact = trimmed.toInt(&ok);
    if (ok)
        return exact;
    if (trimmed.compare(u"true", Qt::CaseInsensitive) == 0)
        return 1;
    const double number = LeadingNumber(trimmed, &ok);
    return ok ? qint32(ClampToInteger(number, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()))
              : 0;
}

double TextToDouble(const QString& text)
{
    if (text.trimmed().compare(u"true", Qt::CaseInsensitive) == 0)
        return 1.0;
    bool ok = false;
    const double number = LeadingNumber(text, &ok);
    return ok ? number : 0.0;
}

QString BooleanToText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

QString DoubleToText(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

QString ColorToText(Color color)
{
    return QString::number(color.Red()) + u',' + QString::number(color.Green()) + u',' + QString::number(color.Blue());
}

// The first three fields are red, green and blue; a missing field or one that holds no number
// reads as 0, and a number outside 0 to 255 is held to that range.
Color TextToColor(const QString& text)
{
    const QStringList fields = text.split(u',');
    int components[3] = { 0, 0, 0 };
    for (int i = 0; i < 3 && i < fields.size(); ++i) {
        bool ok = false;
        const double number = LeadingNumber(fields.at(i), &ok);
        components[i] = ok ? int(ClampToInteger(number, 0, 255)) : 0;
    }
    return Color::FromRGB(components[0], components[1], components[2]);
}

QString WindowToText(const WindowBounds& window)
{
    return QString::number(window.top) + u';' + QString::number(window.left) + u';' + QString::number(window.width)
        + u';' + QString::number(window.height);
}

// The getter's rule: a present key gives its stored text, converted by the caller; a missing
// key gets the default text stored. Returns whether the key was present. Caller holds gMutex.
bool ReadOrStore(const QString& key, const QString& defaultText, QString* storedText)
{
    if (HasKeyLocked(key)) {
        *storedText = StoredText(key);
        Know(key, *storedText);
        return true;
    }
    StoreText(key, defaultText);
    return false;
}

} // namespace

void Load()
{
    std::lock_guard lock(gMutex);
    BindLocked(GetPreferenceFile());
}

void Load(const QString& storeFile)
{
    std::lock_guard lock(gMutex);
    BindLocked(storeFile);
}

QString LoadProblem()
{
    std::lock_guard lock(gMutex);
    StoreLocked();
    return gLoadProblem;
}

void Save()
{
    std::lock_guard lock(gMutex);
    // Also reads what other programs wrote to the file meanwhile.
    StoreLocked().sync();
    ForgetAll();
}

bool BooleanValue(const QString& key, bool defaultValue)
{
    QString text;
    if (KnownText(key, &text))
        return TextToBoolean(text);
    std::lock_guard lock(gMutex);
    return ReadOrStore(key, BooleanToText(defaultValue), &text) ? TextToBoolean(text) : defaultValue;
}

qint32 IntegerValue(const QString& key, qint32 defaultValue)
{
    QString text;
    if (KnownText(key, &text))
        return TextToInteger(text);
    std::lock_guard lock(gMutex);
    return ReadOrStore(key, QString::number(defaultValue), &text) ? TextToInteger(text) : defaultValue;
}

double DoubleValue(const QString& key, double defaultValue)
{
    QString text;
    if (KnownText(key, &text))
        return TextToDouble(text);
    std::lock_guard lock(gMutex);
    return ReadOrStore(key, DoubleToText(defaultValue), &text) ? TextToDouble(text) : defaultValue;
}

QString StringValue(const QString& key, const QString& defaultValue)
{
    QString text;
    if (KnownText(key, &text))
        return text;
    std::lock_guard lock(gMutex);
    return ReadOrStore(key, defaultValue, &text) ? text : defaultValue;
}

Color ColorValue(const QString& key, Color defaultValue)
{
    QString text;
    if (KnownText(key, &text))
        return TextToColor(text);
    std::lock_guard lock(gMutex);
    return ReadOrStore(key, ColorToText(defaultValue), &text) ? TextToColor(text) : defaultValue;
}

QString WindowValue(const QString& key, const WindowBounds* window)
{
    std::lock_guard lock(gMutex);
    const QString defaultText = window ? WindowToText(*window) : QString();
    QString text;
    return ReadOrStore(key, defaultText, &text) ? text : defaultText;
}

void SetBooleanValue(const QString& key, bool value)
{
    std::lock_guard lock(gMutex);
    StoreText(key, BooleanToText(value));
}

void SetIntegerValue(const QString& key, qint32 value)
{
    std::lock_guard lock(gMutex);
    StoreText(key, QString::number(value));
}

void SetDoubleValue(const QString& key, double value)
{
    std::lock_guard lock(gMutex);
    StoreText(key, DoubleToText(value));
}

void SetStringValue(const QString& key, const QString& value)
{
    std::lock_guard lock(gMutex);
    StoreText(key, value);
}

void SetColorValue(const QString& key, Color value)
{
    std::lock_guard lock(gMutex);
    StoreText(key, ColorToText(value));
}

void SetWindowValue(const QString& key, const WindowBounds& window)
{
    std::lock_guard lock(gMutex);
    StoreText(key, WindowToText(window));
}

bool HasKey(const QString& key)
{
    std::lock_guard lock(gMutex);
    return HasKeyLocked(key);
}

QString FileName(const QString& name)
{
    Q_UNUSED(name);
    return BundleIdentifier() + QStringLiteral(".ini");
}

QString GetPreferenceFile()
{
    const QString folder
        = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + BundleIdentifier();
    QDir().mkpath(folder);
    return folder + u'/' + FileName();
}

} // namespace Preferences
