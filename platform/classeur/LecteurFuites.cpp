// Linked into the reading helpers only, never into a program that has its own list. Under
// the leak sanitizer: FreeXL does not free all it took on a file it cannot read; the helper
// ends right after such a file, and those leaks are FreeXL's, not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfreexl.so\n";
}
