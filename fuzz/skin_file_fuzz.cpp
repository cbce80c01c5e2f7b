// Skin file reader: any bytes read; every name=value line can be found by its name in any letter case,
// and the value found is that of the first line with the name; values parse without fault.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/strings.h"
#include "ui/skin/skin_file.h"

namespace {

// The value of the first line whose name equals `name` (ASCII case ignored), by a plain scan.
std::optional<std::string> FirstValue(std::string_view text, std::string_view name) {
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        std::string_view line = text.substr(start, end - start);
        const size_t eq = line.find('=');
        if (eq != std::string_view::npos && eq > 0 && core::SameTextAscii(line.substr(0, eq), name))
            return std::string(line.substr(eq + 1));
        start = end + 1;
        if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ui::SkinFile skin(text);
    if (skin.Empty() != text.empty()) std::abort();
    if (skin.DebugOutput() !=
        (text.substr(0, 11) == "DEBUGOUTPUT" && (size == 11 || text[11] == '\r' || text[11] == '\n')))
        std::abort();
    // Every name of the text (and its upper-case spelling) finds the first line that carries it.
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        std::string_view line = text.substr(start, end - start);
        const size_t eq = line.find('=');
        if (eq != std::string_view::npos && eq > 0) {
            std::string_view name = line.substr(0, eq);
            auto found = skin.Value(name);
            if (!found || found != FirstValue(text, name)) std::abort();
            if (skin.Value(core::AsciiUpper(name)) != found) std::abort();
            ui::ParseSkinColor(*found);
            auto integer = ui::ParseSkinInteger(*found);
            if (integer && *integer == -1) std::abort();
        }
        start = end + 1;
    }
    return 0;
}
