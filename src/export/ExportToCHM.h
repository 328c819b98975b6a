#pragma once

// The CHM build of one help book: the input of HTML Help Workshop, which the writer compiles on
// Windows. It has the HTML build's shape: the same parameters, named steps, prompts and progress
// and the same result.
//
// The steps, in order: check the book and its folders; choose the output folder (the
// destination, or its base-language sub-folder); empty it (after asking) and remove what an
// earlier CHM build or a translation run left; convert every chapter and page into
// html/<id>.htm and write contents.hhc, the images and the project file; html/styles.css;
// html/index.htm; helpindex.hhk when the book asks for a keyword index; hand over the error log
// and the Tidy report; the closing message.

#include "export/ExportToHTML.h"

class MSLocaleTable;

using ExportToCHMParams = ExportToHTMLParams;
using ExportToCHMResult = ExportToHTMLResult;

namespace ExportToCHM {

// Step names as onStep reports them, besides the shared ones of the HTML build.
inline constexpr char16_t kStepContents[] = u"Writing the pages and contents";
inline constexpr char16_t kStepDefaultPage[] = u"Writing the default page";
inline constexpr char16_t kStepKeywordIndex[] = u"Writing the keyword index";

// The closing message, naming the project for the writer.
QString DoneMessage(const BookSettings& book);

// Runs the build. locales names the language codes of the project file; null reads the table
// from the application's resources. The result's outputRoot is the folder holding contents.hhc
// and the project, homePage is html/index.htm, pagesWritten counts the page files written.
// quiet skips the Tidy report and the closing message.
ExportToCHMResult ExportToCHM(const ExportToCHMParams& params, const MSLocaleTable* locales = nullptr);

} // namespace ExportToCHM
