#pragma once
// The find bar's memory: the terms searched for, one per line in a text file of their own, and whether
// the term box's check box (the auto setting) was on, in "SearchAutoHistory.INI", section "AUTO", under
// a key that the form names. Both files lie in one folder, the running program's. Reading or writing
// them never fails to the caller: a file that cannot be read is no history, one that cannot be written
// is left as it was.
#include <QStringList>
#include <string>

namespace gridcontrol {

inline constexpr const char* kAutoHistoryFile = "SearchAutoHistory.INI";
inline constexpr const char* kAutoSection = "AUTO";
// A new term goes on top of the first 20 terms kept.
inline constexpr int kHistoryTermsKept = 20;

class SearchHistory {
  public:
    // folder with a trailing separator; fileName: the history file's name in it.
    SearchHistory(std::string folder, std::string fileName, std::string autoKey);

    // The stored auto setting; true when none is stored.
    bool ReadAuto() const;
    void WriteAuto(bool on) const;
    // The terms of the history file; empty when it is missing or unreadable.
    QStringList ReadTerms() const;
    // The list after searching for `term`: unchanged when the term is in it already (letter case aside),
    // else the term on top of the first 20 terms. A changed list is written to the history file.
    QStringList Remember(const QString& term, const QStringList& terms) const;

    std::string HistoryPath() const { return folder_ + fileName_; }
    std::string AutoPath() const { return folder_ + kAutoHistoryFile; }

  private:
    std::string folder_;
    std::string fileName_;
    std::string autoKey_;
};

// The terms of a history file's bytes: one per line, CR LF or LF, in the ANSI code page; a last empty
// line is no term.
QStringList ParseHistoryLines(const std::string& bytes);

}  // namespace gridcontrol
