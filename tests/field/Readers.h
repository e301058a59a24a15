#pragma once

#include "support/Instrument/TestInstrument.h"

#include <QByteArrayList>

/// One way in which bytes from outside reach the instrument.
struct Reader {
    const char* name;
    /// Damaged inputs in the brief round.
    int rounds;
    /// Sound inputs, as the instrument or a PC really makes them.
    QByteArrayList (*seeds)(TestInstrument&);
    /// Reads the bytes and puts what they held to use. False when they were refused.
    bool (*read)(TestInstrument&, const QByteArray&);
};

[[nodiscard]] std::span<const Reader> allReaders();
