/*
 * Stateless searches and checks over a pick-list's items, each returning an item index or -1, or
 * an error code or 0. The typed-letter search runs up to three scans through one wrap-around
 * helper. Completion, exact lookup and stepping scan plainly from the first item.
 */
#include "gridcontrol/editors/pick_list_search.h"

#include <algorithm>
#include <functional>

namespace gridcontrol {

namespace {

// The first item after `current`, going round to `current` itself, that `match` accepts.
int FindFrom(const QStringList& items, int current, const std::function<bool(const QString&)>& match) {
    const int n = static_cast<int>(items.size());
    for (int i = 1; i <= n; ++i) {
        // The double modulo keeps a current of -1 valid. With n = 3 it visits 0, 1, 2, and with
        // current 2 it visits 0, 1, then 2 last.
        const int index = ((current + i) % n + n) % n;
        if (match(items[index])) return index;
    }
    return -1;
}

}  // namespace

int SearchByChar(const QStringList& items, int current, QChar ch, bool readOnly) {
    // A read-only edit finds nothing, so every scan is skipped.
    if (readOnly || items.isEmpty() || ch.isNull()) return -1;
    const QChar upper = ch.toUpper();
    const int first = FindFrom(
        items, current, [&](const QString& item) { return !item.isEmpty() && item[0].toUpper() == upper; });
    if (first >= 0) return first;
    if (ch == u' ')
        return FindFrom(items, current, [](const QString& item) { return item.trimmed().isEmpty(); });
    // The fallback accepts any item that contains the letter, ignoring case.
    return FindFrom(items, current, [&](const QString& item) { return item.toUpper().contains(upper); });
}

int CompletionIndex(const QStringList& items, const QString& text) {
    if (text.size() <= 2) return -1;
    for (int i = 0; i < items.size(); ++i)
        if (items[i].startsWith(text, Qt::CaseInsensitive)) return i;
    return -1;
}

int FindExact(const QStringList& items, const QString& text) {
    for (int i = 0; i < items.size(); ++i)
        if (items[i].compare(text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int StepIndex(const QStringList& items, int current, const QString& text, int delta) {
    if (items.isEmpty()) return -1;
    const int from = current >= 0 ? current : FindExact(items, text);
    // With no current item and no exact match, from is -1: Down gives 0, and Up gives -2, clamped
    // to 0.
    return std::clamp(from + delta, 0, static_cast<int>(items.size()) - 1);
}

int ValidateEditText(const QString& text, bool readOnly, bool canEmpty) {
    return !readOnly && !canEmpty && text.trimmed().isEmpty() ? kErrEmptyNotAllowed : 0;
}

int ValidatePickListText(const QString& text, bool readOnly, bool canEmpty, bool listOnly, int itemIndex) {
    if (int code = ValidateEditText(text, readOnly, canEmpty)) return code;
    // A blank text passes the list check, so in the list-only style emptiness is decided by
    // canEmpty alone.
    return listOnly && !text.trimmed().isEmpty() && itemIndex < 0 ? kErrNotInList : 0;
}

}  // namespace gridcontrol
