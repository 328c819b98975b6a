#include "ui/dialogs/ConfirmLabelRule.h"

namespace ConfirmLabelRule {

int LineCount(const QString& message)
{
    // Only a carriage return splits; a line feed counts as an ordinary character.
    return int(message.size() / 30) + int(message.count(u'\r')) + 1;
}

int PromptHeight(const QString& message, int layoutHeight)
{
    const int lines = LineCount(message);
    return lines > kMostLinesInLayout ? lines * kLineHeight : layoutHeight;
}

int SheetHeight(const QString& message, int layoutHeight)
{
    const int lines = LineCount(message);
    return lines > kMostLinesInLayout ? lines * kLineHeight + 62 : layoutHeight;
}

} // namespace ConfirmLabelRule
