# Builds the consumer project one way and runs it (cmake -P).
#   -DMODE=subdirectory|package -DSOURCE=<pilecap source> -DBUILD=<pilecap build tree>
#   -DWORK=<scratch directory> -DGENERATOR=<generator> -DVERSION=<project version> -DSANITIZE=ON|OFF
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
# Compiled without optimisation: the build is what is tested, not the speed.
set(options -G ${GENERATOR} -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG=-O0 -DCMAKE_CXX_FLAGS_DEBUG=-O0
  -DPILECAP_CONSUME=${MODE})
if(SANITIZE)
  # A program that loads a sanitized library must be built with the sanitizers too.
  list(APPEND options -DPILECAP_SANITIZE=ON -DCMAKE_C_FLAGS=-fsanitize=address,undefined
    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined)
endif()
if(MODE STREQUAL "package")
  set(prefix ${WORK}/prefix)
  run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})
  foreach(f include/pilecap/pilecap.h bin/pilecap)
    if(NOT EXISTS ${prefix}/${f})
      message(FATAL_ERROR "not installed: ${f}")
    endif()
  endforeach()
  list(APPEND options -DCMAKE_PREFIX_PATH=${prefix} -DPILECAP_EXPECTED_VERSION=${VERSION})
else()
  list(APPEND options -DPILECAP_SOURCE=${SOURCE})
endif()
# The caller's parallelism: CMAKE_BUILD_PARALLEL_LEVEL, else PILECAP_JOBS (tools/test sets it),
# else the processors this process may use.
if(DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL} AND NOT "$ENV{CMAKE_BUILD_PARALLEL_LEVEL}" STREQUAL "")
  set(jobs $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
elseif(DEFINED ENV{PILECAP_JOBS} AND NOT "$ENV{PILECAP_JOBS}" STREQUAL "")
  set(jobs $ENV{PILECAP_JOBS})
else()
  execute_process(COMMAND nproc OUTPUT_VARIABLE jobs OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT jobs MATCHES "^[1-9][0-9]*$")
    set(jobs 2)
  endif()
endif()
run(${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR} -B ${WORK}/build ${options})
# Only the consumer and what it links: the library, not the host or the static twin.
run(${CMAKE_COMMAND} --build ${WORK}/build --target consumer --parallel ${jobs})
run(${WORK}/build/consumer)
if(MODE STREQUAL "package")
  # The installed host finds the installed library.
  run(${prefix}/bin/pilecap --help)
  # Neither host looks for its libraries in the working directory, where a run's files
  # lie: an empty entry of the search path would.
  foreach(host ${BUILD}/pilecap ${prefix}/bin/pilecap)
    execute_process(COMMAND readelf -d ${host} RESULT_VARIABLE rc OUTPUT_VARIABLE dyn ERROR_VARIABLE dyn)
    if(NOT rc EQUAL 0 OR NOT dyn MATCHES "\\(RUNPATH\\)[^[]*\\[([^]]*)\\]")
      message(FATAL_ERROR "no library search path read from ${host}:\n${dyn}")
    endif()
    set(path "${CMAKE_MATCH_1}")
    if(":${path}:" MATCHES "::")
      message(FATAL_ERROR "${host} searches the working directory: [${path}]")
    endif()
  endforeach()
endif()
