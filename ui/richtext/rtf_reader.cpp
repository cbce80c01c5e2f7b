/*
 * Turns bytes into the rich-text model. Input without an RTF header is read as plain text, one
 * paragraph per line, and RTF goes to Reader, which walks it token by token. Each '{' pushes a
 * copy of the enclosing group's state and each '}' pops it. The state's destination decides
 * whether characters become text runs, font or colour table entries, picture bytes, a field
 * instruction, or nothing. Paragraph breaks move the finished paragraph into the document or, in a
 * table, into a cell and row; the table is flushed when a paragraph outside it arrives, or at the
 * end.
 */
#include "ui/richtext/rtf_reader.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/core/cp1252.h"
#include "ui/richtext/rtf_field.h"

namespace rtf {

namespace {

// Groups nested deeper than this are skipped whole; it keeps the state stack small on hostile input.
constexpr int kMaxDepth = 256;
// Font sizes beyond what a word processor accepts (1638 points) are clamped.
constexpr int kMaxHalfPoints = 3276;
// This is the size of every new state and of \plain, and what \fs gives without a positive
// parameter: 24 half points show as 12 in a size box.
constexpr int kRtfDefaultHalfPoints = 24;
// Word processors allow 63 cells in a row; further cells of hostile input join the last one.
constexpr size_t kMaxCells = 63;
// Picture sizes and table edges beyond this many twips (about 70 inches) are clamped.
constexpr int kMaxTwips = 100000;
constexpr int kTwipsPerPixel = 15;  // at 96 dots per inch

// Where a group's characters and words go; Skip drops everything, and nested groups inherit it.
enum class Destination { Text, FontTable, ColorTable, Picture, FieldInstruction, Skip };

// Opening a group copies the enclosing group's state, so whatever a group sets is undone when it
// closes.
struct GroupState {
    Destination destination = Destination::Text;
    CharFormat format{.halfPoints = kRtfDefaultHalfPoints};
    int font = -1;  // index into the font table; -1 is the default font
    int color = 0;  // index into the colour table; 0 is automatic
    bool hidden = false;
    Alignment alignment = Alignment::Left;
    bool inTable = false;
    int unicodeSkip = 1;  // \uc: fallback characters that follow each \u
};

// An entry stays automatic until one of its red, green or blue words comes, so an entry of only
// ';' means the automatic colour.
struct ColorEntry {
    bool automatic = true;
    uint32_t rgb = 0;
};

// What a \pict group says about its picture, collected while it is read.
struct PictureState {
    // Unless a blip word names the kind, knownKind stays false and EndPicture drops the picture.
    Picture::Kind kind = Picture::Kind::Other;
    bool knownKind = false;
    size_t depth = 0;  // the group's own level: nested groups inside say nothing about the picture
    int picw = 0, pich = 0, goalw = 0, goalh = 0;
    int scalex = 100, scaley = 100;
    size_t rawStart = 0;  // offset of the backslash of its \pict word
    std::string data;
    // Holds the first hex digit of a byte whose second digit has not come yet, or -1.
    int pendingNibble = -1;
};

// Destinations whose content is never text of the document.
bool IsSkippedDestination(std::string_view word) {
    // A group that starts with one of these words is skipped whole, its nested groups included,
    // since they inherit Skip.
    static constexpr std::array<std::string_view, 33> kSkipped = {
        "stylesheet", "info",    "object",   "objdata",   "nonshppict",
        "header",     "headerl", "headerr",  "headerf",   "footer",
        "footerl",    "footerr", "footerf",  "footnote",  "annotation",
        "listtext",   "pntext",  "pntxta",   "pntxtb",    "xe",
        "tc",         "txe",     "revtbl",   "listtable", "listoverridetable",
        "rsidtbl",    "filetbl", "author",   "operator",  "title",
        "comment",    "doccomm", "datafield"};
    return std::find(kSkipped.begin(), kSkipped.end(), word) != kSkipped.end();
}

bool IsUnderlineWord(std::string_view word) {
    // Every underline style comes down to the one underline flag.
    static constexpr std::array<std::string_view, 17> kUnderlines = {
        "ul",       "uld",       "uldash",     "uldashd", "uldashdd",   "uldb",
        "ulth",     "ulw",       "ulwave",     "ulhwave", "ululdbwave", "ulthd",
        "ulthdash", "ulthdashd", "ulthdashdd", "ulldash", "ulthldash"};
    return std::find(kUnderlines.begin(), kUnderlines.end(), word) != kUnderlines.end();
}

// A single character that a control word stands for, or 0.
char16_t SpecialCharacter(std::string_view word) {
    // \nestcell becomes a tab, so the cells of nested tables stay in the outer cell's text.
    static const std::unordered_map<std::string_view, char16_t> kChars = {
        {"tab", u'\t'},           {"line", u'\x2028'},    {"emdash", u'\x2014'},  {"endash", u'\x2013'},
        {"bullet", u'\x2022'},    {"lquote", u'\x2018'},  {"rquote", u'\x2019'},  {"ldblquote", u'\x201C'},
        {"rdblquote", u'\x201D'}, {"emspace", u'\x2003'}, {"enspace", u'\x2002'}, {"qmspace", u'\x2005'},
        {"nestcell", u'\t'}};
    auto it = kChars.find(word);
    return it == kChars.end() ? 0 : it->second;
}

int HexValue(char c) {
    // -1 marks a byte that is no hex digit; picture data skips such bytes, and \' stops at them.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int ClampTwips(long long twips) {
    return static_cast<int>(std::clamp<long long>(twips, 0, kMaxTwips));
}

// The size shown, in twips: the goal size when the file gives one, else the picture's own size (pixels
// for PNG and JPEG, hundredths of a millimetre for metafiles); then the scale in percent. A picture
// with a size is never scaled down to none, so that the size written back reads as the same.
int ShownTwips(int goal, int own, int scale, Picture::Kind kind) {
    // Worked: with no goal, a PNG of 100 pixels at scale 50 gives 100 * 15 = 1500, then 750 twips;
    // a metafile of 2540 hundredths of a millimetre gives 1440. A goal of 1 at scale 1 would give
    // 0 and is raised to 1.
    long long twips = goal;
    if (twips <= 0) twips = kind == Picture::Kind::Other ? own * 1440LL / 2540 : own * 1LL * kTwipsPerPixel;
    if (twips <= 0) return 0;
    return std::max(1, ClampTwips(twips * std::clamp(scale, 1, 10000) / 100));
}

class Reader {
  public:
    // in_ is a view, so the bytes must live while Parse runs; Read keeps them for that call.
    explicit Reader(std::string_view input) : in_(input) {}

