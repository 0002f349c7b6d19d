#pragma once
// A wall-clock date and time as the device shows it, to the second, without a time zone, and
// its one text form, "MM/dd/yyyy HH:mm:ss" with ASCII digits whatever the device's language.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace th {

struct LocalDateTime {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;  // 0..23
    int minute = 0;
    int second = 0;

    // The device's clock in its local time zone.
    static LocalDateTime Now();
    // Exactly "MM/dd/yyyy HH:mm:ss": two-digit fields, a four-digit year, a real calendar
    // date; anything else gives nothing.
    static std::optional<LocalDateTime> ParseExact(std::string_view text);
    std::string ToString() const;
    // Seconds from 01/01/1970 00:00:00 on the same wall clock (negative before it).
    int64_t SecondsSinceEpoch() const;
};

// Whole days from `from` to `to`, counted toward zero: 1 day 23 hours is 1, minus 1 day 23
// hours is -1.
int64_t WholeDaysBetween(const LocalDateTime& from, const LocalDateTime& to);

} // namespace th
