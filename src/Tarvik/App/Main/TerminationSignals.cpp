/*
 * Carries a signal into the event loop through an eventfd: the signal handler does no more than
 * write to it, and the notifier that watches it runs the callback as ordinary code.
 */
#include "Tarvik/App/Main/TerminationSignals.h"

#include <csignal>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

constinit int wakeUp = -1;

void handleWith(void (*handler)(int))
{
    std::signal(SIGTERM, handler);
    std::signal(SIGINT, handler);
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> handler)
{
    wakeUp = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    notifier.setSocket(wakeUp);
    notifier.setEnabled(true);
    QObject::connect(&notifier, &QSocketNotifier::activated, [this, handler = std::move(handler)] {
        // The count is never read, so the descriptor stays readable and the notifier would fire
        // again and again. Turning it off also means the callback runs once at most.
        notifier.setEnabled(false);
        handler();
    });
    handleWith([](int) { eventfd_write(wakeUp, 1); });
}

TerminationSignals::~TerminationSignals()
{
    // The default handlers go back in first, so that a signal from here on does not write to a
    // closed descriptor.
    handleWith(SIG_DFL);
    notifier.setEnabled(false);
    close(wakeUp);
}