    // Stops when the outermost group closes, so bytes after its '}' are never read. A last
    // paragraph without \par, and an open table, are still flushed.
    Document Parse() {
        pos_ = 0;
        while (pos_ < in_.size() && !finished_) Step();
        if (!paragraph_.runs.empty()) EndParagraph(Break::Paragraph);
        CloseTable();
        return std::move(document_);
    }

  private:
    enum class Break { Paragraph, Cell, Row };

    // --- tokens -------------------------------------------------------------------------------
    void Step() {
        const char c = in_[pos_];
        if (c == '{') {
            pendingSkip_ = 0;
            ++pos_;
            OpenGroup();
        } else if (c == '}') {
            ++pos_;
            pendingSkip_ = 0;
            CloseGroup();
        } else if (c == '\\') {
            ++pos_;
            ControlSequence();
        } else if (c == '\r' || c == '\n') {
            ++pos_;
        } else {
            ++pos_;
            if (ConsumeSkip()) return;
            if (InPicture()) return PictureByte(c);
            // Other bytes are text, mapped through core::Cp1252ToUnicode; literal is true, so a
            // ';' here can end a table entry.
            Character(static_cast<char16_t>(core::Cp1252ToUnicode(static_cast<unsigned char>(c))), true);
        }
    }

    // Fallback characters after \u are dropped; every character, escape or control word counts as one.
    bool ConsumeSkip() {
        if (pendingSkip_ == 0) return false;
        --pendingSkip_;
        return true;
    }

