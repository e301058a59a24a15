/*
 * Defines the libgpiod functions the unit calls, so that they act on testChip instead of hardware.
 * Tests set levels and queue edges on its lines, and counters make a given number of calls fail.
 */
#include "FakeGpio.h"

#include <gpiod.h>
#include <sys/eventfd.h>

gpiod_chip testChip;

// In semaphore mode each read takes one edge, so three queued edges give three events; otherwise
// one read would take them all.
gpiod_line::gpiod_line() : events(eventfd(0, EFD_SEMAPHORE)) {}

void gpiod_line::set(int newLevel, int edges)
{
    // Set before the edges are queued, so a reader woken by one finds the new level.
    level = newLevel;
    eventfd_write(events, edges);
}

gpiod_chip* gpiod_chip_open_lookup(const char*)
{
    return &testChip;
}
void gpiod_chip_close(gpiod_chip*) {}
gpiod_line* gpiod_chip_get_line(gpiod_chip* chip, unsigned offset)
{
    // Creates the line on first use. Map entries do not move, so the pointer stays valid.
    return &chip->lines[offset];
}
int gpiod_line_get_value(gpiod_line* line)
{
    if (line->failingReads > 0) {
        --line->failingReads;
        return -1;
    }
    return line->level;
}
int gpiod_line_event_get_fd(gpiod_line* line)
{
    return line->events;
}
int gpiod_line_request_both_edges_events_flags(gpiod_line* line, const char*, int flags)
{
    if (line->failingRequests > 0) {
        --line->failingRequests;
        return -1;
    }
    line->flags = flags;
    return 0;
}
int gpiod_line_event_read(gpiod_line* line, gpiod_line_event*)
{
    eventfd_t edge = 0;
    const int read = eventfd_read(line->events, &edge);
    // The edge has been consumed by now, so a failed read loses it.
    if (line->failingEdges > 0) {
        --line->failingEdges;
        return -1;
    }
    return read;
}
