// What the sanitizers are told before they start. Every test program is built with this file itself, because a linker
// takes nothing from a library for a symbol that the sanitizer's own runtime already defines.

#ifdef __SANITIZE_THREAD__
/// What Qt's own threads do among themselves, as when two workers of its pool take turns at its queue, is not ours.
extern "C" const char* __tsan_default_options()
{
    return "ignore_noninstrumented_modules=1";
}

/// Qt is not built for the thread sanitizer, which therefore misses the locks under which a queued call, a posted event
/// or a concurrent task's result changes threads, and those inside Qt's own wait conditions.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:QMetaObject::invokeMethod\n"
           "race:qobjectdefs.h\n"
           "race:qobjectdefs_impl.h\n"
           "race:QCoreApplicationPrivate::sendPostedEvents\n"
           "race:QtConcurrent\n"
           "race:QWaitCondition\n";
}
#endif

#ifdef __SANITIZE_ADDRESS__
/// The leak check follows each thread's dynamic TLS through glibc's `__tls_get_addr`. With glibc 2.36 it can meet the
/// slot of a library that has gone since, and then crashes at the program's end, after every test has passed. Nothing
/// of ours lives there. A program that gives options of its own says this too.
extern "C" __attribute__((weak)) const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

/// Outside the project: GStreamer's PulseAudio device monitor, which Qt Multimedia starts, keeps its PulseAudio context
/// to the end, and GLib allocates for good as it is loaded. Those libraries keep no frame pointers, so the leaks are
/// known by them alone.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libpulse.so.0\nleak:libglib-2.0.so.0\n";
}
#endif