    void ControlSequence() {
        if (pos_ >= in_.size()) return;
        const char c = in_[pos_];
        if (!IsLetter(c)) {
            ++pos_;
            ControlSymbol(c);
            return;
        }
        const size_t start = pos_;
        // The backslash's offset is kept so that a \pict group can later be copied from its first
        // byte.
        wordStart_ = start - 1;
        while (pos_ < in_.size() && IsLetter(in_[pos_])) ++pos_;
        // Only the first 32 letters are compared, but all of them are consumed.
        const std::string_view word = in_.substr(start, std::min<size_t>(pos_ - start, 32));
        bool hasParam = false;
        long long param = 0;
        bool negative = false;
        // A '-' is a sign only when a digit follows it.
        if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() && IsDigit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        while (pos_ < in_.size() && IsDigit(in_[pos_])) {
            hasParam = true;
            // Digits past 100000000000 are consumed without being added, so the value cannot
            // overflow; the clamp below then brings it into int range.
            if (param < 100000000000LL) param = param * 10 + (in_[pos_] - '0');
            ++pos_;
        }
        // One space delimits the word and belongs to it, not to the text.
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
        if (negative) param = -param;
        const int value = static_cast<int>(std::clamp<long long>(param, INT32_MIN, INT32_MAX));
        // \bin is taken before the fallback check because its bytes must be stepped over either
        // way; the word itself then counts as one fallback character.
        if (word == "bin") {
            SkipBinary(hasParam ? value : 0);
            ConsumeSkip();
            return;
        }
        // A word that is a fallback character is dropped together with its parameter.
        if (ConsumeSkip()) return;
        ControlWord(word, hasParam, value);
    }

    // Binary data: part of a picture at the picture's own level, skipped anywhere else.
    void SkipBinary(int count) {
        // The count is cut to what is left of the input. The bytes are kept only at the picture's
        // own level, and only when no half byte of hex is pending.
        if (count <= 0) return;
        const size_t length = std::min<size_t>(static_cast<size_t>(count), in_.size() - pos_);
        if (InPicture() && picture_->pendingNibble < 0) picture_->data.append(in_.substr(pos_, length));
        pos_ += length;
    }

    void ControlSymbol(char c) {
        // \'hh takes up to two hex digits, and with none the escape adds nothing. The character
        // goes in as not literal, so an escaped ';' becomes part of a font name rather than ending
        // its entry.
        if (c == '\'') {
            int value = 0;
            int digits = 0;
            for (; digits < 2 && pos_ < in_.size(); ++digits) {
                const int digit = HexValue(in_[pos_]);
                if (digit < 0) break;
                value = value * 16 + digit;
                ++pos_;
            }
            if (ConsumeSkip() || digits == 0) return;
            Character(static_cast<char16_t>(core::Cp1252ToUnicode(static_cast<unsigned char>(value))));
            return;
        }
        if (ConsumeSkip()) return;
        switch (c) {
            case '\\':
            case '{':
            case '}':
                Character(static_cast<char16_t>(c));
                break;
            case '~':
                Character(u'\x00A0');
                break;
            case '_':
                Character(u'\x2011');
                break;
            case '*':
                // The word that follows decides: a destination this reader knows, or one to skip.
                if (InBody() && state().destination != Destination::Skip) {
                    // starredFrom_ remembers the destination before the star so that ControlWord
                    // can still take a known starred word. Any character or group boundary forgets
                    // it, so only the next word decides.
                    starredFrom_ = state().destination;
                    state().destination = Destination::Skip;
                }
                break;
            case '\r':
            case '\n':
                // A backslash before a line end breaks the paragraph.
                ParagraphBreak(Break::Paragraph);
                break;
            default:
                break;  // \- optional hyphen, \: and \| index marks, unknown symbols
        }
    }

    // --- groups -------------------------------------------------------------------------------
    void OpenGroup() {
        starredFrom_.reset();
        // Past kMaxDepth nothing is pushed; overflow_ counts the extra levels. While it is
        // positive, InBody is false and all input is ignored until those levels close.
        if (overflow_ > 0 || stack_.size() >= kMaxDepth) {
            ++overflow_;
            return;
        }
        stack_.push_back(stack_.empty() ? GroupState{} : stack_.back());
        // dirty_ makes the next text resolve its format again.
        dirty_ = true;
    }

