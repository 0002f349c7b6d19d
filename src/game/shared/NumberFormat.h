#pragma once
// How the menu writes numbers. Coin balances and prices use the pattern "#,#": digits grouped
// by threes with the device's group separator and no leading zeros, so 0 gives the empty
// text (callers that must show 0 write it plainly). Mission numbers use "00": at least two
// digits.

#include <string>
#include <string_view>

namespace th {

// "#,#" with the given separator: 1234567 -> "1,234,567", 999 -> "999", 0 -> "", and a
// negative value keeps its minus sign ("-1,000").
std::string FormatGrouped(long long value, std::string_view separator);
// "#,#" with DeviceGroupSeparator().
std::string FormatGrouped(long long value);

// The thousands separator of the locale's LC_NUMERIC category ("" names the device's own, as
// the environment sets it through LC_ALL, LC_NUMERIC or LANG). The C and POSIX locales have
// none, and a locale that is not installed cannot be asked; both give ",".
std::string GroupSeparatorOf(const char* localeName);
// GroupSeparatorOf(""), read once per run.
const std::string& DeviceGroupSeparator();

// "00": 1 -> "01", 40 -> "40", 100 -> "100".
std::string FormatTwoDigits(int value);

} // namespace th
