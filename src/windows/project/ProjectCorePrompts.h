#pragma once

#include "foundation/ForwardingPrompts.h"
#include "windows/project/ProjectCore.h"

// The model's questions go to the user's prompts; the core counts the alerts, so that a failed
// read the model said nothing about is still told.
class ProjectCore::Prompts final : public ForwardingPrompts {
public:
    using ForwardingPrompts::ForwardingPrompts;
    void myAlert(const QString& message, bool beep) override
    {
        if (holding) {
            if (!held.contains(message))
                held.append(message);
            return;
        }
        ++alerts;
        ForwardingPrompts::myAlert(message, beep);
    }

    int alerts = 0;
    // While set, the model's alerts are kept in held, each once, and not shown: the core tells
    // them in one alert of its own, with what they are about.
    bool holding = false;
    QStringList held;
};
