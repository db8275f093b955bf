# zentu_assembly(NAME <target> ASSEMBLIES <name>... DECLS <file>... [SOURCES <file>...] [DEPS <target>...]
#                [NATIVE_MODULES <module>=<Type>,<Type>...] [STARTUP_CALLS <function>...]
#                [BATCH_SIZE <bodies per batch>])
#
# Runs zentu-gen over the declaration files of one program (every assembly, in reference order) and
# makes <target>_objects, an OBJECT library of the generated code plus the hand-written method bodies in
# SOURCES, and <target>, the INTERFACE library an executable links (those objects, the shared bodies'
# objects, the libraries they use). ASSEMBLIES names the assemblies the declarations give, in order; one header
# <Assembly>.gen.h is made for each, including <Assembly>.Types.gen.h (constants, structs, prototypes)
# and one part <Assembly>.<file stem>.gen.h per declaration file (the typed helpers of its types), which a
# body may include instead. Generated files go to the build folder only:
#   ${CMAKE_CURRENT_BINARY_DIR}/zentu-gen/<target>/            headers and .gen.cpp sources
#   ${CMAKE_CURRENT_BINARY_DIR}/zentu-gen/<target>/Data/Metadata/global-metadata.dat
# Sets <target>_DATA_DIR in the caller's scope, and the target properties ZENTU_DATA_DIR and
# ZENTU_METADATA_FILE, to the Data folder and the metadata file above. Each NATIVE_MODULES entry names a
# module that implements the internal calls of those managed types: zentu-gen writes its table of natives
# (<module>.natives.gen.cpp, part of <target>), registered by the start-up callback. Each STARTUP_CALLS
# entry names a native function `void <function>()` (global namespace, defined in something every executable
# of the program links) that the start-up callback calls after the natives, before managed code runs.
# The bodies in SOURCES are compiled in batches (VORNA_BATCH_BODIES); a body file whose file-local helpers
# share names with another's stays out of them (vorna_skip_batch). BATCH_SIZE sets the bodies to a batch
# (VORNA_BODY_BATCH_SIZE otherwise).
# SHARED_BODIES names libraries made by zentu_shared_bodies (below): their objects, compiled once against
# another program's header parts of one assembly, serve this program too. zentu-gen checks that this
# program's parts of that assembly are the same text, and fails the build when they are not.
# The folder of this file, for the scripts zentu_assembly runs from other folders.
set(ZENTU_GEN_DIR "${CMAKE_CURRENT_LIST_DIR}" CACHE INTERNAL "")

# A program links a library of bodies compiled once: its objects go into every executable that links the
# program (through the library's own link interface), and into the program's report of missing bodies.
function(_zentu_use_bodies program bodies)
  target_link_libraries(${program} INTERFACE ${bodies})
  # The generated thunks include the bodies' class-template headers.
  target_link_libraries(${program}_objects PRIVATE ${bodies})
  set_property(TARGET ${program} APPEND PROPERTY ZENTU_BODY_OBJECTS "$<FILTER:$<TARGET_OBJECTS:${bodies}>,EXCLUDE,\\.(gch|pch)$>")
endfunction()

# The generated umbrella header <header>, precompiled for every source of <target> (VORNA_MANAGED_PCH).
# (A target's object list then holds the precompiled header's .gch file too: every use of the objects
# below filters it out.)
function(_zentu_precompile target header)
  if(VORNA_MANAGED_PCH)
    target_precompile_headers(${target} PRIVATE "${header}")
  endif()
endfunction()

