// The directive-text parser must take any text: every step it returns lies within what it was given.
#include <QString>

#include <cstddef>
#include <cstdint>

#include "gridcontrol/popups/directive_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    qsizetype chars = 0;
    for (const gridcontrol::DirectiveStep& step : gridcontrol::ParseDirectiveText(text))
        chars += step.text.size() + step.param.size() + step.param2.size();
    if (chars > text.size()) __builtin_trap();
    return 0;
}
