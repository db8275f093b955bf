# The build-time scan for managed references kept where the collector does not look: in a std
# container or smart pointer, in thread_local storage, or in memory from new, malloc or the engine's
# allocators. Managed code (the body files) may keep them only on the stack, in managed objects, static
# blocks, uncollectable blocks and GC handles.
# cmake -DROOTS=<dir|dir|...> -P ManagedReferenceScan.cmake   (fails, listing each line, on a finding)
string(REPLACE "|" ";" roots "${ROOTS}")
# A managed reference type: the runtime's object, string and array records, or a generated struct pointer.
set(managed "(ManagedObject|ManagedString|ManagedArray|ZentuException|[A-Za-z0-9]+_[A-Za-z0-9_]*_t)[ \t]*\\*")
set(containers "std::(vector|deque|list|forward_list|map|multimap|set|multiset|unordered_map|unordered_multimap|unordered_set|unordered_multiset|array|pair|tuple|optional|queue|stack|priority_queue|shared_ptr|unique_ptr|span)[ \t]*<")
set(patterns
  "${containers}[^;(){}]*${managed}"
  "thread_local[^;]*${managed}"
  "new[ \t]+(ManagedObject|ManagedString|ManagedArray|[A-Za-z0-9]+_[A-Za-z0-9_]*_t)[^A-Za-z0-9_]"
  "(malloc|calloc|realloc)[ \t]*\\([^;]*${managed}"
  "VORNA_NEW[ \t]*\\([^;]*${managed}")
set(findings "")
foreach(root IN LISTS roots)
  file(GLOB_RECURSE files "${root}/*.h" "${root}/*.cpp")
  foreach(file IN LISTS files)
    # Most files have no line any pattern could match: one look over the whole text passes them by (a line
    # that matches makes the whole text match), and only the others are read line by line.
    file(READ "${file}" content)
    set(candidate FALSE)
    foreach(pattern IN LISTS patterns)
      if(content MATCHES "${pattern}")
        set(candidate TRUE)
        break()
      endif()
    endforeach()
    if(NOT candidate)
      continue()
    endif()
    file(STRINGS "${file}" lines)
    set(number 0)
    set(allowedAbove FALSE)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      # A line may say why it is safe, at its end or in a comment line just above it:
      # "// managed-reference-scan: allowed (<reason>)".
      if(line MATCHES "managed-reference-scan: allowed")
        set(allowedAbove FALSE)
        if(line MATCHES "^[ \t]*//")
          set(allowedAbove TRUE)
        endif()
        continue()
      endif()
      if(allowedAbove)
        set(allowedAbove FALSE)
        continue()
      endif()
      foreach(pattern IN LISTS patterns)
        if(line MATCHES "${pattern}")
          string(APPEND findings "${file}:${number}: a managed reference the collector cannot see: ${line}\n")
          break()
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(findings)
  # Printed as it is: an error message would be wrapped at the terminal width, splitting long paths.
  execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${findings}")
  message(FATAL_ERROR "managed references the collector cannot see (listed above)")
endif()
