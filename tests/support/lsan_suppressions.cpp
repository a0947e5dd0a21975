// What LeakSanitizer leaves unreported in the test programs: the x265
// encoder, which libheif uses to make the tests' HEIC photos, keeps a few
// buffers of its own until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libx265.so\n";
}
