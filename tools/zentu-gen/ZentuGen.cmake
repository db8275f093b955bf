# zentu_assembly(NAME <target> ASSEMBLIES <name>... DECLS <file>... [SOURCES <file>...] [DEPS <target>...]
#                [NATIVE_MODULES <module>=<Type>,<Type>...])
#
# Runs zentu-gen over the declaration files of one program (every assembly, in reference order) and
# makes <target>, an OBJECT library of the generated code plus the hand-written method bodies in
# SOURCES. ASSEMBLIES names the assemblies the declarations give, in order; one header
# <Assembly>.gen.h is made for each, including <Assembly>.Types.gen.h (constants, structs, prototypes)
# and one part <Assembly>.<file stem>.gen.h per declaration file (the typed helpers of its types), which a
# body may include instead. Generated files go to the build folder only:
#   ${CMAKE_CURRENT_BINARY_DIR}/zentu-gen/<target>/            headers and .gen.cpp sources
#   ${CMAKE_CURRENT_BINARY_DIR}/zentu-gen/<target>/Data/Metadata/global-metadata.dat
# Sets <target>_DATA_DIR in the caller's scope, and the target properties ZENTU_DATA_DIR and
# ZENTU_METADATA_FILE, to the Data folder and the metadata file above. Each NATIVE_MODULES entry names a
# module that implements the internal calls of those managed types: zentu-gen writes its table of natives
# (<module>.natives.gen.cpp, part of <target>), registered by the start-up callback.
# The folder of this file, for the scripts zentu_assembly runs from other folders.
set(ZENTU_GEN_DIR "${CMAKE_CURRENT_LIST_DIR}" CACHE INTERNAL "")

function(zentu_assembly)
  cmake_parse_arguments(Z "" "NAME" "ASSEMBLIES;DECLS;SOURCES;DEPS;NATIVE_MODULES" ${ARGN})
  if(NOT Z_NAME OR NOT Z_ASSEMBLIES OR NOT Z_DECLS)
    message(FATAL_ERROR "zentu_assembly needs NAME, ASSEMBLIES and DECLS")
  endif()
  set(out "${CMAKE_CURRENT_BINARY_DIR}/zentu-gen/${Z_NAME}")
  set(metadata "${out}/Data/Metadata/global-metadata.dat")
  set(headers "${out}/InternalCalls.gen.h" "${out}/Bodies.gen.txt")
  foreach(assembly IN LISTS Z_ASSEMBLIES)
    list(APPEND headers "${out}/${assembly}.gen.h" "${out}/${assembly}.Types.gen.h")
  endforeach()
  set(sources "")
  foreach(part Registration Invokers Attributes Methods Thunks Layout)
    list(APPEND sources "${out}/${part}.gen.cpp")
  endforeach()
  set(native_args "")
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
  add_custom_command(
    OUTPUT ${headers} ${sources} "${metadata}"
    COMMAND zentu-gen --out "${out}" --metadata "${metadata}" --assemblies "${expected}" ${native_args} ${decls}
    DEPENDS zentu-gen ${decls}
    COMMENT "zentu-gen: generating ${Z_NAME}"
    VERBATIM)
  add_library(${Z_NAME} OBJECT ${sources} ${headers} ${Z_SOURCES})
  # The report of declared methods without a body: the bodies the program needs (Bodies.gen.txt) against
  # the functions its objects define, written to <target>-missing-bodies.txt and printed when not empty.
  set(report "${out}/${Z_NAME}-missing-bodies.txt")
  add_custom_command(
    OUTPUT "${report}"
    COMMAND "${CMAKE_COMMAND}" -DNM=${CMAKE_NM} -DLIST=${out}/Bodies.gen.txt -DREPORT=${report}
            "-DOBJECTS=$<JOIN:$<TARGET_OBJECTS:${Z_NAME}>,|>" -P "${ZENTU_GEN_DIR}/ZentuBodyReport.cmake"
    DEPENDS "$<TARGET_OBJECTS:${Z_NAME}>" "${out}/Bodies.gen.txt" "${ZENTU_GEN_DIR}/ZentuBodyReport.cmake"
    COMMENT "zentu-gen: checking the bodies of ${Z_NAME}"
    VERBATIM)
  add_custom_target(${Z_NAME}_body_report ALL DEPENDS "${report}")
  target_include_directories(${Z_NAME} PUBLIC "${out}" "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${Z_NAME} PUBLIC zentu_vm zentu_icalls ${Z_DEPS})
  set_target_properties(${Z_NAME} PROPERTIES ZENTU_DATA_DIR "${out}/Data" ZENTU_METADATA_FILE "${metadata}")
  set(${Z_NAME}_DATA_DIR "${out}/Data" PARENT_SCOPE)
endfunction()
