// Read by LeakSanitizer in the sanitizer build; unused elsewhere.
//
// FFmpeg 5.1's drawtext filter drops its old settings without freeing their
// strings when a "reinit" command replaces them, and the overlay sends one
// per change of its text: a few bytes each, allocated inside libavfilter.
// The slow unwinder is needed to see that frame through the uninstrumented
// libraries.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libavfilter.so\n"; }

extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() { return "fast_unwind_on_malloc=0"; }