    void CloseGroup() {
        starredFrom_.reset();
        if (overflow_ > 0) {
            --overflow_;
            return;
        }
        if (stack_.empty()) return;
        const Destination closing = stack_.back().destination;
        // A last font entry without a closing ';' is committed when the table's group ends.
        if (closing == Destination::FontTable) CommitFontName();
        stack_.pop_back();
        dirty_ = true;
        if (stack_.empty()) {
            finished_ = true;  // the document's own group ends the file
            return;
        }
        // stack_.size() + 1 equals the depth only when the group that held \pict has just closed;
        // closing tells EndPicture whether that group was still a picture at its end.
        if (picture_ && stack_.size() + 1 == picture_->depth) EndPicture(closing);
        // When the instruction's group closes into its enclosing group, the enclosing format takes
        // the link. Groups opened later within it, such as the field's shown text, inherit the
        // link, and it ends when the enclosing group closes.
        if (closing == Destination::FieldInstruction &&
            state().destination != Destination::FieldInstruction) {
            state().format.link = HyperlinkTarget(fieldInstruction_);
            fieldInstruction_.clear();
        }
    }

    GroupState& state() { return stack_.back(); }
    // False before the first '{' and while groups past the depth limit are open.
    bool InBody() const { return !stack_.empty() && overflow_ == 0; }
    // True only at the \pict group's own level, since nested groups inside it have a deeper stack.
    bool InPicture() const {
        return InBody() && picture_ && stack_.back().destination == Destination::Picture &&
               stack_.size() == picture_->depth;
    }

    // --- control words ------------------------------------------------------------------------
    void ControlWord(std::string_view word, bool hasParam, int value) {
        if (!InBody()) return;
        GroupState& s = state();
        // The word right after \* may take a known destination, but only in a group that held text
        // before the star; otherwise the group stays skipped.
        if (starredFrom_) {
            const Destination before = *starredFrom_;
            starredFrom_.reset();
            if (before == Destination::Text && StarredDestination(s, word)) return;
        }
        if (s.destination == Destination::Skip) return;
        if (s.destination == Destination::Picture) return PictureWord(word, hasParam, value);
        if (word == "u") {
            Character(static_cast<char16_t>(value < 0 ? value + 65536 : value));
            pendingSkip_ = s.unicodeSkip;
            return;
        }
        if (word == "uc") {
            s.unicodeSkip = std::clamp(value, 0, 16);
            return;
        }
        if (s.destination == Destination::FontTable) {
            // Inside a font table only \f starts an entry; special-character words become part of
            // the name.
            if (const char16_t ch = SpecialCharacter(word)) return Character(ch);
            return FontTableWord(word, value);
        }
        if (s.destination == Destination::ColorTable) return ColorTableWord(word, value);
        if (s.destination == Destination::FieldInstruction) {
            // Instruction text keeps special characters and drops every other word.
            if (const char16_t ch = SpecialCharacter(word)) Character(ch);
            return;
        }
        // Destinations are tried before formatting. A formatting word marks dirty_, so the next
        // text starts a new run if the resolved format differs.
        if (DestinationWord(word)) return;
        if (FormatWord(s, word, hasParam, value)) {
            dirty_ = true;
            return;
        }
        if (TableWord(s, word, value)) return;
        // \page and \nestrow end a paragraph just as \par does.
        if (word == "par" || word == "nestrow" || word == "page") return ParagraphBreak(Break::Paragraph);
        if (word == "sect") {
            // \sect breaks only a paragraph that has runs, so a section end adds no empty
            // paragraph.
            if (!paragraph_.runs.empty()) ParagraphBreak(Break::Paragraph);
            return;
        }
        // Remaining words add their character, if any; unknown words are ignored.
        if (const char16_t ch = SpecialCharacter(word)) Character(ch);
    }

    // "\*" destinations this reader takes in: the new form of a picture, and the instruction of a field.
    bool StarredDestination(GroupState& s, std::string_view word) {
        // A \shppict group is read as text, so the \pict inside it becomes a picture; true means
        // the word is taken.
        if (word == "shppict") {
            s.destination = Destination::Text;
            return true;
        }
        if (word == "fldinst") {
            s.destination = Destination::FieldInstruction;
            fieldInstruction_.clear();
            return true;
        }
        return false;
    }

