#pragma once
// The pick-list edit's searches, as plain functions over its items: the typed-letter search, the
// completion of free text, the Up/Down step through the items, and the exit check of the edit family.
#include <QString>
#include <QStringList>

namespace gridcontrol {

// The edit error codes of the family's exit check.
inline constexpr int kErrEmptyNotAllowed = 60673;
inline constexpr int kErrNotInList = 60674;

// The item a typed letter finds. Starting after `current` and going round to `current` itself: the first
// non-empty item whose first character is the letter (upper case). Without one, and unless read-only,
// the first item in the same order that contains the letter anywhere (for a space: a blank item).
// Starting after the current item lets repeated letters cycle through the matches. -1 when none.
int SearchByChar(const QStringList& items, int current, QChar ch, bool readOnly);

// The free-text style's completion: the first item that starts with the text (ignoring case), once the
// text is longer than two characters; -1 when none.
int CompletionIndex(const QStringList& items, const QString& text);

// Up (-1) or Down (+1) with the list closed: from the current item, or from the first item equal to the
// text when none is current; held between the first and the last item. -1 for an empty list.
int StepIndex(const QStringList& items, int current, const QString& text, int delta);

// The first item equal to the text, ignoring case; -1 when none.
int FindExact(const QStringList& items, const QString& text);

// The family's exit check: a blank text where empty is not allowed (60673), and in the list-only style
// a text that is no item (60674); 0 when the text may stay.
int ValidateEditText(const QString& text, bool readOnly, bool canEmpty);
int ValidatePickListText(const QString& text, bool readOnly, bool canEmpty, bool listOnly, int itemIndex);

}  // namespace gridcontrol
