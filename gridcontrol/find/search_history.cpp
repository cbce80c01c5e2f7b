#include "gridcontrol/find/search_history.h"

#include <sstream>

#include "platform/core/profile.h"
#include "platform/core/safe_file.h"
#include "platform/gui/text.h"

namespace gridcontrol {

SearchHistory::SearchHistory(std::string folder, std::string fileName, std::string autoKey)
    : folder_(std::move(folder)), fileName_(std::move(fileName)), autoKey_(std::move(autoKey)) {}

bool SearchHistory::ReadAuto() const {
    try {
        return core::IniFile(AutoPath()).ReadBool(kAutoSection, autoKey_, true);
    } catch (...) {
        return true;
    }
}

void SearchHistory::WriteAuto(bool on) const {
    try {
        core::IniFile(AutoPath()).WriteBool(kAutoSection, autoKey_, on);
    } catch (...) {
    }
}

QStringList ParseHistoryLines(const std::string& bytes) {
    QStringList terms;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        terms.append(gui::ToQString(line));
    }
    return terms;
}

QStringList SearchHistory::ReadTerms() const {
    std::string bytes;
    if (core::ReadRegularFile(HistoryPath(), bytes) != 0) return {};
    return ParseHistoryLines(bytes);
}

QStringList SearchHistory::Remember(const QString& term, const QStringList& terms) const {
    if (terms.contains(term, Qt::CaseInsensitive)) return terms;
    QStringList kept = terms.mid(0, kHistoryTermsKept);
    kept.prepend(term);
    std::string bytes;
    for (const QString& t : kept) bytes += gui::FromQString(t) + "\r\n";
    // The history file sits in a folder other users may write: replaced through a new file, never
    // written through a name someone planted. A history that cannot be saved is only not remembered.
    core::SaveFileSafely(HistoryPath(), bytes);
    return kept;
}

}  // namespace gridcontrol
