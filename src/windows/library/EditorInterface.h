#pragma once

// What every modal editor of a library item offers its caller: a fresh editor is made for each
// use and init called once. init shows the editor modally, filled from the item (null asks for
// a new one), and returns after the window has closed: a newly built item after OK, null after
// Cancel. The item given is never changed; the caller owns what comes back.

#include "model/DictionaryItemInterface.h"

#include <memory>

class EditorInterface {
public:
    virtual ~EditorInterface() = default;
    virtual std::shared_ptr<DictionaryItemInterface> init(const std::shared_ptr<DictionaryItemInterface>& item) = 0;
};
