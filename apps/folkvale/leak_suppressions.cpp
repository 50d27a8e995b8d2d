// fontconfig (used by the cairo drawing driver) and libltdl (with which PLplot loads its
// drivers) keep their caches for the life of the process, so LeakSanitizer reports them at
// exit; nothing of ours is held there.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libltdl.so\n";
}
