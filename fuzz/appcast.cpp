// An update feed from the network, read as the update check reads it, as a manual search and
// as a start-up one, with any status.

#include "FuzzSupport.h"

#include "update/UpdaterEngine.h"

QUILLORY_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray feed = Fuzz::Bytes(data, size);
    for (const bool manual : { true, false }) {
        UpdaterEngine engine;
        engine.SetManually(manual);
        engine.GotXML(manual ? 200 : 404, feed);
    }
    return 0;
}
