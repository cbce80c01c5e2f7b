// The search-term history file may hold anything: every line becomes one term, none holds a line break,
// and there are never more terms than lines.
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "gridcontrol/find/search_history.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const QStringList terms = gridcontrol::ParseHistoryLines(bytes);
    const auto lines = std::count(bytes.begin(), bytes.end(), '\n') + 1;
    if (terms.size() > lines) __builtin_trap();
    for (const QString& term : terms)
        if (term.contains(u'\n')) __builtin_trap();
    return 0;
}
