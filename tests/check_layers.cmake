# Checks that every quoted include of src/ and host/ keeps the layer order (cmake -P).
#   -DSOURCE=<source tree> -DBINARY=<build tree> [-DINCLUDE_DIRS=<dir;dir...>] [-DSELF_TEST=ON]
# The build enforces the order through include roots, but a quoted include is first looked up
# beside the including file, so "../cases/envewr.h" in src/capsol (or "envewr.h" with the
# file's own folder) compiles past it. Each include is resolved as the compiler does (beside
# the file first, then "folder/file.h" through the roots) and the folder of the file it
# reaches must be one the including folder may use. Inside src/ an include must also be
# written "folder/file.h": a path found beside the file bypasses the roots.
# INCLUDE_DIRS: the include directories of the engine's and the host's targets; none may be
# the source tree or a folder of it other than include/ (the public header).
# SELF_TEST=ON runs the rule over a table of sample includes first.
cmake_minimum_required(VERSION 3.20)

# Which folders each folder may include (itself always): the layers, bottom up; slab stays
# apart from soil, pile and input; "pilecap" is the public header directory include/pilecap.
set(may_io "")
set(may_common io)
set(may_soil common io)
set(may_pile soil common io)
set(may_input pile soil common io)
set(may_slab common io)
set(may_capsol input slab pile soil common io)
set(may_capstiff capsol input slab pile soil common io)
set(may_cases capstiff capsol input slab pile soil common io)
set(may_run cases capstiff capsol input slab pile soil common io pilecap)
set(may_host common io pilecap)
set(may_pilecap "")

# The folder a resolved file lies in: a folder of src/, "host", "pilecap", or "" (elsewhere).
function(folder_of path out)
  get_filename_component(real "${path}" REALPATH)
  get_filename_component(dir "${real}" DIRECTORY)
  get_filename_component(src "${SOURCE}/src" REALPATH)
  get_filename_component(host "${SOURCE}/host" REALPATH)
  get_filename_component(pub "${SOURCE}/include/pilecap" REALPATH)
  get_filename_component(parent "${dir}" DIRECTORY)
  get_filename_component(name "${dir}" NAME)
  if(parent STREQUAL "${src}")
    set(${out} "${name}" PARENT_SCOPE)
  elseif(dir STREQUAL "${host}")
    set(${out} host PARENT_SCOPE)
  elseif(dir STREQUAL "${pub}")
    set(${out} pilecap PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# Checks one include `inc` written in a file of folder `from` that lies in directory `dir`.
# Sets `out` to "" when it is sound, else to the fault.
function(check_include from dir inc out)
  set(fault "")
  set(target "")
  if(EXISTS "${dir}/${inc}" AND NOT IS_DIRECTORY "${dir}/${inc}")
    set(target "${dir}/${inc}")
    if(NOT from STREQUAL "host" AND NOT from STREQUAL "pilecap")
      set(fault "found beside the file; write it \"folder/file.h\"")
    endif()
  elseif(inc MATCHES "^pilecap/")
    set(target "${SOURCE}/include/${inc}")
  elseif(inc MATCHES "^host/")
    set(target "${SOURCE}/${inc}")
  else()
    set(target "${SOURCE}/src/${inc}")
  endif()
  if(NOT EXISTS "${target}")
    set(${out} "names no file of the tree" PARENT_SCOPE)
    return()
  endif()
  folder_of("${target}" to)
  if("${to}" STREQUAL "")
    set(${out} "reaches a file outside src/, host/ and include/pilecap/" PARENT_SCOPE)
    return()
  endif()
  if(NOT to STREQUAL from AND NOT to IN_LIST may_${from})
    set(fault "${from} may not include ${to}")
  endif()
  set(${out} "${fault}" PARENT_SCOPE)
endfunction()

if(SELF_TEST)
  # The rule itself, on sample includes in a scratch tree of empty files: the folder writing
  # it, the include, sound or not.
  set(tree "${BINARY}/check_layers_sample")
  file(REMOVE_RECURSE "${tree}")
  foreach(f src/capsol/a.h src/cases/b.h src/pile/c.h src/slab/d.h src/io/e.h src/common/f.h src/run/g.h
            host/host.h include/pilecap/pilecap.h)
    file(WRITE "${tree}/${f}" "")
  endforeach()
  set(samples
    "capsol|cases/b.h|bad" "capsol|../cases/b.h|bad" "capsol|../pile/c.h|bad" "capsol|pile/c.h|ok"
    "capsol|a.h|bad" "capsol|capsol/a.h|ok" "capsol|slab/d.h|ok" "pile|slab/d.h|bad" "slab|pile/c.h|bad"
    "io|common/f.h|bad" "common|io/e.h|ok" "run|pilecap/pilecap.h|ok" "cases|pilecap/pilecap.h|bad"
    "host|common/f.h|ok" "host|cases/b.h|bad" "host|host/host.h|ok" "run|run/none.h|bad")
  set(kept "${SOURCE}")
  set(SOURCE "${tree}")
  foreach(s IN LISTS samples)
    string(REPLACE "|" ";" f "${s}")
    list(GET f 0 from)
    list(GET f 1 inc)
    list(GET f 2 want)
    if(from STREQUAL "host")
      set(dir "${tree}/host")
    else()
      set(dir "${tree}/src/${from}")
    endif()
    check_include(${from} "${dir}" "${inc}" fault)
    if((want STREQUAL "ok" AND NOT fault STREQUAL "") OR (want STREQUAL "bad" AND fault STREQUAL ""))
      message(FATAL_ERROR "the include rule is wrong for \"${inc}\" in ${from}: expected ${want}, got '${fault}'")
    endif()
  endforeach()
  set(SOURCE "${kept}")
  file(REMOVE_RECURSE "${tree}")
endif()

file(GLOB_RECURSE files "${SOURCE}/src/*.h" "${SOURCE}/src/*.cpp" "${SOURCE}/host/*.h" "${SOURCE}/host/*.cpp")
list(SORT files)
set(faults "")
set(count 0)
foreach(file IN LISTS files)
  get_filename_component(dir "${file}" DIRECTORY)
  folder_of("${file}" from)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" inc "${line}")
    math(EXPR count "${count} + 1")
    check_include(${from} "${dir}" "${inc}" fault)
    if(NOT fault STREQUAL "")
      file(RELATIVE_PATH rel "${SOURCE}" "${file}")
      string(APPEND faults "  ${rel}: \"${inc}\": ${fault}\n")
    endif()
  endforeach()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "no quoted include found under ${SOURCE}/src and ${SOURCE}/host")
endif()

foreach(d IN LISTS INCLUDE_DIRS)
  get_filename_component(real "${d}" REALPATH)
  get_filename_component(src "${SOURCE}" REALPATH)
  get_filename_component(bin "${BINARY}" REALPATH)
  get_filename_component(pub "${SOURCE}/include" REALPATH)
  string(FIND "${real}/" "${src}/" inSource)
  string(FIND "${real}/" "${bin}/" inBinary)
  if(inSource EQUAL 0 AND NOT inBinary EQUAL 0 AND NOT real STREQUAL "${pub}")
    string(APPEND faults "  include directory ${d}: a folder of the source tree, past the layer roots\n")
  endif()
endforeach()

if(NOT faults STREQUAL "")
  message(FATAL_ERROR "includes against the layer order:\n${faults}")
endif()
message(STATUS "${count} quoted includes keep the layer order")
