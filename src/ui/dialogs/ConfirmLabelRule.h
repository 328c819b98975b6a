#pragma once

// How the confirmation dialogs size their question. A message counts one line per 30 characters
// plus one per piece between carriage returns; above 3 lines the label grows to 16 pixels a line.

#include <QString>

namespace ConfirmLabelRule {

constexpr int kLineHeight = 16;
constexpr int kMostLinesInLayout = 3;

int LineCount(const QString& message);
// The label's height: line count × 16 above 3 lines, else the layout's height.
int PromptHeight(const QString& message, int layoutHeight);
// The sheet's height: line count × 16 + 62 above 3 lines, else the layout's height.
int SheetHeight(const QString& message, int layoutHeight);

} // namespace ConfirmLabelRule
