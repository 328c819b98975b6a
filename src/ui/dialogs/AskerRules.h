#pragma once

// When Asker lets its OK button be pressed. The fields refuse typed characters and keys past the
// limit themselves; a pasted or default text is taken as it is.

#include <QString>

#include <optional>

// A scheme the address field completed ("http://", "mailto:", "ftp://") followed by the scheme
// the writer went on to type, whole or after the letter that was completed: "http://ttps://x",
// "mailto:mailto:x". The first length characters are to become scheme, the writer's own once.
struct RepeatedScheme {
    int length = 0;
    QString scheme;
};
std::optional<RepeatedScheme> FindRepeatedScheme(const QString& text);

// Whether the text looks like an address: it holds ":" and "." and then either begins with
// "http" and holds "//", begins with "mailto" and holds "@", or holds a "/". The beginnings
// ignore letter case. A repeated scheme (FindRepeatedScheme) never passes.
bool TestURL(const QString& text);

// Whether the name is one plain path component: not empty, not "." or "..", no "/" and no NUL.
bool IsOneComponent(const QString& name);

struct AskerRules {
    bool isURL = false;
    // The text names a file: it must be one path component.
    bool asFileName = false;

    // OK may be pressed: the text is not empty, looks like an address when it must, and is one
    // path component when it names a file.
    bool Accepts(const QString& text) const;
};
