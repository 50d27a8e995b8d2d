// oneTBB's library is not built with ThreadSanitizer: the allocations and copies it makes
// among its own threads look unordered to it. Only calls from our instrumented code count.
#ifdef __SANITIZE_THREAD__
extern "C" const char* __tsan_default_options() { return "ignore_noninstrumented_modules=1"; }
#endif
