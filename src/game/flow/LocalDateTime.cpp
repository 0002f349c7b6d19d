/*
 * Reads the device clock, converts times to and from their fixed text form, and counts days
 * between them. Differences go through a day number computed by integer arithmetic, so no time
 * zone or daylight-saving rule enters.
 */
#include "game/flow/LocalDateTime.h"

#include <cstdio>
#include <ctime>

namespace th {
namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, which puts the leap day last: March 1 becomes day 0 of the
    // year and February 29 day 365.
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years: -1 gives era -1, where
    // plain division would give 0.
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// `count` ASCII digits at `at`, or -1.
int Digits(std::string_view text, size_t at, size_t count) {
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

LocalDateTime LocalDateTime::Now() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::optional<LocalDateTime> LocalDateTime::ParseExact(std::string_view text) {
    // MM/dd/yyyy HH:mm:ss
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    // Read in the struct's order, so the year at offset 6 comes first. A non-digit yields -1,
    // which the range tests below reject.
    LocalDateTime t{Digits(text, 6, 4), Digits(text, 0, 2), Digits(text, 3, 2),
                    Digits(text, 11, 2), Digits(text, 14, 2), Digits(text, 17, 2)};
    // The month is tested before DaysInMonth uses it as a table index; || stops at the first
    // failure.
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) ||
        t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
        return std::nullopt;
    return t;
}

std::string LocalDateTime::ToString() const {
    char text[40];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", month, day, year, hour, minute, second);
    return text;
}

int64_t LocalDateTime::SecondsSinceEpoch() const {
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

int64_t WholeDaysBetween(const LocalDateTime& from, const LocalDateTime& to) {
    // Integer division truncates toward zero, as a time difference's whole days do.
    return (to.SecondsSinceEpoch() - from.SecondsSinceEpoch()) / 86400;
}

} // namespace th