    bool DestinationWord(std::string_view word) {
        GroupState& s = state();
        if (word == "fonttbl") {
            s.destination = Destination::FontTable;
            // A new font table drops any entry number and name still pending.
            fontEntry_ = -1;
            fontName_.clear();
        } else if (word == "colortbl") {
            s.destination = Destination::ColorTable;
            colorEntry_ = ColorEntry{};
        } else if (word == "pict") {
            s.destination = Destination::Picture;
            // A new \pict replaces any picture still being read; its depth is the level of the
            // group the word stands in.
            picture_ = PictureState{};
            picture_->depth = stack_.size();
            picture_->rawStart = wordStart_;
        } else if (word == "fldinst") {
            s.destination = Destination::FieldInstruction;
            fieldInstruction_.clear();
        } else if (IsSkippedDestination(word)) {
            s.destination = Destination::Skip;
        } else {
            return false;
        }
        return true;
    }

    // \b and \b1 turn a flag on, and \b0 turns it off.
    static bool Flag(bool hasParam, int value) { return !hasParam || value != 0; }

    // Examples: \fs without a parameter or with 0 gives the default 24, and \fs5000 gives 3276. \f
    // without a parameter selects the default font, and \deff sets which font that is. Returns
    // false for words that are no formatting.
    bool FormatWord(GroupState& s, std::string_view word, bool hasParam, int value) {
        CharFormat& f = s.format;
        if (word == "b")
            f.bold = Flag(hasParam, value);
        else if (word == "i")
            f.italic = Flag(hasParam, value);
        else if (IsUnderlineWord(word))
            f.underline = Flag(hasParam, value);
        else if (word == "ulnone")
            f.underline = false;
        else if (word == "strike" || word == "striked")
            f.strikeOut = Flag(hasParam, value);
        else if (word == "protect")
            f.protect = Flag(hasParam, value);
        else if (word == "v")
            s.hidden = Flag(hasParam, value);
        else if (word == "f")
            s.font = hasParam ? value : -1;
        else if (word == "fs")
            f.halfPoints = hasParam && value > 0 ? std::min(value, kMaxHalfPoints) : kRtfDefaultHalfPoints;
        else if (word == "cf")
            s.color = hasParam ? value : 0;
        else if (word == "plain")
            PlainFormat(s);
        else if (word == "pard")
            ResetParagraph(s);
        else if (word == "ql")
            s.alignment = Alignment::Left;
        else if (word == "qc")
            s.alignment = Alignment::Center;
        else if (word == "qr")
            s.alignment = Alignment::Right;
        else if (word == "qj" || word == "qd")
            s.alignment = Alignment::Justify;
        else if (word == "deff")
            defaultFont_ = value;
        else
            return false;
        return true;
    }

    // \pard also leaves the table; a following \intbl brings the paragraph back into it.
    static void ResetParagraph(GroupState& s) {
        s.alignment = Alignment::Left;
        s.inTable = false;
    }

    // Resets the character format; a hyperlink is no character format and goes on.
    static void PlainFormat(GroupState& s) {
        // Font -1 and colour 0 then resolve to the default font and the automatic colour.
        s.format = CharFormat{.halfPoints = kRtfDefaultHalfPoints, .link = s.format.link};
        s.font = -1;
        s.color = 0;
        s.hidden = false;
    }

    // --- tables -------------------------------------------------------------------------------
    // A table is a run of rows; a row's cells are defined by \trowd ... \cellx, and its paragraphs
    // carry \intbl. The definition in force when \row ends the row is the one that counts.
    bool TableWord(GroupState& s, std::string_view word, int value) {
        if (word == "intbl") {
            // \intbl marks only the group's state; whether the paragraph is in a table is decided
            // when it ends.
            s.inTable = true;
        } else if (word == "trowd") {
            // \trowd starts a new definition; without one, a row keeps the edges of the row before
            // it.
            rowLeft_ = 0;
            rowRights_.clear();
        } else if (word == "trleft") {
            rowLeft_ = std::clamp(value, -kMaxTwips, kMaxTwips);
        } else if (word == "cellx") {
            // Edges beyond kMaxCells are dropped, and each edge is clamped to plus or minus
            // kMaxTwips.
            if (rowRights_.size() < kMaxCells) rowRights_.push_back(std::clamp(value, -kMaxTwips, kMaxTwips));
        } else if (word == "cell") {
            ParagraphBreak(Break::Cell);
        } else if (word == "row") {
            ParagraphBreak(Break::Row);
        } else {
            return false;
        }
        return true;
    }

