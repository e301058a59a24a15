#pragma once

#include <cstdint>

namespace Platform {

/// The order of the answers to requests of one kind that may be under way at once, such as two readings of a radio:
/// one sent before a service went away may well be answered after one sent since. The answer to the newest request
/// taken so far stands, and one to an older request that comes back after it is stale. Of the interface thread.
class NewestAnswer {
public:
    struct Ticket {
        std::uint64_t number = 0;
    };

    /// For a request about to be sent.
    [[nodiscard]] Ticket ask() { return {++asked}; }
    /// True when the answer to that request is to be taken: no newer request has been answered yet.
    [[nodiscard]] bool take(Ticket ticket)
    {
        if (ticket.number <= answered)
            return false;
        answered = ticket.number;
        return true;
    }
    /// What is known from elsewhere now outdates every answer still to come.
    void supersede() { answered = asked = asked + 1; }

private:
    std::uint64_t asked = 0;
    std::uint64_t answered = 0;
};

} // namespace Platform
