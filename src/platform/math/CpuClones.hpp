// Hot kernels built twice on x86-64, for AVX2 and for the plain instruction
// set, the one to run chosen at load time. Other targets (WebAssembly) build
// them once for their own vectors. -ffp-contract=off keeps every build to the
// same roundings, so each gives the same bytes. ACCRETION_PLAIN_KERNELS builds
// the plain one only, for the check that both builds agree.
#pragma once

#if defined(__x86_64__) && !defined(__clang__) && !defined(ACCRETION_PLAIN_KERNELS)
#define ACCRETION_CPU_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define ACCRETION_CPU_CLONES
#endif
