// The colours file from anywhere: what reads is sixteen colours at most, and writes and reads
// back the same.

#include "FuzzSupport.h"

#include "model/ColorsFile.h"

QUILLORY_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = Fuzz::WriteInput(ColorsFile::kFileName, data, size);
    const QString folder = QFileInfo(file).absolutePath();
    QList<Color> colors(16, Color(0x123456));
    const ColorsFile::ReadStatus status = ColorsFile::ReadColors(folder, colors);
    if (colors.size() != 16)
        std::abort();
    if (status != ColorsFile::ReadStatus::Read)
        return 0;
    if (!ColorsFile::WriteColors(folder, colors).isEmpty())
        std::abort();
    QList<Color> back(16, Color(0));
    if (ColorsFile::ReadColors(folder, back) != ColorsFile::ReadStatus::Read || back != colors)
        std::abort();
    return 0;
}
