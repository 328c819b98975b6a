#pragma once

// One definition of the CSS library: a class name and its properties (name -> value, in the
// order they were given, names compared ignoring case). Values carry no closing ";".

#include "foundation/OrderedDict.h"
#include "model/DictionaryItemInterface.h"

#include <QString>
#include <pugixml.hpp>

#include <memory>

class UserDefCSS : public OrderedDict<QString, QString>, public DictionaryItemInterface {
public:
    // The name is the class name without its leading ".", taken as given.
    explicit UserDefCSS(const QString& name = QString());
    // Fills the definition from a library file element: the first child's text is the name, the
    // children after it are (property, value) pairs by position; a later pair replaces an earlier
    // one of the same property. An unpaired last child is left out.
    explicit UserDefCSS(const pugi::xml_node& node);

    // The definition an element gives, or null when it has no name, no property or an unpaired
    // property.
    static std::shared_ptr<UserDefCSS> NewUserDefCSS(const pugi::xml_node& node);

    // Replaces any earlier value of the property; neither text is checked.
    void AddAttributeValue(const QString& attribute, const QString& value) { SetValue(attribute, value); }

    QString KeyName() const override { return pName; }
    // The "font-family" value as a CSS font list; empty without that property.
    QString FontDef() const;
    // "name:value" lines for the palette's preview, without a line end after the last.
    QString GetInfo() const;
    // The CSS rule, beginning with the bare name (the style sheet writer puts the "." in front).
    QString ToString() const;

    // True for a built-in definition added in this run; never stored in the library file.
    bool DefaultStyle = false;

private:
    QString pName;
};
