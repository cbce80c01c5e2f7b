/*
 * Splits skin text into lines and keeps an upper-cased name-to-value map, flagging debug output
 * from the first line. It also parses values as colours or integers, finds the skin file next to
 * the executable, and reads it only when it is a regular file. Any failure along the way yields an
 * empty SkinFile.
 */
#include "ui/skin/skin_file.h"

#include <algorithm>
#include <array>

#include "platform/core/paths.h"
#include "platform/core/safe_file.h"
#include "platform/core/strings.h"

namespace ui {

namespace {

struct NamedColor {
    const char* name;
    uint32_t value;
};

constexpr uint32_t System(uint32_t index) {
    return 0x80000000u + index;
}

// Sixteen fixed colours come first, then the 25 system colours with indexes 0 to 24.
// ParseSkinColor compares the upper-cased text against these names, so every entry must stay upper
// case.
constexpr std::array<NamedColor, 41> kColorNames{{
    {"CLBLACK", 0x000000},
    {"CLMAROON", 0x000080},
    {"CLGREEN", 0x008000},
    {"CLOLIVE", 0x008080},
    {"CLNAVY", 0x800000},
    {"CLPURPLE", 0x800080},
    {"CLTEAL", 0x808000},
    {"CLGRAY", 0x808080},
    {"CLSILVER", 0xC0C0C0},
    {"CLRED", 0x0000FF},
    {"CLLIME", 0x00FF00},
    {"CLYELLOW", 0x00FFFF},
    {"CLBLUE", 0xFF0000},
    {"CLFUCHSIA", 0xFF00FF},
    {"CLAQUA", 0xFFFF00},
    {"CLWHITE", 0xFFFFFF},
    {"CLSCROLLBAR", System(0)},
    {"CLBACKGROUND", System(1)},
    {"CLACTIVECAPTION", System(2)},
    {"CLINACTIVECAPTION", System(3)},
    {"CLMENU", System(4)},
    {"CLWINDOW", System(5)},
    {"CLWINDOWFRAME", System(6)},
    {"CLMENUTEXT", System(7)},
    {"CLWINDOWTEXT", System(8)},
    {"CLCAPTIONTEXT", System(9)},
    {"CLACTIVEBORDER", System(10)},
    {"CLINACTIVEBORDER", System(11)},
    {"CLAPPWORKSPACE", System(12)},
    {"CLHIGHLIGHT", System(13)},
    {"CLHIGHLIGHTTEXT", System(14)},
    {"CLBTNFACE", System(15)},
    {"CLBTNSHADOW", System(16)},
    {"CLGRAYTEXT", System(17)},
    {"CLBTNTEXT", System(18)},
    {"CLINACTIVECAPTIONTEXT", System(19)},
    {"CLBTNHIGHLIGHT", System(20)},
    {"CL3DDKSHADOW", System(21)},
    {"CL3DLIGHT", System(22)},
    {"CLINFOTEXT", System(23)},
    {"CLINFOBK", System(24)},
}};

// Integers as the class library reads them: decimal, or hexadecimal after "$" or "0x".
std::optional<int32_t> ParseInteger(std::string_view value) {
    return core::TryStrToInt(value);
}

}  // namespace

SkinFile::SkinFile(std::string_view text) {
    size_t start = 0;
    while (start < text.size()) {
        // A CR or an LF ends a line, and a CR directly followed by LF is taken as one break, so
        // "A=1\r\nB=2" gives two lines. A final break adds no empty line, but a blank line inside
        // the text does count.
        const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        AddLine(text.substr(start, end - start));
        start = end + 1;
        if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
}

void SkinFile::AddLine(std::string_view line) {
    // Every line counts towards Empty(), even one with no '='. Only the first line is tested for
    // the debug flag.
    if (lineCount_++ == 0) debugOutput_ = line == "DEBUGOUTPUT";
    const size_t eq = line.find('=');
    // emplace leaves an existing key untouched, so the first line with a given name wins. A line
    // that starts with '=' has no name and is dropped. The value keeps everything after the first
    // '=' and nothing is trimmed, so "A=b=c" stores "b=c".
    if (eq != std::string_view::npos && eq > 0)
        values_.emplace(core::AsciiUpper(line.substr(0, eq)), std::string(line.substr(eq + 1)));
}

std::optional<std::string> SkinFile::Value(std::string_view name) const {
    auto it = values_.find(core::AsciiUpper(name));
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::optional<uint32_t> ParseSkinColor(std::string_view value) {
    const std::string upper = core::AsciiUpper(value);
    // Colour names are tried before numbers. Any integer is reinterpreted as 32 bits, so "-1"
    // yields a value with the top bit set.
    for (const NamedColor& c : kColorNames)
        if (upper == c.name) return c.value;
    if (auto n = ParseInteger(value)) return static_cast<uint32_t>(*n);
    return std::nullopt;
}

std::optional<int32_t> ParseSkinInteger(std::string_view value) {
    auto n = ParseInteger(value);
    if (!n || *n == -1) return std::nullopt;
    return n;
}

std::string SkinFilePath() {
    const std::string exe = core::ExecutablePath();
    if (exe.empty()) return {};
    // For "/opt/app/host" the folder is "/opt/app/" and the name sought is "host.SKM". With no
    // slash, rfind returns npos and adding one wraps to 0, so the folder is empty and the whole
    // path becomes the name.
    const size_t slash = exe.rfind('/') + 1;
    return core::FindFileNoCase(exe.substr(0, slash), exe.substr(slash) + ".SKM");
}

SkinFile ReadSkinFile(const std::string& path) {
    if (path.empty()) return {};
    // Read afresh for every window: a FIFO or a device under the skin's name must not hold the host up.
    std::string bytes;
    // Any non-zero result counts as failure and gives an empty SkinFile, as an empty path does.
    if (core::ReadRegularFile(path, bytes) != 0) return {};
    return SkinFile(bytes);
}

}  // namespace ui
