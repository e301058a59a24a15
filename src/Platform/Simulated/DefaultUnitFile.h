#pragma once

namespace Platform {

/// The simulated unit's "unit.ini" as it is first written, and the default of every key.
constexpr const char* defaultUnitFile = R"(; What the simulated unit's hardware is doing. Edit it while Tarvik runs.

[power]
battery=87            ; percent
mains=true
battery_hot=false
button=false          ; true while the power button is held

[network]
cable=true
address=127.0.0.1     ; the unit's only address; the PC link has no log-in, so other hosts reach it only by choice

[storage]
free_bytes=           ; internal storage; empty means the real figure
usb_free_bytes=       ; a plugged-in drive, likewise

[system]
serial_number=100427
region=US             ; chooses the language of a new unit

[instrument]
fault=                ; a fault code, raised when it changes
max_sample_rate=
null_fails=false
hold=                 ; H,V in counts: the probe rests at this reading
cpu_celsius=45
)";

} // namespace Platform
