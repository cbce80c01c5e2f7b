#pragma once
// Order lines in the host's format for the benchmarks: the sixteen columns of the order grid and the second
// line, with texts, amounts and the occasional text row as real orders have them.
#include <string>

namespace bench {

inline std::string OrderLines(int count) {
    const char* names[] = {"TColumn-1",     "Pos.",         "Stueck",        "Einheit",
                           "Bezeichnung1",  "Bezeichnung2", "BestellNummer", "Seriennummer",
                           "Artikelnummer", "Einzelbetrag", "Steuer",        "SummeBetrag",
                           "intern",        "ID_Artikel",   "benutzer",      "Rabatt"};
    std::string s = "\"@@DATADEF START@@\"\r\n";
    for (const char* n : names) s += std::string("\"") + n + "\"\r\n";
    s += "\"SecondField\"\r\n\"@@DATADEF END@@\"\r\n";
    for (const char* n : names) s += std::string("\"") + n + "\",";
    s += "\"SecondField\",\r\n";
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        s += std::string(i % 25 == 0 ? "\"t\"," : "\"\",") + "\"" + n + "\",\"" + std::to_string(i % 17 + 1) +
             "\",\"m\xB2\",\"Position " + std::to_string(i * 7919 % 100003) +
             " Wandfliesen verlegen\",\"\",\"\",\"\",\"A-" + std::to_string(i * 31 % 977) +
             "\",\"38,90\",\"7\",\"" + std::to_string(i % 400) + ",25\",\"\",\"" + n + "\",\"\",\"\",\"" +
             (i % 3 == 0 ? "inkl. Kleber und Fugenmasse" : "") + "\",\r\n";
    }
    return s;
}

}  // namespace bench
