// The sanitizer build's settings for the test program, so that ctest needs no environment of its own
// (ASAN_OPTIONS, UBSAN_OPTIONS and LSAN_OPTIONS given by hand still win).
#if defined(__SANITIZE_ADDRESS__)
extern "C" {
const char* __asan_default_options();
const char* __ubsan_default_options();
const char* __lsan_default_options();

const char* __asan_default_options() {
    return "check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1";
}
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
// Only leaks of other people's libraries are suppressed there.
const char* __lsan_default_options() { return "suppressions=" VORTELO_SUPRESSOES_LSAN; }
}
#endif