    void EndCell() {
        // From the 64th cell on, paragraphs join the last cell, which exists since kMaxCells is
        // above zero.
        if (row_.cells.size() < kMaxCells) {
            row_.cells.push_back(TableCell{0, std::move(cell_)});
        } else {
            auto& last = row_.cells.back().paragraphs;
            last.insert(last.end(), std::make_move_iterator(cell_.begin()),
                        std::make_move_iterator(cell_.end()));
        }
        cell_.clear();
    }

    void EndRow() {
        if (!cell_.empty()) EndCell();
        // A row without cells adds nothing to the table.
        if (row_.cells.empty()) return;
        row_.left = rowLeft_;
        // Worked: with left 0, a definition of {2000} and three cells, the edges are 2000, 3440
        // and 4880.
        int right = rowLeft_;
        for (size_t i = 0; i < row_.cells.size(); ++i) {
            // Cells the definition does not cover get the width of an inch each.
            right = i < rowRights_.size() ? rowRights_[i] : std::min(right + 1440, kMaxTwips);
            row_.cells[i].right = right;
        }
        if (!table_) table_ = Table{};
        table_->rows.push_back(std::move(row_));
        row_ = TableRow{};
    }

    void CloseTable() {
        // An unfinished cell or row is closed into the table first.
        if (!cell_.empty() || !row_.cells.empty()) EndRow();
        if (!table_) return;
        // The table becomes one block, placed before the paragraph that closed it.
        document_.blocks.emplace_back(std::move(*table_));
        table_.reset();
    }

    // --- pictures -----------------------------------------------------------------------------
    void PictureWord(std::string_view word, bool hasParam, int value) {
        if (!InPicture()) return;
        PictureState& p = *picture_;
        // A blip word fixes the kind. Size and scale words need a parameter and are clamped only
        // when the picture ends.
        if (word == "pngblip" || word == "jpegblip") {
            p.kind = word == "pngblip" ? Picture::Kind::Png : Picture::Kind::Jpeg;
            p.knownKind = true;
        } else if (word == "emfblip" || word == "wmetafile" || word == "macpict" || word == "dibitmap" ||
                   word == "wbitmap" || word == "pmmetafile") {
            p.kind = Picture::Kind::Other;
            p.knownKind = true;
        } else if (hasParam && word == "picw") {
            p.picw = value;
        } else if (hasParam && word == "pich") {
            p.pich = value;
        } else if (hasParam && word == "picwgoal") {
            p.goalw = value;
        } else if (hasParam && word == "pichgoal") {
            p.goalh = value;
        } else if (hasParam && word == "picscalex") {
            p.scalex = value;
        } else if (hasParam && word == "picscaley") {
            p.scaley = value;
        }
    }

    void PictureByte(char c) {
        const int digit = HexValue(c);
        // Spaces and line breaks inside hex data are skipped here, so a digit pair may be split
        // across them.
        if (digit < 0) return;
        PictureState& p = *picture_;
        if (p.pendingNibble < 0) {
            p.pendingNibble = digit;
        } else {
            // Two digits make one byte: '4' then 'f' give 0x4F.
            p.data.push_back(static_cast<char>(p.pendingNibble * 16 + digit));
            p.pendingNibble = -1;
        }
    }

    void EndPicture(Destination closing) {
        PictureState p = std::move(*picture_);
        picture_.reset();
        // A picture is dropped if no blip word named its kind, or if a star turned its group to
        // Skip.
        if (!p.knownKind || closing != Destination::Picture) return;
        Picture picture;
        picture.kind = p.kind;
        // Pixel sizes are clamped to 0..kMaxTwips as well.
        picture.pixelWidth = std::clamp(p.picw, 0, kMaxTwips);
        picture.pixelHeight = std::clamp(p.pich, 0, kMaxTwips);
        picture.widthTwips = ShownTwips(p.goalw, picture.pixelWidth, p.scalex, p.kind);
        picture.heightTwips = ShownTwips(p.goalh, picture.pixelHeight, p.scaley, p.kind);
        // When the group closed, pos_ was already past its '}', so the copy ends with that brace.
        if (p.kind == Picture::Kind::Other)
            // The group as it came, from its \pict on: what stood before it in the group was no picture.
            picture.data = "{" + std::string(in_.substr(p.rawStart, pos_ - p.rawStart));
        else
            picture.data = std::move(p.data);
        // The picture is added only where visible text would go. A PNG or JPEG with no hex data
        // gives no picture.
        if (picture.data.empty() || !InBody() || state().destination != Destination::Text || state().hidden)
            return;
        AppendRun(Run{Resolve(state()), {}, std::move(picture)});
    }

