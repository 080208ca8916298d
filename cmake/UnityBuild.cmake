# Files a batched (unity) build compiles alone (QUENLITH_UNITY): each defines a file-local name
# that another file of its module also defines. Paths are relative to the repository root. (A
# rewrite file keeps its helpers in a namespace named for the file instead, so that its module
# batches: its `kCalls`, `N`, ... are in every dialect's files.)
set(QUENLITH_UNITY_ALONE
  # A set type of the same name as in another file of the transforms.
  tessoran-sql/src/transforms/explode_unnest.cpp
  # Small builders of the same name as in other files of the planner.
  platform/planner/src/planner/bind_expr.cpp
)

# Files that each fill half a batch whatever their size: the tree's per-kind files are a few lines
# each, and their cost (several seconds) is the operations built for every kind of their share.
set(QUENLITH_UNITY_HALF
  tessoran-sql/src/ast/clauses.cpp
  tessoran-sql/src/ast/coldef.cpp
  tessoran-sql/src/ast/ddl.cpp
  tessoran-sql/src/ast/ddl_alter_table.cpp
  tessoran-sql/src/ast/ddl_table.cpp
  tessoran-sql/src/ast/dml.cpp
  tessoran-sql/src/ast/from.cpp
  tessoran-sql/src/ast/func1.cpp
  tessoran-sql/src/ast/func2_a.cpp
  tessoran-sql/src/ast/func2_b.cpp
  tessoran-sql/src/ast/func2_c.cpp
  tessoran-sql/src/ast/names.cpp
  tessoran-sql/src/ast/ops.cpp
  tessoran-sql/src/ast/props.cpp
  tessoran-sql/src/ast/query.cpp
  tessoran-sql/src/ast/util.cpp
)

# Marks the files of the two lists above among `sources` (absolute paths).
function(quenlith_unity_marks)
  foreach(source ${ARGN})
    file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${source})
    if(path IN_LIST QUENLITH_UNITY_ALONE)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    elseif(path IN_LIST QUENLITH_UNITY_HALF)
      set_source_files_properties(${source} PROPERTIES QUENLITH_BATCH_SHARE 50)
    endif()
  endforeach()
endfunction()

# Packs the batchable sources of every target into batches by weight, then has each batch checked
# by cmake/check_unity_batch.js before it compiles, so that a file added to a batch later fails the
# build where it would share a file-local function or a macro with another file of its batch.
# A batch takes the target's files in their sorted order while their summed weight stays within
# QUENLITH_UNITY_BUDGET kilobytes: a file weighs its size, scaled by its QUENLITH_BATCH_PERCENT
# (its module's BATCH_PERCENT) or else its target's, so a batch of light files holds many and a
# heavy file fills one alone; a file with a QUENLITH_BATCH_SHARE weighs that percent of a batch.
# Called once, after every target is declared.
function(quenlith_unity_batches)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  find_program(NODE_EXECUTABLE node REQUIRED)
  set(checker ${PROJECT_SOURCE_DIR}/cmake/check_unity_batch.js)
  quenlith_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(unity ${target} UNITY_BUILD)
    if(NOT unity OR type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
    get_target_property(target_percent ${target} QUENLITH_BATCH_PERCENT)
    if(NOT target_percent)
      set(target_percent 100)
    endif()
    math(EXPR budget "${QUENLITH_UNITY_BUDGET} * 1024")
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(batch 0)
    set(weight 0)
    set(groups)
    set(batched)
    foreach(source ${sources})
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
      get_source_file_property(alone ${path} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
      if(NOT path MATCHES "\\.(cpp|cc|cxx)$" OR alone)
        continue()
      endif()
      # A file another target of its directory shares keeps the batch it has there.
      get_source_file_property(group ${path} TARGET_DIRECTORY ${target} UNITY_GROUP)
      if(NOT group)
        get_source_file_property(share ${path} TARGET_DIRECTORY ${target} QUENLITH_BATCH_SHARE)
        if(share)
          math(EXPR size "${budget} * ${share} / 100")
        else()
          file(SIZE ${path} size)
          get_source_file_property(percent ${path} TARGET_DIRECTORY ${target} QUENLITH_BATCH_PERCENT)
          if(NOT percent)
            set(percent ${target_percent})
          endif()
          math(EXPR size "${size} * 100 / ${percent}")
        endif()
        math(EXPR next "${weight} + ${size}")
        if(weight GREATER 0 AND next GREATER budget)
          math(EXPR batch "${batch} + 1")
          set(next ${size})
        endif()
        set(weight ${next})
        set(group ${target}_${batch})
        set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${group})
      endif()
      list(APPEND groups ${group})
      list(APPEND batched ${path})
    endforeach()
    # CMake writes the batch of group g to unity_<g>_cxx.cxx; a batch of one file needs no check.
    get_target_property(binary_dir ${target} BINARY_DIR)
    set(dir ${binary_dir}/CMakeFiles/${target}.dir)
    set(unity_sources)
    set(distinct ${groups})
    list(REMOVE_DUPLICATES distinct)
    foreach(group ${distinct})
      set(members ${groups})
      list(FILTER members INCLUDE REGEX "^${group}$")
      list(LENGTH members count)
      if(count GREATER 1)
        list(APPEND unity_sources ${dir}/Unity/unity_${group}_cxx.cxx)
      endif()
    endforeach()
    if(NOT unity_sources)
      continue()
    endif()
    add_custom_command(OUTPUT ${dir}/batches.checked
      COMMAND ${NODE_EXECUTABLE} ${checker} ${dir}/batches.checked ${unity_sources}
      DEPENDS ${checker} ${batched} ${unity_sources}
      COMMENT "Checking the batches of ${target}" VERBATIM)
    add_custom_target(${target}_batches DEPENDS ${dir}/batches.checked)
    add_dependencies(${target} ${target}_batches)
  endforeach()
endfunction()

function(quenlith_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    quenlith_targets_below(${subdir} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()
