#pragma once

namespace Platform {

/// The simulated unit's "unit.ini" as it is first written, and the default of every key.
constexpr const char* defaultUnitFile = R"(; What the simulated unit's hardware is doing. Edit it while Tarvik runs.

[power]
battery=87            ; percent
mains=true            ; empty: the line cannot be read, and keeps its last level
battery_hot=false
button=false          ; true while the power button is held
refuse_shutdown=false ; true: the system refuses to switch off or restart

[network]
cable=true
address=127.0.0.1     ; the unit's only address; the PC link has no log-in, so other hosts reach it only by choice
internet=true

[radios]
wifi=present          ; or missing, disabled, locked (cannot be switched), failing
bluetooth=present     ; likewise
out_of_range=         ; names of networks, audio devices and receivers, with commas between

[update]
commit_exit_code=0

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
cpu_celsius=45        ; shuts down at 85, as do the next two
board_celsius=41
system_celsius=38
scan_speed=           ; cm/s; empty means an inspector's pace, 0 stops the probe
encoder_counts=       ; per cm that the wheel really gives; empty means as many as the program expects
scanner_start=false   ; the scanner's buttons: a change to true is one press
scanner_balance=false
remote_viewer=false   ; true while a desktop viewer asks to connect
connected=true        ; false while the link to the acquisition unit is down
refuses=              ; "config" or "start"
failing_test=         ; the self-test that fails, from 0 to 13
)";

} // namespace Platform
