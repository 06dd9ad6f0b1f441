// Linked into every fuzz target. Every input starts from nothing, so the use
// after free that matters is one within an input, which a small quarantine
// still catches; the default 256 MiB one hands each input fresh pages,
// whose faults cost more than a small input's work.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16";
}
