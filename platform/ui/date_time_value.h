// The date type of the main program: a day count from 1899-12-30 00:00 as a
// double (the time of day is its fraction, also before that day, where the
// fraction counts forward from the start of the day), with a status; years
// 100 to 9999. Calendar arithmetic is pure; only the conversions from and to
// time_t read the local time zone.
#pragma once

#include <cstdint>
#include <ctime>

namespace ui {

// The fields of a Win32 SYSTEMTIME, in its order.
struct CalendarFields
{
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day_of_week = 0; // 0 Sunday
    std::uint16_t day = 0;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;
};

// A length of time in days, kept to whole seconds.
class DateTimeSpan
{
  public:
    enum class Status { valid, invalid };

    DateTimeSpan() = default;
    explicit DateTimeSpan(double days);
    DateTimeSpan(long days, int hours, int minutes, int seconds);

    Status GetStatus() const { return status_; }
    double GetTotalDays() const { return days_; }
    std::int64_t GetTotalSeconds() const;
    long GetDays() const;
    int GetHours() const;
    int GetMinutes() const;
    int GetSeconds() const;

    DateTimeSpan operator-() const;
    DateTimeSpan operator+(const DateTimeSpan& other) const;
    DateTimeSpan operator-(const DateTimeSpan& other) const;
    bool operator==(const DateTimeSpan& other) const;
    bool operator<(const DateTimeSpan& other) const;

  private:
    friend class DateTimeValue;
    double days_ = 0;
    Status status_ = Status::valid;
};

class DateTimeValue
{
  public:
    enum class Status { valid, invalid };

    // 1899-12-30 00:00:00, valid.
    DateTimeValue() = default;
    // Invalid when a field is out of range or the date does not exist.
    DateTimeValue(int year, int month, int day, int hour, int minute, int second);
    explicit DateTimeValue(const CalendarFields& fields);

    static DateTimeValue FromDays(double days);
    static DateTimeValue FromTimeT(std::time_t t);
    static DateTimeValue Now();

    Status GetStatus() const { return status_; }
    bool IsValid() const { return status_ == Status::valid; }
    double GetDays() const { return days_; }

    // -1 when the value is not valid.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 Sunday .. 7 Saturday

    bool SetDateTime(int year, int month, int day, int hour, int minute, int second);
    bool SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }
    bool GetAsCalendarFields(CalendarFields* fields) const;
    // Local time; false when the value is invalid or out of time_t's range.
    bool GetAsTimeT(std::time_t* t) const;

    DateTimeValue operator+(const DateTimeSpan& span) const;
    DateTimeValue operator-(const DateTimeSpan& span) const;
    DateTimeSpan operator-(const DateTimeValue& other) const;
    bool operator==(const DateTimeValue& other) const;
    bool operator!=(const DateTimeValue& other) const { return !(*this == other); }
    bool operator<(const DateTimeValue& other) const;
    bool operator>(const DateTimeValue& other) const { return other < *this; }
    bool operator<=(const DateTimeValue& other) const { return !(other < *this); }
    bool operator>=(const DateTimeValue& other) const { return !(*this < other); }

  private:
    struct Broken
    {
        int year, month, day, hour, minute, second, day_of_week;
    };
    bool Break(Broken* out) const;
    static DateTimeValue FromSeconds(std::int64_t seconds);
    std::int64_t Seconds() const;

    double days_ = 0;
    Status status_ = Status::valid;
};

// Days in a month of the proleptic Gregorian calendar; 0 for a month out of 1..12.
int DaysInMonth(int year, int month);

} // namespace ui
