#pragma once
// The class of the GUI class library that a control stands in for ("TPanel", "TFlatButton", "TForm"),
// kept on the control itself. Qt's own class names carry namespaces and say nothing about what a control
// was designed as, so code that addresses controls by their library class (the skin) asks this instead.
//
// Each stand-in's constructor names its class with SetLibraryClass, which puts the name in front of the
// names its base classes gave: the list reads from the exact class to its ancestors. A control made to
// stand in for another class of the library replaces the whole list with ReplaceLibraryClass.
#include <QStringList>

class QObject;

namespace gui {

void SetLibraryClass(QObject* object, const char* name);
void ReplaceLibraryClass(QObject* object, const QStringList& exactThenAncestors);
// Exact class first, then its ancestors; empty for a control that stands in for nothing.
QStringList LibraryClasses(const QObject* object);
QString LibraryClass(const QObject* object);  // the exact class, or empty

}  // namespace gui
