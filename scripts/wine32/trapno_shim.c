/* Preloaded into the 32-bit Wine processes that qemu-user runs on this
 * machine. On a guest page fault qemu hands the signal handler a context whose
 * trap number is -1 instead of 14, and 32-bit Wine then raises an
 * illegal-instruction exception where Windows raises an access violation, so
 * IsBadReadPtr, structured exception handlers and crash exit codes all go
 * wrong. The shim wraps the SIGSEGV handler Wine installs and restores the
 * page-fault trap number before Wine reads it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stddef.h>
#include <ucontext.h>

#define TRAP_PAGE_FAULT 14

typedef void (*info_handler)(int, siginfo_t*, void*);
typedef int (*sigaction_function)(int, const struct sigaction*, struct sigaction*);

static info_handler installed_handler;

static void on_segv(int signal_number, siginfo_t* info, void* context) {
    ucontext_t* user_context = context;
    /* Kernel page faults carry SEGV_MAPERR or SEGV_ACCERR; protection faults
     * of other kinds (SI_KERNEL) keep the trap number qemu gave. */
    if (user_context && info && (info->si_code == SEGV_MAPERR || info->si_code == SEGV_ACCERR)) {
        user_context->uc_mcontext.gregs[REG_TRAPNO] = TRAP_PAGE_FAULT;
    }
    if (installed_handler) installed_handler(signal_number, info, context);
}

static sigaction_function real_sigaction(void) {
    static sigaction_function real;
    if (!real) real = (sigaction_function)dlsym(RTLD_NEXT, "sigaction");
    return real;
}

int sigaction(int signal_number, const struct sigaction* action, struct sigaction* old) {
    sigaction_function real = real_sigaction();
    if (!real) return -1;
    if (signal_number != SIGSEGV) return real(signal_number, action, old);

    info_handler previous = installed_handler;
    int result;
    if (action && (action->sa_flags & SA_SIGINFO) && action->sa_sigaction != on_segv) {
        struct sigaction wrapped = *action;
        wrapped.sa_sigaction = on_segv;
        installed_handler = action->sa_sigaction;
        result = real(signal_number, &wrapped, old);
        if (result != 0) installed_handler = previous;
    } else {
        result = real(signal_number, action, old);
    }
    /* Whoever asks sees the handler it installed, never the wrapper. */
    if (result == 0 && old && (old->sa_flags & SA_SIGINFO) && old->sa_sigaction == on_segv) {
        old->sa_sigaction = previous;
    }
    return result;
}
