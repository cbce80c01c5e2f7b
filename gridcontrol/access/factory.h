#pragma once
// The accessible side of the module's own controls, for screen readers and other assistive technology:
// the grid family as a table, the flat buttons, the markup label and message box, the calculator. Qt asks
// the installed factory before its own, so the controls that Qt would expose as nameless fillers get an
// interface that says what they are and do. Nothing a sighted user sees changes.
namespace gridcontrol::access {

// Installs the factory once per process; later calls do nothing.
void InstallAccessibility();

}  // namespace gridcontrol::access
