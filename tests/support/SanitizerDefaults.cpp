// What the sanitizers are told before they start, for every test program and tool. Apart from main, which some tools
// have of their own.

#ifdef __SANITIZE_THREAD__
/// Qt is not built for the thread sanitizer, which therefore misses the locks under which a queued call, a posted event
/// or a concurrent task's result changes threads, and those inside Qt's own wait conditions and its D-Bus thread.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:QMetaObject::invokeMethod\n"
           "race:qobjectdefs.h\n"
           "race:qobjectdefs_impl.h\n"
           "race:QCoreApplicationPrivate::sendPostedEvents\n"
           "race:QtConcurrent\n"
           "race:QWaitCondition\n"
           "race:libdbus-1.so.3\n";
}
#endif

#ifdef __SANITIZE_ADDRESS__
/// Outside the project: GStreamer's PulseAudio device monitor, which Qt Multimedia starts, keeps its PulseAudio context
/// to the end, and GLib allocates for good as it is loaded. Those libraries keep no frame pointers, so the leaks are
/// known by them alone.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libpulse.so.0\nleak:libglib-2.0.so.0\n";
}
#endif
