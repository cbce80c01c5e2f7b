/*
 * Joins the grid and the control interfaces into the one factory Qt consults, installed once per
 * process.
 */
#include "gridcontrol/access/factory.h"

#include <QAccessible>

#include "gridcontrol/access/control_accessible.h"
#include "gridcontrol/access/grid_accessible.h"

namespace gridcontrol::access {
namespace {

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    if (QAccessibleInterface* grid = MakeGridAccessible(className, object)) return grid;
    return MakeControlAccessible(className, object);
}

}  // namespace

void InstallAccessibility() {
    // A function-local static is initialised only once, so installFactory runs on the first call
    // alone.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

}  // namespace gridcontrol::access
