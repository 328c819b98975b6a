#pragma once

// The rules that names and values of quick styles and CSS definitions follow before they are
// stored: what a typed or pasted name becomes, and why one is refused. A refusal carries the
// message the editor shows and whether it beeps.

#include <QString>

#include <functional>
#include <optional>

namespace StyleNameRules {

struct Refusal {
    QString message;
    bool beep = true;
};

// Whether the library already holds a name (its own rule of case).
using NameTaken = std::function<bool(const QString& name)>;

// Quick styles. The stored name: trimmed, each blank a "-".
QString QuickStyleName(const QString& typed);
// Why OK must not store the typed name: a new style's name that is taken first, then the
// reserved "Default style" as typed, then a name that is empty or would break the style tags.
std::optional<Refusal> QuickStyleRefusal(const QString& typed, bool isEditing, const NameTaken& taken);

// CSS definitions. The characters the name field refuses as they are typed.
inline const QString kRefusedNameChars = QStringLiteral(" .:;!@#$%^&*()+=~`/");
// The name with every refused character removed.
QString SanitizeName(const QString& name);
// Why a sanitised name cannot be saved; takenByOther tells whether another definition has it.
std::optional<Refusal> CSSNameRefusal(const QString& sanitised, const NameTaken& takenByOther);
// Why a property and value cannot go into the style sheet: characters that would end the rule
// or the style element early.
std::optional<Refusal> CSSPairRefusal(const QString& property, const QString& value);

} // namespace StyleNameRules
