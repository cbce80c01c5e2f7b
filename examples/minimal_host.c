/* A complete, minimal host for the Vorlux calc module, in plain C.
 *
 *   cc minimal_host.c $(pkg-config --cflags --libs vorlux)       (or: make, with the Makefile beside it)
 *   ./a.out $(pkg-config --variable=module vorlux)                 (needs a screen)
 *
 * Where nobody sees the window (QT_QPA_PLATFORM=offscreen) the module refuses the call unless something
 * drives the window from inside the process and VORLUX_DRIVEN_BY_HOST=1 is set.
 *
 * It does what a host program does when its user picks the module: create the exchange area, write the
 * parameter table into it (the order's settings and two order lines, uncompressed), load the module,
 * call CalcModuleRun on this thread, and read the table that comes back. The module shows its window and
 * waits for the user; when the user accepts, the table holds the row ACTION = WRITE and the changed DATA.
 * Exit status: 0 when the module accepted, 1 when the user cancelled, 2 on errors. */
#define _POSIX_C_SOURCE 200809L
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vorlux/vorlux.h>

/* Order lines as the module reads them: a column block, a header line, then one line per row; every
 * field quoted, every line ending in a comma and CR LF. Column 0 is the row kind ("" for an article). */
static const char *const kColumns[] = {
    "TColumn-1", "Pos.", "Stueck", "Einheit", "Bezeichnung1", "Bezeichnung2", "BestellNummer",
    "Seriennummer", "Artikelnummer", "Einzelbetrag", "Steuer", "SummeBetrag", "intern", "ID_Artikel",
    "benutzer", "Rabatt", "SecondField"};
static const char *const kRows[][17] = {
    {"", "1", "12,5", "m2", "Wandfliesen", "", "", "", "A-100", "38,90", "7", "486,25", "", "", "", "", ""},
    {"", "2", "3", "Stk", "Eckschiene", "", "", "", "A-200", "4,20", "7", "12,60", "", "", "", "", ""},
};

static void append(char **text, size_t *len, const char *s) {
    size_t n = strlen(s);
    *text = realloc(*text, *len + n + 1);
    memcpy(*text + *len, s, n + 1);
    *len += n;
}

static char *order_lines(void) {
    char *t = NULL;
    size_t len = 0;
    size_t columns = sizeof kColumns / sizeof kColumns[0];
    append(&t, &len, "\"@@DATADEF START@@\"\r\n");
    for (size_t c = 0; c < columns; ++c) {
        append(&t, &len, "\"");
        append(&t, &len, kColumns[c]);
        append(&t, &len, "\"\r\n");
    }
    append(&t, &len, "\"@@DATADEF END@@\"\r\n");
    for (size_t c = 0; c < columns; ++c) {
        append(&t, &len, "\"");
        append(&t, &len, kColumns[c]);
        append(&t, &len, "\",");
    }
    append(&t, &len, "\r\n");
    for (size_t r = 0; r < sizeof kRows / sizeof kRows[0]; ++r) {
        for (size_t c = 0; c < columns; ++c) {
            append(&t, &len, "\"");
            append(&t, &len, kRows[r][c]);
            append(&t, &len, "\",");
        }
        append(&t, &len, "\r\n");
    }
    return t;
}

/* Binary payloads travel as text: the bytes as one bit stream (least significant bit first), cut into
 * groups of 6 bits, each group g written as the character g + 32. */
static char *encode_binary(const char *bytes, size_t n) {
    char *out = malloc((4 * n + 2) / 3 + 1), *p = out;
    uint32_t bits = 0;
    int have = 0;
    for (size_t i = 0; i < n; ++i) {
        bits |= (uint32_t)(unsigned char)bytes[i] << have;
        have += 8;
        while (have >= 6) {
            *p++ = (char)((bits & 63) + 32);
            bits >>= 6;
            have -= 6;
        }
    }
    if (have > 0) *p++ = (char)((bits & 63) + 32);
    *p = 0;
    return out;
}

/* A quoted field with inner quotation marks doubled (the encoded payload may contain them). */
static void append_quoted(char **text, size_t *len, const char *s) {
    append(text, len, "\"");
    for (; *s; ++s) append(text, len, *s == '"' ? "\"\"" : (char[]){*s, 0});
    append(text, len, "\"");
}

static char *parameter_table(void) {
    static const char *const kParams[][2] = {{"Netto", "1"},         {"DM", "0"},
                                             {"CPSTEUERHIGH", "19"}, {"CPSTEUERLOW", "7"},
                                             {"ADRESSNAME", "Bau GmbH"}, {"CalcFileName", "K1.CAL"}};
    char *t = NULL;
    size_t len = 0;
    append(&t, &len, "\"Ident\",\"ValueA\",\"ValueB\",\r\n");
    for (size_t i = 0; i < sizeof kParams / sizeof kParams[0]; ++i) {
        append_quoted(&t, &len, kParams[i][0]);
        append(&t, &len, ",,");
        append_quoted(&t, &len, kParams[i][1]);
        append(&t, &len, ",\r\n");
    }
    char *lines = order_lines();
    char *encoded = encode_binary(lines, strlen(lines));
    append(&t, &len, "\"DATA\",");
    append_quoted(&t, &len, encoded);
    append(&t, &len, ",,\r\n");
    free(lines);
    free(encoded);
    return t;
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s /path/to/Vorlux.so\n", argv[0]);
        return 2;
    }
    char name[64];
    snprintf(name, sizeof name, "/VorluxHost%ld", (long)getpid());

    /* 1. The exchange area: a named shared-memory object of VORLUX_AREA_SIZE bytes (the module maps exactly
     *    that many), the table text from offset 0, zero bytes behind it. */
    int fd = shm_open(name, O_CREAT | O_EXCL | O_RDWR, 0600);
    if (fd < 0 || ftruncate(fd, VORLUX_AREA_SIZE) != 0) return perror("area"), 2;
    char *area = mmap(NULL, VORLUX_AREA_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (area == MAP_FAILED) return perror("mmap"), 2;
    char *table = parameter_table();
    if (strlen(table) >= VORLUX_AREA_SIZE) return fprintf(stderr, "order too large\n"), 2;
    memcpy(area, table, strlen(table));
    free(table);

    /* 2. Load the module and call its one export with the area's name, on this (the GUI) thread. */
    void *module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!module) return fprintf(stderr, "%s\n", dlerror()), 2;
    VorluxCalcModuleRun run = (VorluxCalcModuleRun)dlsym(module, VORLUX_ENTRY_NAME);
    if (!run) return fprintf(stderr, "no %s\n", VORLUX_ENTRY_NAME), 2;
    int32_t result = run(name); /* returns when the module's window has closed: VORLUX_RESULT_DONE */

    /* 3. Read the answer: an accepted call adds the row "ACTION" with "WRITE" and rewrites "DATA". */
    int accepted = strstr(area, VORLUX_ACTION_WRITE_ROW) != NULL;
    printf("CalcModuleRun returned %d; %s\n", result, accepted ? "accepted: ACTION = WRITE" : "cancelled");
    munmap(area, VORLUX_AREA_SIZE);
    close(fd);
    shm_unlink(name);
    /* The module stays loaded: it keeps its windowing state for the life of the process. */
    return accepted ? 0 : 1;
}
