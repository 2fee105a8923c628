#include "AllocationTrap.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <unistd.h>

// Under a sanitizer, its allocator reports every allocation and release to hooks (the sanitizer
// owns malloc and friends). Otherwise the C allocation functions are interposed, so that operator
// new (which calls malloc) and JUCE's heap blocks (which call malloc directly) are both seen, in
// this binary and in any plug-in it loads.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    #define VANTREL_TRAP_WITH_SANITIZER_HOOKS 1
#elif defined(__has_feature)
    #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
        #define VANTREL_TRAP_WITH_SANITIZER_HOOKS 1
    #endif
#endif

#if VANTREL_TRAP_WITH_SANITIZER_HOOKS
    #include <sanitizer/allocator_interface.h>
#else
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);
}
#endif

namespace
{
thread_local bool armed = false;
std::atomic<size_t> events { 0 };

void report() noexcept
{
    if (! armed)
        return;

    events.fetch_add (1);

    // With VANTREL_TRAP_BACKTRACE set, show where the trapped thread allocated.
    if (std::getenv ("VANTREL_TRAP_BACKTRACE") != nullptr)
    {
        armed = false;
        void* frames[32];
        const auto depth = backtrace (frames, 32);
        backtrace_symbols_fd (frames, depth, STDERR_FILENO);
        std::fputs ("----\n", stderr);
        armed = true;
    }
}
} // namespace

#if VANTREL_TRAP_WITH_SANITIZER_HOOKS
namespace
{
void onAllocation (const volatile void*, size_t) { report(); }
void onRelease (const volatile void* p)
{
    if (p != nullptr)
        report();
}

[[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (onAllocation, onRelease);
} // namespace
#else
extern "C"
{
    void* malloc (size_t size)
    {
        report();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        report();
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, size_t size)
    {
        report();
        return __libc_realloc (p, size);
    }

    void free (void* p)
    {
        if (p != nullptr)
            report();

        __libc_free (p);
    }

    void* memalign (size_t alignment, size_t size)
    {
        report();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        report();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        report();
        auto* p = __libc_memalign (alignment, size);

        if (p == nullptr)
            return ENOMEM;

        *result = p;
        return 0;
    }
}
#endif

namespace AllocationTrap
{
Scope::Scope() noexcept { armed = true; }
Scope::~Scope() { armed = false; }
size_t eventCount() noexcept { return events.load(); }
void clear() noexcept { events = 0; }
} // namespace AllocationTrap