    // --- font and colour tables ---------------------------------------------------------------
    void FontTableWord(std::string_view word, int value) {
        // Each \f commits the entry before it; the name is then gathered from characters until a
        // literal ';'.
        if (word == "f") {
            CommitFontName();
            fontEntry_ = value;
        }
    }

    // With no pending number the gathered name is discarded; names are trimmed of surrounding
    // spaces.
    void CommitFontName() {
        // The first definition of a number wins, as in the programs that write such tables.
        if (fontEntry_ >= 0 && fonts_.find(fontEntry_) == fonts_.end())
            fonts_[fontEntry_] = fontName_.trimmed();
        fontName_.clear();
        fontEntry_ = -1;
    }

    void ColorTableWord(std::string_view word, int value) {
        const uint32_t component = static_cast<uint32_t>(std::clamp(value, 0, 255));
        // Components are clamped to 0..255: \red255\green128\blue0 gives 0xFF8000.
        if (word == "red")
            colorEntry_.rgb = (colorEntry_.rgb & 0x00FFFF) | (component << 16);
        else if (word == "green")
            colorEntry_.rgb = (colorEntry_.rgb & 0xFF00FF) | (component << 8);
        else if (word == "blue")
            colorEntry_.rgb = (colorEntry_.rgb & 0xFFFF00) | component;
        else
            return;
        // Any component makes the entry a real colour, even \red0 alone.
        colorEntry_.automatic = false;
    }

    // --- text ---------------------------------------------------------------------------------
    // `literal`: the character stood in the file as itself, so a ";" ends a table entry.
    void Character(char16_t ch, bool literal = false) {
        // Any character ends the chance of a starred destination.
        starredFrom_.reset();
        if (!InBody()) return;
        GroupState& s = state();
        switch (s.destination) {
            case Destination::Text:
                if (!s.hidden) AppendText(ch);
                break;
            case Destination::FontTable:
                if (ch == u';' && literal)
                    CommitFontName();
                else
                    fontName_.append(QChar(ch));
                break;
            case Destination::ColorTable:
                if (ch == u';' && literal) {
                    // Entries are numbered in order, so the first ';' gives entry 0, which Resolve
                    // always treats as automatic.
                    colors_.push_back(colorEntry_);
                    colorEntry_ = ColorEntry{};
                }
                break;
            case Destination::FieldInstruction:
                // Characters past kMaxFieldInstruction are dropped.
                if (fieldInstruction_.size() < kMaxFieldInstruction) fieldInstruction_.append(QChar(ch));
                break;
            case Destination::Picture:
            case Destination::Skip:
                break;
        }
    }

    void AppendText(char16_t ch) {
        // The format is resolved only after a change of state or a picture, not for every
        // character. Example: {\b a}{\b b} resolves twice to the same format, so both letters
        // share one run.
        if (dirty_ || paragraph_.runs.empty() || paragraph_.runs.back().IsPicture()) {
            CharFormat format = Resolve(state());
            if (paragraph_.runs.empty() || paragraph_.runs.back().IsPicture() ||
                !(paragraph_.runs.back().format == format))
                paragraph_.runs.push_back(Run{std::move(format), {}, {}});
            dirty_ = false;
        }
        paragraph_.runs.back().text.append(QChar(ch));
    }

    void AppendRun(Run run) {
        paragraph_.runs.push_back(std::move(run));
        // dirty_ makes the text after a picture start its own run.
        dirty_ = true;
    }

