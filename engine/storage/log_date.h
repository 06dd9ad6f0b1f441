// The device log's calendar date: year, month and day, compared in that
// order. A date that fails the range check keeps its previous value.
#pragma once

namespace storage {

class CTQDate
{
  public:
    virtual ~CTQDate() = default;

    // Year 1000..9999, month 1..12, day 1..31 (the day is not checked
    // against the month); anything else leaves the date unchanged.
    bool Set(int year, int month, int day);

    bool IsBefore(const CTQDate& other) const;
    bool IsAfter(const CTQDate& other) const { return other.IsBefore(*this); }

    int year() const { return year_; }
    int month() const { return month_; }
    int day() const { return day_; }

  private:
    int year_ = 1000;
    int month_ = 1;
    int day_ = 1;
};

} // namespace storage
