#pragma once

#include <map>

// A GPIO chip cannot be made in a folder, so FakeGpio.cpp takes libgpiod's place in this program.
struct gpiod_line {
    int level = 1;
    int flags = 0;
    int events;
    int failingReads = 0;    ///< So many value reads fail from now on.
    int failingEdges = 0;    ///< So many event reads come short.
    int failingRequests = 0; ///< So many requests of the line are refused.

    gpiod_line();
    /// Moves the line and queues `edges` edges.
    void set(int newLevel, int edges = 1);
};
struct gpiod_chip {
    std::map<unsigned, gpiod_line> lines;
};
extern gpiod_chip testChip;
