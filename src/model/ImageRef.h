#pragma once

// One image or movie placed in a page, in its three forms: the tag text in the page's styled
// text (the short form pages hold, the long form the clipboard carries), the "image" record of
// the page file, and the HTML a build or preview writes.

#include "model/BookFolders.h"

#include <QString>
#include <pugixml.hpp>

#include <functional>

// What the HTML form needs of the page converter.
struct ImageHTMLContext {
    // The folder part of the address for the page being converted ("images" or "extras", and
    // the in-language-folder flag); no function gives an empty prefix (no page or no book).
    std::function<QString(const QString& folderName, bool inLanguageFolder)> urlPrefix;
    // Replaces the placeholders in a text by their plain text; no function leaves it as it is.
    std::function<QString(const QString& text)> expandPlaceholders;
};

class ImageRef {
public:
    QString Alignment; // "left", "center", "right" or empty; in memory only
    QString Alt;
    bool AltIsTitle = false;
    QString Caption;
    QString CSSStyle;
    qint32 Height = 0;
    qint32 id = 0;
    QString ImageName;
    bool inLanguageImageFolder = false;
    bool Inline = false;
    QString InlineAlign;
    bool isQTMovie = false;
    QString Title;
    qint32 Width = 0;

    ImageRef() = default;
    // Reads tag text in either form, with or without the "[[IMAGELINK]]" markers.
    explicit ImageRef(const QString& tagText);
    // The id of an image tag, read as the tag's ImageRef reads it, without its other values.
    static qint32 TagId(const QString& tagText);
    // Reads one "image" element of a page file.
    explicit ImageRef(const pugi::xml_node& node);

    // Fills an "image" element the caller has appended: its attributes, then "alt", "title" and
    // "caption" children for the texts that are not blank.
    void SaveXML(pugi::xml_node node) const;

    // The short tag that pages hold: "[[IMAGELINK]]src=<name>; id="<id>"[[/IMAGELINK]]".
    QString TextWinRef() const;
    // The long tag with every stored field, one line (the clipboard form).
    QString ToString() const;

    // The key a build lists the image under: its name, set apart for a use in the language
    // folder of a help-book bundle, so that an image used both there and outside it is put in
    // both places.
    QString BuildKey() const;

    // The img element (or embed element for a movie), wrapped in the CSS style's div.
    QString ToHTML(const ImageHTMLContext& context) const;
    // The caption block that follows the image's HTML; empty when the caption is blank.
    QString CaptionHTML(const ImageHTMLContext& context) const;

    // The file a tag names: in the extras folder when the name ends in ".mov", else in the
    // images folder. Empty when the tag is empty, no source folder is available, there is no
    // extras folder, or the name is not one plain file name inside the folder. When the folder
    // is missing the folder path itself comes back, which callers see as a missing file.
    static QString GetImageFile(const QString& tagText, const BookFolderState& folders);
    // Whether a file of this name lives in the extras folder (a movie, by its ".mov" ending).
    static bool InExtrasFolder(const QString& name);
    // The value of the first ';'-separated piece that starts with key (blanks around the piece
    // and letter case ignored): the text between its first and second "=", one pair of
    // enclosing quotes removed.
    static QString GetImageStringValue(const QString& tagText, const QString& key, bool encodeForHTML);
};