function(zentu_assembly)
  cmake_parse_arguments(Z "" "NAME;BATCH_SIZE" "ASSEMBLIES;DECLS;SOURCES;DEPS;NATIVE_MODULES;SHARED_BODIES;STARTUP_CALLS" ${ARGN})
  if(NOT Z_NAME OR NOT Z_ASSEMBLIES OR NOT Z_DECLS)
    message(FATAL_ERROR "zentu_assembly needs NAME, ASSEMBLIES and DECLS")
  endif()
  set(out "${CMAKE_CURRENT_BINARY_DIR}/zentu-gen/${Z_NAME}")
  set(metadata "${out}/Data/Metadata/global-metadata.dat")
  set(headers "${out}/InternalCalls.gen.h" "${out}/Bodies.gen.txt" "${out}/Members.gen.txt")
  foreach(assembly IN LISTS Z_ASSEMBLIES)
    list(APPEND headers "${out}/${assembly}.gen.h" "${out}/${assembly}.Types.gen.h")
  endforeach()
  set(sources "")
  foreach(part Registration Invokers Attributes Methods Thunks Layout)
    list(APPEND sources "${out}/${part}.gen.cpp")
  endforeach()
  set(native_args "")
  foreach(call IN LISTS Z_STARTUP_CALLS)
    list(APPEND native_args --startup-call "${call}")
  endforeach()
  foreach(module IN LISTS Z_NATIVE_MODULES)
    string(REGEX REPLACE "=.*" "" module_name "${module}")
    list(APPEND sources "${out}/${module_name}.natives.gen.cpp")
    list(APPEND native_args --native-module "${module}")
  endforeach()
  # One header part per assembly line of each declaration file: <Assembly>.<file stem>.gen.h.
  set(decls "")
  foreach(decl IN LISTS Z_DECLS)
    get_filename_component(decl "${decl}" ABSOLUTE)
    list(APPEND decls "${decl}")
    get_filename_component(stem "${decl}" NAME_WLE)
    file(STRINGS "${decl}" assembly_lines REGEX "^[ \t]*assembly[ \t]+[A-Za-z_][A-Za-z0-9_.]*")
    foreach(line IN LISTS assembly_lines)
      string(REGEX REPLACE "^[ \t]*assembly[ \t]+([A-Za-z_][A-Za-z0-9_.]*).*" "\\1" assembly "${line}")
      list(APPEND headers "${out}/${assembly}.${stem}.gen.h")
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES headers)
  string(REPLACE ";" "," expected "${Z_ASSEMBLIES}")
  set(shared_args "")
  set(shared_headers "")
  foreach(bodies IN LISTS Z_SHARED_BODIES)
    get_target_property(shared_assembly ${bodies} ZENTU_SHARED_ASSEMBLY)
    get_target_property(shared_dir ${bodies} ZENTU_SHARED_DIR)
    get_target_property(shared_files ${bodies} ZENTU_SHARED_HEADERS)
    list(APPEND shared_args --shared "${shared_assembly}=${shared_dir}")
    list(APPEND shared_headers ${shared_files})
  endforeach()
  add_custom_command(
    OUTPUT ${headers} ${sources} "${metadata}"
    COMMAND zentu-gen --out "${out}" --metadata "${metadata}" --assemblies "${expected}" ${native_args}
            ${shared_args} ${decls}
    DEPENDS zentu-gen ${decls} ${shared_headers}
    COMMENT "zentu-gen: generating ${Z_NAME}"
    VERBATIM)
  # The program's objects, and the program: an INTERFACE library that hands an executable those objects,
  # then those of its shared bodies, then the libraries they use, so every managed function of the program
  # lies in one stretch of code after the executable's own (the stack walk without a symbol map takes an
  # address inside that stretch for the managed function before it).
  set(objects ${Z_NAME}_objects)
  # The hand-written bodies may be compiled in batches (vorna_module_batch_sources, cmake/VornaModule.cmake).
  vorna_module_batch_sources(${objects} Z_SOURCES ${Z_SOURCES} SWITCH VORNA_BATCH_BODIES SIZE ${Z_BATCH_SIZE})
  add_library(${objects} OBJECT ${sources} ${headers} ${Z_SOURCES})
  vorna_batched_target(${objects} ${Z_SOURCES_BATCHED})
  # Invokers and dispatch call bodies through type-erased pointers (VORNA_ERASED_CALL_OPTIONS).
  target_compile_options(${objects} PRIVATE ${VORNA_ERASED_CALL_OPTIONS})
  # Every source of the program reads most of the last assembly's header (it includes the earlier ones):
  # parsed once into a precompiled header, it costs a body file about a second in place of about ten.
  list(GET Z_ASSEMBLIES -1 last_assembly)
  _zentu_precompile(${objects} "${out}/${last_assembly}.gen.h")
  add_library(${Z_NAME} INTERFACE)
  target_link_libraries(${Z_NAME} INTERFACE "$<FILTER:$<TARGET_OBJECTS:${objects}>,EXCLUDE,\\.(gch|pch)$>")
  # The generated headers alone, for libraries compiled against them (zentu_shared_bodies).
  add_custom_target(${Z_NAME}_headers DEPENDS ${headers} "${metadata}")
  foreach(bodies IN LISTS Z_SHARED_BODIES)
    get_target_property(generation ${bodies} ZENTU_SHARED_GENERATION)
    add_dependencies(${objects} ${generation})
    _zentu_use_bodies(${Z_NAME} ${bodies})
  endforeach()
  target_link_libraries(${Z_NAME} INTERFACE ${objects})
  # The report of declared methods without a body: the bodies the program needs (Bodies.gen.txt) against
  # the functions its objects define, written to <target>-missing-bodies.txt and printed when not empty.
  set(report "${out}/${Z_NAME}-missing-bodies.txt")
  add_custom_command(
    OUTPUT "${report}"
    COMMAND "${CMAKE_COMMAND}" -DNM=${CMAKE_NM} -DLIST=${out}/Bodies.gen.txt -DREPORT=${report}
            "-DOBJECTS=$<JOIN:$<FILTER:$<TARGET_OBJECTS:${objects}>,EXCLUDE,\\.(gch|pch)$>,|>|$<JOIN:$<GENEX_EVAL:$<TARGET_PROPERTY:${Z_NAME},ZENTU_BODY_OBJECTS>>,|>" -P "${ZENTU_GEN_DIR}/ZentuBodyReport.cmake"
    DEPENDS "$<TARGET_OBJECTS:${objects}>" "$<GENEX_EVAL:$<TARGET_PROPERTY:${Z_NAME},ZENTU_BODY_OBJECTS>>"
            "${out}/Bodies.gen.txt" "${ZENTU_GEN_DIR}/ZentuBodyReport.cmake"
    COMMENT "zentu-gen: checking the bodies of ${Z_NAME}"
    VERBATIM)
  add_custom_target(${Z_NAME}_body_report ALL DEPENDS "${report}")
  target_include_directories(${objects} PUBLIC "${out}" "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${objects} PUBLIC zentu_vm zentu_icalls ${Z_DEPS})
  set_target_properties(${Z_NAME} PROPERTIES ZENTU_DATA_DIR "${out}/Data" ZENTU_METADATA_FILE "${metadata}"
                        ZENTU_GENERATED_DIR "${out}" ZENTU_GENERATED_HEADERS "${headers}")
  set(${Z_NAME}_DATA_DIR "${out}/Data" PARENT_SCOPE)
endfunction()

# zentu_shared_bodies(NAME <target> PROGRAM <program> ASSEMBLY <assembly> SOURCES <file>... [DEPS <target>...])
#
# Compiles the hand-written bodies of one assembly once, against the header parts of that assembly that
# zentu_assembly generated for PROGRAM, as the OBJECT library <target>. PROGRAM links it; any other program
# that loads the same assembly names it in SHARED_BODIES instead of listing the sources again. An
# assembly's parts do not depend on the assemblies after it (zentu-gen numbers each assembly's records
# before the next one's), so one compile serves every program that loads it after the same assemblies.
function(zentu_shared_bodies)
  cmake_parse_arguments(Z "" "NAME;PROGRAM;ASSEMBLY" "SOURCES;DEPS" ${ARGN})
  if(NOT Z_NAME OR NOT Z_PROGRAM OR NOT Z_ASSEMBLY OR NOT Z_SOURCES)
    message(FATAL_ERROR "zentu_shared_bodies needs NAME, PROGRAM, ASSEMBLY and SOURCES")
  endif()
  get_target_property(dir ${Z_PROGRAM} ZENTU_GENERATED_DIR)
  get_target_property(generated ${Z_PROGRAM} ZENTU_GENERATED_HEADERS)
  set(parts "")
  foreach(header IN LISTS generated)
    get_filename_component(header_name "${header}" NAME)
    if(header_name MATCHES "^${Z_ASSEMBLY}\\.")
      list(APPEND parts "${header}")
    endif()
  endforeach()
  # The header parts it compiles against are its own sources too: the bodies and the program share them.
  vorna_module_batch_sources(${Z_NAME} Z_SOURCES ${Z_SOURCES} SWITCH VORNA_BATCH_BODIES)
  add_library(${Z_NAME} OBJECT ${Z_SOURCES} ${parts})
  vorna_batched_target(${Z_NAME} ${Z_SOURCES_BATCHED})
  target_compile_options(${Z_NAME} PRIVATE ${VORNA_ERASED_CALL_OPTIONS})
  _zentu_precompile(${Z_NAME} "${dir}/${Z_ASSEMBLY}.gen.h")
  add_dependencies(${Z_NAME} ${Z_PROGRAM}_headers)
  # PRIVATE: a program's own generated folder (its InternalCalls.gen.h, its later assemblies) stays first.
  target_include_directories(${Z_NAME} PRIVATE "${dir}")
  target_include_directories(${Z_NAME} PUBLIC "${PROJECT_SOURCE_DIR}")
  # Its objects travel with it to whatever links a program that links it, ahead of the libraries they use.
  target_link_libraries(${Z_NAME} INTERFACE "$<FILTER:$<TARGET_OBJECTS:${Z_NAME}>,EXCLUDE,\\.(gch|pch)$>")
  target_link_libraries(${Z_NAME} PUBLIC zentu_vm zentu_icalls ${Z_DEPS})
  set_target_properties(${Z_NAME} PROPERTIES ZENTU_SHARED_ASSEMBLY "${Z_ASSEMBLY}" ZENTU_SHARED_DIR "${dir}"
                        ZENTU_SHARED_HEADERS "${parts}" ZENTU_SHARED_GENERATION ${Z_PROGRAM}_headers)
  _zentu_use_bodies(${Z_PROGRAM} ${Z_NAME})
endfunction()
