// Pins the C runtime's time zone (TZ) for one test and restores it after.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

namespace test_support {

class ScopedTimeZone
{
  public:
    explicit ScopedTimeZone(const char* zone)
    {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        if (had_)
            old_ = old;
        Put(zone);
    }
    ~ScopedTimeZone() { Put(had_ ? old_.c_str() : ""); }

  private:
    static void Put(const char* zone)
    {
#ifdef _WIN32
        _putenv_s("TZ", zone);
        _tzset();
#else
        setenv("TZ", zone, 1);
        tzset();
#endif
    }

    bool had_ = false;
    std::string old_;
};

} // namespace test_support
