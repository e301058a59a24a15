/*
 * Clamps the length before the offset, so a non-negative `held` keeps `held - length` from falling
 * below zero as the offset's upper bound.
 */
#include "CoreTarvik/Data/ScanWindow.h"

ScanWindow ScanWindow::around(int cursor, int wanted, int held, bool acquiring)
{
    const int length = std::clamp(wanted, 0, held);
    return {length, std::clamp(cursor - (acquiring ? 0 : length / 2), 0, held - length)};
}

ScanWindow ScanWindow::settled(int cursor, int wanted, int held, bool acquiring)
{
    return around(cursor, acquiring ? std::min(wanted, held - cursor) : wanted, held, acquiring);
}
