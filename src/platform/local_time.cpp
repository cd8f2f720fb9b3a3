// The local wall-clock time, in ISO 8601 with its offset from UTC.
#include "platform/files.h"

#include <cstdio>
#include <ctime>

#include "platform/machine.h"

void PrepareLocalTime() {
    tzset();
    char ignored[kLocalTimeChars + 1];
    LocalTimeText(ignored);  // the C library loads the zone on its first use
}

bool LocalTimeText(char (&out)[kLocalTimeChars + 1]) {
    const time_t now = gMachine && gMachine->WallClock ? time_t(gMachine->WallClock()) : time(nullptr);
    struct tm local;
    if (now == time_t(-1) || !localtime_r(&now, &local)) return false;
    // strftime's %z gives +0100; ISO 8601's extended form wants +01:00.
    char zone[8];
    if (strftime(out, sizeof out, "%Y-%m-%dT%H:%M:%S", &local) != 19 ||
        strftime(zone, sizeof zone, "%z", &local) != 5)
        return false;
    std::snprintf(out + 19, sizeof out - 19, "%.3s:%.2s", zone, zone + 3);
    return true;
}
