"""Times the peers of bench_signal on the samples that it wrote: 16-bit pairs in the file named first.

Prints milliseconds, one figure to a line: the two running medians of one component, then the band filter over both.
"""
import sys
import timeit

import bottleneck
import numpy
import scipy.signal

pairs = numpy.fromfile(sys.argv[1], numpy.int16).reshape(-1, 2)
horz, vert = (numpy.ascontiguousarray(part, numpy.float32) for part in pairs.T)
taps = scipy.signal.firwin(251, [100, 1000], pass_zero=False, fs=12500).astype(numpy.float32)

for work in (
    lambda: bottleneck.move_median(horz, 31),
    lambda: bottleneck.move_median(horz, 25001),
    lambda: [scipy.signal.oaconvolve(part, taps, "same") for part in (horz, vert)],
):
    print(1000 * min(timeit.repeat(work, number=1, repeat=7)))
