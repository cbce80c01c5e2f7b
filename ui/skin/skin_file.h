#pragma once
// The skin file: plain text lines beside the host's executable that recolour the module's windows. The
// first line may be "DEBUGOUTPUT"; every other useful line is name=value, names compared without regard
// to letter case, the first line with a name winning. Values are colour names, or integers in decimal or
// hexadecimal ("$" or "0x"). Reading never fails: bytes that make no sense simply match nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ui {

class SkinFile {
  public:
    SkinFile() = default;
    // Any bytes: lines end in LF, CR LF or CR.
    explicit SkinFile(std::string_view text);

    bool Empty() const { return lineCount_ == 0; }
    // The first line is exactly "DEBUGOUTPUT" (upper case, nothing else on the line).
    bool DebugOutput() const { return debugOutput_; }
    // The value of the first line whose name equals `name` without regard to letter case.
    std::optional<std::string> Value(std::string_view name) const;

  private:
    void AddLine(std::string_view line);

    std::unordered_map<std::string, std::string> values_;  // keyed by the upper-cased name
    size_t lineCount_ = 0;
    bool debugOutput_ = false;
};

// A colour value: a colour name of the class library ("clRed", "clBtnFace", any case) or an integer.
// The result is the 32-bit colour value (0x00BBGGRR, 0x80000000 + index for a system colour).
std::optional<uint32_t> ParseSkinColor(std::string_view value);
// An integer value; -1 counts as "no value", like text that is not an integer.
std::optional<int32_t> ParseSkinInteger(std::string_view value);

// The skin file of the running program: its executable's full file name with ".SKM" appended, found
// whatever its letter case.
std::string SkinFilePath();
// The whole file, or nothing when it is missing or cannot be read.
SkinFile ReadSkinFile(const std::string& path);

}  // namespace ui
