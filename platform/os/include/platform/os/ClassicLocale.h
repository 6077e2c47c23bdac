#pragma once

namespace platform::os {

/// strtod in the "C" locale: '.' is the decimal point whatever locale the
/// host set. end receives the first character not consumed. Any thread.
double parseDoubleClassic(const char* text, char** end) noexcept;
/// strtol in the "C" locale (base as strtol's). Any thread.
long parseLongClassic(const char* text, char** end, int base) noexcept;

/// Switches the calling thread to the "C" locale for the object's lifetime,
/// so that printf-style calls format with '.'. Thread-local: other threads
/// keep theirs. The "C" locale is created once per process.
class ClassicLocaleScope {
public:
    ClassicLocaleScope() noexcept;
    ~ClassicLocaleScope();
    ClassicLocaleScope(const ClassicLocaleScope&) = delete;
    ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

private:
    void* mPrevious; // the thread's locale before (a locale_t)
};

} // namespace platform::os
