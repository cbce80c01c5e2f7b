#!/usr/bin/env python3
"""Writes the order-line inputs of the render tests (run from this folder; the expected pictures are
made by the render tests themselves with VORLUX_UPDATE_RENDER=1)."""
COLUMNS = ["TColumn-1", "Pos.", "Stueck", "Einheit", "Bezeichnung1", "Bezeichnung2", "BestellNummer",
           "Seriennummer", "Artikelnummer", "Einzelbetrag", "Steuer", "SummeBetrag", "intern", "ID_Artikel",
           "benutzer", "Rabatt"]


def esc(t):
    return t.replace("%", "%%").replace("\n", "%n").replace("\r", "%c")


def q(t):
    return '"' + t.replace('"', '""') + '"'


def encode(text):
    # Windows-1252, with the row marker byte 0x81 that the code page leaves undefined kept as it is.
    return bytes(0x81 if c == "\x81" else c.encode("cp1252")[0] for c in text)


def payload(rows):
    out = [q("@@DATADEF START@@")] + [q(c) for c in COLUMNS] + [q("SecondField"), q("@@DATADEF END@@")]
    out.append(",".join(q(c) for c in COLUMNS) + "," + q("SecondField") + ",")
    for cells, second in rows:
        cells = cells + [""] * (len(COLUMNS) - len(cells))
        out.append(",".join(q(esc(c)) for c in cells) + "," + q(esc(second)) + ",")
    return encode("\r\n".join(out) + "\r\n")


def art(kind, pos, qty, unit, text, price, tax="19", disc="", second=""):
    return [kind, pos, qty, unit, text, "", "", "", "A-" + pos, price, tax, "", "", pos, "", disc], second


KINDS = [
    (["t", "", "", "", "Titel der Gruppe", "", "", "", "", "12,5"], ""),
    art("", "1", "2", "Stk", "Artikel", "10,5"),
    art("d", "2", "1,5", "m", "Artikel d", "3"),
    art("*", "3", "4", "h", "Stunden", "52"),
    (["a", "4", "", "", "Alternative", "", "", "", "", "7"], ""),
    (["-", "", "", "", "Zwischentext", "", "", "", "", ""], ""),
    (["\x81", "", "", "", "Klammer", "", "", "", "", ""], ""),
    art("dh", "5", "1", "Stk", "markiert h", "1"),
    art("d p", "6", "1", "Stk", "rot markiert", "2"),
    art("dhg", "7", "1", "Stk", "gr\xfcn markiert", "3"),
]

SECOND = [
    art("", "1", "1", "Stk", "kurz", "1", second="eine Zeile"),
    art("", "2", "1", "Stk", "lang", "2", second="ein langer zweiter Text, der in der schmalen Spalte "
        "umbricht und abgeschnitten wird"),
    art("", "3", "1", "Stk", "ohne", "3"),
]

MASKS = [
    art("", "1", "16", "Stk", "Zahl", "16", tax="16"),
    art("", "2", "2,5", "Stk", "Steuer als Text", "1.234,50", tax="16 %"),
    art("", "3", "0,00", "Stk", "Null", "0,00", tax="0", disc="10"),
    art("", "4", "   ", "Stk", "Leerzeichen", "   ", tax=""),
]

for name, rows in (("kinds", KINDS), ("second_lines", SECOND), ("masks", MASKS)):
    with open(name + ".lines", "wb") as f:
        f.write(payload(rows))
