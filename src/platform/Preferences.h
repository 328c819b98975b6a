#pragma once

// The application preferences: typed values under case-sensitive text keys in an INI store in
// the user's configuration folder. A getter of a missing key stores the caller's default. Safe to
// call from more than one thread.

#include "foundation/Color.h"

#include <QString>

namespace Preferences {

// The application's bundle identifier, which names its preferences and support folders.
inline constexpr char16_t kBundleIdentifier[] = u"org.quillory.Quillory";

// A window's bounds, in the order they are stored.
struct WindowBounds {
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
};

// Binds the store (the file GetPreferenceFile names, or the given file). A getter or setter
// before Load binds the file GetPreferenceFile names.
void Load();
void Load(const QString& storeFile);
// Why the preferences file was not read (it is no regular file, or too large), binding the store
// first; the empty text when it was read or is still to be made.
QString LoadProblem();
// Writes the store to disk.
void Save();

bool BooleanValue(const QString& key, bool defaultValue);
qint32 IntegerValue(const QString& key, qint32 defaultValue);
double DoubleValue(const QString& key, double defaultValue);
QString StringValue(const QString& key, const QString& defaultValue);
Color ColorValue(const QString& key, Color defaultValue);
// The stored bounds text ("top;left;width;height"); a missing key stores the given window's
// bounds, or the empty text when no window is given.
QString WindowValue(const QString& key, const WindowBounds* window = nullptr);

void SetBooleanValue(const QString& key, bool value);
void SetIntegerValue(const QString& key, qint32 value);
void SetDoubleValue(const QString& key, double value);
void SetStringValue(const QString& key, const QString& value);
void SetColorValue(const QString& key, Color value);
void SetWindowValue(const QString& key, const WindowBounds& window);

// Whether the store holds exactly this key.
bool HasKey(const QString& key);

// The bundle identifier followed by ".ini", whatever name is given.
QString FileName(const QString& name = QString());
// The store's file: <config folder>/<bundle identifier>/<FileName>; the folder is created, the
// file is not.
QString GetPreferenceFile();

} // namespace Preferences
