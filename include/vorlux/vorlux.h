/* The Vorlux calc module as a host sees it: the one function the module exports and the figures of the
 * exchange area a host creates before calling it. Usable from C and C++.
 *
 *   #include <vorlux/vorlux.h>
 *   cc host.c $(pkg-config --cflags --libs vorlux)
 *
 * The module is loaded at run time (dlopen of the installed Vorlux.so, or of the library that
 * VorluxUSERCALC.INI names) and CalcModuleRun is looked up by name; nothing is linked against it. */
#ifndef VORLUX_VORLUX_H
#define VORLUX_VORLUX_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The module's version. */
#define VORLUX_VERSION_MAJOR 1
#define VORLUX_VERSION_MINOR 0
#define VORLUX_VERSION_PATCH 0
#define VORLUX_VERSION "1.0.0"

/* The name of the exported function, for dlsym. */
#define VORLUX_ENTRY_NAME "CalcModuleRun"
/* The module's file name: no "lib" prefix. Its installed path is `pkg-config --variable=module vorlux`. */
#define VORLUX_MODULE_FILE "Vorlux.so"

/* The exchange area: a POSIX shared-memory object that the host creates with at least this many bytes
 * and fills with the parameter table text from offset 0, zero bytes behind it. The module maps exactly
 * this many bytes; an object smaller than that is refused. */
#define VORLUX_AREA_SIZE 1000000

/* The area's name as handed to CalcModuleRun: 8-bit text, zero-terminated; a leading "/" is added when
 * missing. Behind its leading slashes the name has 1 to VORLUX_AREA_NAME_MAX bytes and no further "/":
 * the rules of a shared-memory name on Linux. */
#define VORLUX_AREA_NAME_MAX 255

/* Texts of the parameter table ("Ident" and "ValueB") hold at most this many characters; longer ones are
 * cut when the module reads them. */
#define VORLUX_PARAM_TEXT_MAX 200
/* Limits on the order lines ("DATA") the module takes: inflated size in bytes, and number of lines. An
 * order beyond them is refused with a message, and the area stays as it was. */
#define VORLUX_DATA_INFLATED_MAX (64u * 1024u * 1024u)
#define VORLUX_ORDER_LINES_MAX 1000000

/* The value CalcModuleRun returns: always this one. Whether the user accepted is read from the area. */
#define VORLUX_RESULT_DONE 0
/* An accepted call adds the row with this "Ident" and this "ValueB"; a cancelled call leaves the area byte
 * for byte as the host wrote it. */
#define VORLUX_ACTION_KEY "ACTION"
#define VORLUX_ACTION_WRITE "WRITE"
/* The row that accepted, as it stands in the table text. */
#define VORLUX_ACTION_WRITE_ROW "\"ACTION\",,\"WRITE\","

/* Runs the module on the area of that name, on the calling thread (the process's GUI thread). Returns
 * VORLUX_RESULT_DONE when the module's window has closed; the module catches its own failures. */
typedef int32_t (*VorluxCalcModuleRun)(const char* areaName);
#ifdef __cplusplus
int32_t CalcModuleRun(const char* areaName) noexcept;
#else
int32_t CalcModuleRun(const char* areaName);
#endif

#ifdef __cplusplus
}
#endif

#endif /* VORLUX_VORLUX_H */