    CharFormat Resolve(const GroupState& s) const {
        CharFormat f = s.format;
        // Fonts are looked up when a run starts; an unknown number leaves the name empty, which
        // means the default font.
        auto font = fonts_.find(s.font >= 0 ? s.font : defaultFont_);
        if (font != fonts_.end()) f.fontName = font->second;
        // Index 0, an index past the table, or an automatic entry leaves the run in the automatic
        // colour.
        if (s.color > 0 && static_cast<size_t>(s.color) < colors_.size() && !colors_[s.color].automatic) {
            f.autoColor = false;
            f.color = colors_[s.color].rgb;
        }
        return f;
    }

    void ParagraphBreak(Break kind) {
        // Breaks count only in text, so a \par inside a font table or a skipped group does
        // nothing.
        if (!InBody() || state().destination != Destination::Text) return;
        EndParagraph(kind);
    }

    void EndParagraph(Break kind) {
        // The stack is empty only when Parse flushes the last paragraph after the outermost group
        // has closed; a default state is used then.
        const GroupState& s = stack_.empty() ? GroupState{} : state();
        // \cell and \row put the paragraph in the table even without \intbl.
        const bool inTable = kind != Break::Paragraph || s.inTable;
        if (kind == Break::Row && paragraph_.runs.empty()) {
            // \row closes the row; text after the last \cell, if any, would have made one more cell.
            EndRow();
            dirty_ = true;
            return;
        }
        paragraph_.alignment = s.alignment;
        paragraph_.mark = Resolve(s);
        paragraph_.mark.link.clear();  // a paragraph mark is never part of a link
        // A paragraph outside the table closes any open table first, so the table keeps its place
        // before the paragraph.
        if (inTable) {
            cell_.push_back(std::move(paragraph_));
            if (kind != Break::Paragraph) EndCell();
            if (kind == Break::Row) EndRow();
        } else {
            CloseTable();
            document_.blocks.emplace_back(std::move(paragraph_));
        }
        paragraph_ = Paragraph{};
        dirty_ = true;
    }

    // Longer instructions are cut; a link target is at most half as long, so it always fits.
    static constexpr qsizetype kMaxFieldInstruction = 8192;

    std::string_view in_;
    size_t pos_ = 0;
    size_t wordStart_ = 0;
    bool finished_ = false;
    std::vector<GroupState> stack_;
    int overflow_ = 0;
    int pendingSkip_ = 0;
    // Set when the state may have changed, so the next text resolves its format again.
    bool dirty_ = true;
    std::optional<Destination> starredFrom_;

    std::unordered_map<int, QString> fonts_;
    // The font number used when a group selects none; \deff sets it.
    int defaultFont_ = 0;
    int fontEntry_ = -1;
    QString fontName_;
    std::vector<ColorEntry> colors_;
    ColorEntry colorEntry_;
    std::optional<PictureState> picture_;
    QString fieldInstruction_;

    int rowLeft_ = 0;
    // Right edges of the current row definition, kept until the next \trowd.
    std::vector<int> rowRights_;
    std::vector<Paragraph> cell_;
    TableRow row_;
    std::optional<Table> table_;

    Document document_;
    Paragraph paragraph_;
};

// CRLF, CR and LF each end a paragraph. Each line becomes one paragraph with one run in the
// default format, and an empty line becomes a paragraph with no runs. Example: a, CRLF, LF, b
// gives a, an empty paragraph and b.
Document ReadPlainText(std::string_view bytes) {
    Document document;
    Paragraph paragraph;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            document.blocks.emplace_back(std::move(paragraph));
            paragraph = Paragraph{};
            continue;
        }
        if (paragraph.runs.empty()) paragraph.runs.emplace_back();
        paragraph.runs.back().text.append(
            QChar(static_cast<char16_t>(core::Cp1252ToUnicode(static_cast<unsigned char>(c)))));
    }
    // A last line with no line end is kept, and after a final line end no empty paragraph is
    // added.
    if (!paragraph.runs.empty()) document.blocks.emplace_back(std::move(paragraph));
    return document;
}

}  // namespace

bool LooksLikeRtf(std::string_view bytes) {
    // Only the first five bytes decide; substr keeps shorter input from being read past its end.
    return bytes.substr(0, 5) == "{\\rtf";
}

Document Read(std::string_view bytes) {
    if (!LooksLikeRtf(bytes)) return ReadPlainText(bytes);
    return Reader(bytes).Parse();
}

}  // namespace rtf
