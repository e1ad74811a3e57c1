/* pilecap: nonlinear analysis of pile groups. The one entry of the engine. */
#ifndef PILECAP_PILECAP_H
#define PILECAP_PILECAP_H

#include <stdint.h>

/* The version of the engine and of this header. The shared library's SONAME carries
   the major version: the entry keeps its meaning within one major version. */
#define PILECAP_VERSION_MAJOR 0
#define PILECAP_VERSION_MINOR 1
#define PILECAP_VERSION "0.1"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define PILECAP_EXPORT __attribute__((visibility("default")))
#else
#define PILECAP_EXPORT
#endif

/* Request 7 runs one analysis in the working directory (Names.dat names every
   file) and returns its status word: 0 completed, 4 stopped by the user, any
   other value an error explained in the run's end report. Any other request
   returns 1 and touches nothing.

   One analysis at a time per process: the run reads Names.dat from the
   process's working directory and opens relative file names from there (it
   never changes directory itself), and the working directory is shared by all
   threads, so two calls at once would read the same Names.dat and write the
   same files. Calls one after another are independent. Run analyses side by
   side in separate processes, each in its own directory. */
PILECAP_EXPORT int32_t IVARNO(int32_t request);

#ifdef __cplusplus
}
#endif

#endif
