/*
 * Builds the process-wide NumberSettings from a profile file. ReadNumberSettings sets fixed
 * defaults first, then lets the currency and country sections override them. Each reader silently
 * keeps whatever it reached before an error. Current holds the single instance in a function-local
 * static, read once from the executable's directory. Settings hands out that instance by
 * reference, and ResetSettings overwrites it in place, so references taken earlier see the new
 * values.
 */
#include "numbers/number_settings.h"

#include "platform/core/paths.h"
#include "platform/core/profile.h"

namespace numbers {

namespace {

std::string WithLeadingBlank(const std::string& s) {
    // An empty text becomes a single blank, "SFr" becomes " SFr", and " SFr" stays as it is.
    return !s.empty() && s[0] == ' ' ? s : " " + s;
}

// Currency symbols; an error leaves what was reached so far.
void ReadCurrencySymbols(const core::IniFile& ini, NumberSettings& s) {
    try {
        s.EuroSymbol = std::string(" \x80");
        s.CurrencyString = s.CurrencySuffix = s.EuroSymbol;
        std::string value = ini.ReadString("EUCHAR", "VALUE", "");
        if (!value.empty()) s.EuroSymbol = s.CurrencyString = s.CurrencySuffix = value;
        // Checked after VALUE, so a set NULL flag empties all three strings whatever VALUE held.
        if (ini.ReadBool("EUCHAR", "NULL", false)) s.EuroSymbol = s.CurrencyString = s.CurrencySuffix = "";
        // A missing EURO key counts as 1, so only an explicit 0 takes this branch.
        if (!ini.ReadBool("COUNTRY", "EURO", true)) {
            std::string swiss = ini.ReadString("CH-CHAR", "VALUE", "");
            s.CurrencyString = s.CurrencySuffix = !swiss.empty() ? swiss : std::string(" SFr\".\"");
        } else {
            s.CurrencyString = s.CurrencySuffix = s.EuroSymbol;
        }
        s.CurrencyString = WithLeadingBlank(s.CurrencyString);
        s.CurrencySuffix = WithLeadingBlank(s.CurrencySuffix);
    } catch (...) {
    }
}

void ReadCountrySettings(const core::IniFile& ini, NumberSettings& s) {
    try {
        bool euro = ini.ReadBool("COUNTRY", "EURO", true);
        // Euro gives ',' and '.'; otherwise '.' and '\'' with FiveRappen switched on.
        s.DecimalSeparator = euro ? ',' : '.';
        s.ThousandSeparator = euro ? '.' : '\'';
        s.FiveRappen = !euro;
        int decimals = ini.ReadInteger("COUNTRY", "NACHKOMMA3", 0);
        // Any other value, including the fallback 0 for a missing key, gives 0; for example 3
        // gives 0.
        s.UnitPriceDecimals = decimals == 1 || decimals == 4 ? decimals : 0;
    } catch (...) {
    }
}

NumberSettings& Current() {
    static NumberSettings settings =
        ReadNumberSettings(core::FindFileNoCase(core::ExecutableDir(), "ALTEURO.INI"));
    return settings;
}

// The settings are fixed when the library is loaded, not when a number is first formatted.
[[maybe_unused]] const bool kReadAtLoad = (Current(), true);

}  // namespace

NumberSettings ReadNumberSettings(const std::string& iniFileName) {
    NumberSettings s;
    core::IniFile ini(iniFileName);
    s.FiveRappen = false;
    s.UnitPriceDecimals = 0;
    ReadCurrencySymbols(ini, s);
    // Replaces the CurrencyString that ReadCurrencySymbols set, so from here on only
    // CurrencySuffix keeps a non-euro text.
    s.CurrencyString = s.EuroSymbol;
    s.CurrencyFormat = 1;
    s.NegCurrFormat = 5;
    s.ThousandSeparator = '.';
    s.DecimalSeparator = ',';
    s.CurrencyDecimals = 2;
    s.DateSeparator = '.';
    // Runs last, so its separators override the fixed ones set just above.
    ReadCountrySettings(ini, s);
    return s;
}

NumberSettings& Settings() {
    return Current();
}

void ResetSettings(const NumberSettings& settings) {
    // Assigns into the static object itself rather than replacing it.
    Current() = settings;
}

}  // namespace numbers
