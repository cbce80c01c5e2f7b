/*
 * Reads and writes profile files while keeping every untouched line byte for byte. ProfileText
 * splits the text into lines, each keeping its body and its own ending, and classes each as blank,
 * comment, section header or key with a trimmed name. Names match after folding to upper case in
 * the code page, and a key is looked up across every section of that name, taking the first hit.
 * IniFile reloads the whole file on each read call. On a write it first checks that the file may
 * be replaced, edits a single ProfileText, saves it through SaveFileSafely, and raises
 * EIniFileException on any refusal.
 */
#include "platform/core/profile.h"

#include <cerrno>

#include "platform/core/safe_file.h"
#include "platform/core/strings.h"

namespace core {

namespace {

constexpr size_t npos = std::string::npos;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Only blanks and tabs are trimmed; a CR is split off by the line reader instead.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Upper case in the Windows-1252 code page: the names in profile files are 8-bit text and the
// platform compares them with its accented letters folded too.
unsigned char FoldCp1252(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    // Maps 0xE0..0xFE to 0xC0..0xDE, leaving 0xF7 unchanged.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    switch (c) {
        case 0x9A:  // s caron
        case 0x9C:  // oe
        case 0x9E:  // z caron
            // 0x9A, 0x9C and 0x9E become 0x8A, 0x8C and 0x8E.
            return static_cast<unsigned char>(c - 16);
        case 0xFF:  // y diaeresis
            return 0x9F;
        default:
            return c;
    }
}

bool SameName(std::string_view a, std::string_view b) {
    // The comparison is byte by byte, so names of different byte length never match.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldCp1252(static_cast<unsigned char>(a[i])) != FoldCp1252(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != npos;
}

bool IsStorableName(std::string_view name) {
    // A name with outer blanks, a line break, or a leading '[' or ';' would read back as another
    // name or another kind of line.
    return !name.empty() && Trim(name) == name && !HasLineBreak(name) && name.front() != '[' &&
           name.front() != ';';
}

std::string Unquote(std::string_view value) {
    // Removes one matching pair only: "\"a\"" gives a, while "\"a'" stays as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

constexpr SaveOptions kIniSave{.ownFilesOnly = true, .keepHardLinks = true};

// Why a profile file was not written, as the message tells it; empty where the plain message says all.
std::string RefusalText(const SaveResult& result) {
    // Refusals not listed here, such as kSystem, add no reason to the message.
    switch (result.refusal) {
        case SaveRefusal::kSymlink:
            return "die Datei ist ein symbolischer Link";
        case SaveRefusal::kNotRegular:
            return "es ist keine normale Datei";
        case SaveRefusal::kOtherOwner:
            return "die Datei ist im Besitz eines anderen Benutzers";
        case SaveRefusal::kOpenToOthers:
            return "Gruppe oder andere Benutzer haben Schreibrecht auf die Datei";
        default:
            return {};
    }
}

}  // namespace

// ---- ProfileText ----

ProfileText::ProfileText(std::string_view bytes) {
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t nl = bytes.find('\n', pos);
        std::string_view line = bytes.substr(pos, nl == npos ? npos : nl - pos);
        // A last line without LF gets an empty ending, so Text() reproduces the input exactly.
        std::string eol = nl == npos ? "" : "\n";
        if (!line.empty() && line.back() == '\r') {  // a last line may end in a lone CR
            line.remove_suffix(1);
            eol.insert(0, "\r");
        }
        lines_.push_back(Classify(std::string(line), std::move(eol)));
        pos = nl == npos ? bytes.size() : nl + 1;
    }
}

ProfileText::Line ProfileText::Classify(std::string body, std::string eol) {
    Line line{std::move(body), std::move(eol), Kind::kBlank, {}};
    std::string_view t = Trim(line.body);
    // Empty or blank-only lines stay kBlank with no name.
    if (t.empty()) return line;
    if (t.front() == ';') {
        line.kind = Kind::kComment;
    } else if (t.front() == '[') {
        line.kind = Kind::kSection;
        size_t closing = t.find(']');  // a header without "]" names the rest of the line
        // For example "[ Euro ]x" gives the name "Euro".
        line.name = Trim(t.substr(1, closing == npos ? npos : closing - 1));
    } else {
        line.kind = Kind::kKey;
        // Any other non-empty line is a key; without '=' its whole trimmed text is the name.
        line.name = Trim(t.substr(0, t.find('=')));
    }
    return line;
}

size_t ProfileText::FindSection(std::string_view section) const {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::kSection && SameName(lines_[i].name, section)) return i;
    return npos;
}

size_t ProfileText::FindKey(std::string_view section, std::string_view key) const {
    bool inSection = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        // inSection is recomputed at each header, so a repeated section later in the file is
        // searched too.
        if (line.kind == Kind::kSection)
            inSection = SameName(line.name, section);
        else if (inSection && line.kind == Kind::kKey && SameName(line.name, key))
            return i;
    }
    return npos;
}

std::optional<std::string> ProfileText::Value(std::string_view section, std::string_view key) const {
    size_t i = FindKey(section, key);
    if (i == npos) return std::nullopt;
    std::string_view body = lines_[i].body;
    size_t eq = body.find('=');
    // A key line without '=' reads as an empty value, which differs from a missing key (nullopt).
    if (eq == npos) return std::string();
    // Trimmed before unquoting, so 'x = " a "' gives " a " with its inner blanks kept.
    return Unquote(Trim(body.substr(eq + 1)));
}

bool ProfileText::HasSection(std::string_view section) const {
    return FindSection(section) != npos;
}

