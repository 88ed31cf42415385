# The sanitizers' options for every run of a sanitizer build, in one place:
# the tests (cmake/Mox.cmake reads the lines below) and the fuzz targets
# (scripts/fuzz.sh sources this file). $MOX_SOURCE_DIR is the source root.
#
# intercept_tls_get_addr=0: the runtime of GCC up to 13 (and LLVM up to 16)
# takes a thread-local block of a loaded library whose address falls 16 bytes
# into a page for one with an old C library's header in front, and records
# the two words before it as the block's place and size. Since glibc 2.25
# there is no such header: a block that lands there by chance (where depends
# on what the process allocated before, so on the machine's libraries and
# drivers) gives the leak checker a range of nonsense, and its tracer dies
# reading it as the program exits ("Tracer caught signal 11"). Without the
# interception the leak checker still finds every block those libraries
# allocate: they are heap blocks, reached from the threads' own records.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
LSAN_OPTIONS=suppressions=$MOX_SOURCE_DIR/cmake/lsan.supp:print_suppressions=0
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
