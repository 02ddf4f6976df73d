# Warnings belong to the targets this project compiles, not to the whole tree: what a
# subproject or an imported library is built with stays its own business.
option(SONAVIS_WERROR "Make compiler warnings errors (on in scripts/test.sh)" OFF)

function(sonavis_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow $<$<BOOL:${SONAVIS_WERROR}>:-Werror>)
endfunction()

# Gives every target compiled in `dir` and below its warnings, so a new target cannot
# be left without them.
function(sonavis_warnings_for_all_targets dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      sonavis_target_warnings(${target})
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    sonavis_warnings_for_all_targets(${subdirectory})
  endforeach()
endfunction()