std::vector<std::string> ProfileText::Sections() const {
    std::vector<std::string> names;
    for (const Line& line : lines_) {
        if (line.kind != Kind::kSection) continue;
        bool seen = false;
        // Duplicates are dropped ignoring case, and the first spelling is kept.
        for (const std::string& n : names) seen = seen || SameName(n, line.name);
        if (!seen) names.push_back(line.name);
    }
    return names;
}

std::vector<std::string> ProfileText::Keys(std::string_view section) const {
    std::vector<std::string> names;
    bool inSection = false;
    for (const Line& line : lines_) {
        // As in FindKey, keys from every section of that name are merged.
        if (line.kind == Kind::kSection) inSection = SameName(line.name, section);
        if (!inSection || line.kind != Kind::kKey) continue;
        bool seen = false;
        for (const std::string& n : names) seen = seen || SameName(n, line.name);
        if (!seen) names.push_back(line.name);
    }
    return names;
}

std::string ProfileText::NewLineEnding() const {
    // The first LF or CR LF ending decides; a file with only lone CRs or no endings gets CR LF.
    for (const Line& line : lines_)
        if (line.eol == "\n" || line.eol == "\r\n") return line.eol;
    return "\r\n";  // the host's platform writes its profile files with CR LF
}

void ProfileText::EndLine(Line& line, const std::string& eol) {
    // A lone CR becomes CR LF: the body may itself end in CR, which the CR LF then leaves in place.
    if (line.eol == "\r") line.eol = "\r\n";
    // The line the new one follows must end first, or the two bodies would join on one line.
    if (line.eol.empty()) line.eol = eol;
}

bool ProfileText::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    // A ']' in the section or an '=' in the key would split the name on reading back; false writes
    // nothing.
    if (!IsStorableName(section) || section.find(']') != npos) return false;
    if (!IsStorableName(key) || key.find('=') != npos || HasLineBreak(value)) return false;

    std::string eol = NewLineEnding();
    size_t i = FindKey(section, key);
    if (i != npos) {
        Line& line = lines_[i];
        // Rebuilt from the stored name, so the file's spelling and the line's ending stay; blanks
        // around '=' and any quotes are lost.
        line.body = line.name + "=" + std::string(value);
        return true;
    }
    Line entry{std::string(key) + "=" + std::string(value), eol, Kind::kKey, std::string(key)};
    size_t header = FindSection(section);
    if (header != npos) {
        size_t at = header + 1;
        // The new key goes after the last key of the first matching section, ahead of trailing
        // blanks or comments, or right after the header when there are no keys.
        for (size_t j = header + 1; j < lines_.size() && lines_[j].kind != Kind::kSection; ++j)
            if (lines_[j].kind == Kind::kKey) at = j + 1;
        EndLine(lines_[at - 1], eol);
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
        return true;
    }
    // A missing section is appended at the end of the file together with its key.
    if (!lines_.empty()) EndLine(lines_.back(), eol);
    lines_.push_back(Line{"[" + std::string(section) + "]", eol, Kind::kSection, std::string(section)});
    lines_.push_back(std::move(entry));
    return true;
}

std::string ProfileText::Text() const {
    std::string out;
    for (const Line& line : lines_) out += line.body + line.eol;
    return out;
}

// ---- IniFile ----

ProfileText IniFile::Load() const {
    // A FIFO or a device among the profile files reads as empty instead of holding up the caller.
    std::string bytes;
    // The result code is not checked here, so reads use whatever bytes were read.
    ReadRegularFile(fileName_, bytes);
    return ProfileText(bytes);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    // A missing key gives the fallback; a key without '=' gives "".
    return Load().Value(section, key).value_or(std::string(fallback));
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const {
    std::optional<std::string> text = Load().Value(section, key);
    return text ? StrToIntDef(*text, fallback) : fallback;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
    // Any non-zero integer is true; the fallback is passed as 1 or 0, so a missing key returns it
    // unchanged.
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

bool IniFile::SectionExists(std::string_view section) const {
    return Load().HasSection(section);
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
    return Load().Value(section, key).has_value();
}

void IniFile::FailWrite(const SaveResult& result) const {
    std::string message = Format("nach %s kann nicht geschrieben werden", fileName_.c_str());
    const std::string reason = RefusalText(result);
    if (!reason.empty()) message += ": " + reason;
    // For example "nach X kann nicht geschrieben werden: " followed by the reason text.
    throw EIniFileException(message);
}

void IniFile::CheckWritable() const {
    const SaveResult check = CheckReplaceable(fileName_, kIniSave);
    if (!check.Ok()) FailWrite(check);
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    // Checked before reading, so a refusal is reported before any work is done.
    CheckWritable();
    std::string bytes;
    // A file that exists but cannot be read is not overwritten with a fresh one.
    const int readError = ReadRegularFile(fileName_, bytes);
    // ENOENT means the file does not exist yet, so editing starts from empty text.
    if (readError != 0 && readError != ENOENT) FailWrite({SaveRefusal::kSystem, readError});
    ProfileText text(bytes);
    // Unstorable names or a value with a line break are reported as EINVAL through FailWrite.
    if (!text.SetValue(section, key, value)) FailWrite({SaveRefusal::kSystem, EINVAL});
    // A value that stands as given already leaves the file as it is.
    if (text.Text() == bytes && !bytes.empty()) return;
    const SaveResult saved = SaveFileSafely(fileName_, text.Text(), kIniSave);
    if (!saved.Ok()) FailWrite(saved);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    // Writes 1 or 0, which ReadBool reads back as true or false.
    WriteString(section, key, value ? "1" : "0");
}

}  // namespace core
