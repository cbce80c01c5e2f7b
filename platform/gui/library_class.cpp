/*
 * Keeps a control's library class names as a string-list dynamic property on the object itself, so
 * any QObject can carry them without a common base; the setters write that property and the
 * readers fetch it back.
 */
#include "platform/gui/library_class.h"

#include <QObject>
#include <QVariant>

namespace gui {

namespace {
constexpr const char* kProperty = "LibraryClass";
}

void SetLibraryClass(QObject* object, const char* name) {
    QStringList classes = LibraryClasses(object);
    // Base constructors run first, so prepending here puts the most derived class in front.
    classes.prepend(QString::fromLatin1(name));
    object->setProperty(kProperty, classes);
}

void ReplaceLibraryClass(QObject* object, const QStringList& exactThenAncestors) {
    object->setProperty(kProperty, exactThenAncestors);
}

QStringList LibraryClasses(const QObject* object) {
    return object ? object->property(kProperty).toStringList() : QStringList();
}

QString LibraryClass(const QObject* object) {
    const QStringList classes = LibraryClasses(object);
    return classes.isEmpty() ? QString() : classes.front();
}

}  // namespace gui
