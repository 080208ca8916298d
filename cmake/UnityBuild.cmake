# Files a batched (unity) build compiles alone (QUENLITH_UNITY, the sanitizer build): each defines
# a file-local name that another file of its module also defines, or defines macros for the files
# after it. Paths are relative to the repository root.
set(QUENLITH_UNITY_ALONE
  # Each defines the operations of its share of the tree's kinds through the same macros.
  tessoran-sql/src/ast/clauses.cpp
  tessoran-sql/src/ast/coldef.cpp
  tessoran-sql/src/ast/ddl.cpp
  tessoran-sql/src/ast/display.cpp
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
  # Helpers of the same name as in another file of the parser.
  tessoran-sql/src/parser/ddl_constraints.cpp
  tessoran-sql/src/parser/query_hierarchy.cpp
  tessoran-sql/src/parser/types_column.cpp
  tessoran-sql/src/transforms/explode_unnest.cpp
  # Small builders of the same name as in other files of the planner.
  platform/planner/src/planner/bind_expr.cpp
  # Lookup helpers of the same name as in another file of their module.
  quenlith-core/src/lineage/statement_search.cpp
  quenlith-core/src/linter/rules_l014_l026.cpp
)
# Libraries whose files nearly all define the same table names (each dialect's rewrites has its
# `kCalls`, `N`, ...): they compile file by file.
set(QUENLITH_UNITY_OFF tessoran_rewrites)

# Marks the listed files among `sources` (absolute paths) to be compiled alone.
function(quenlith_unity_alone)
  foreach(source ${ARGN})
    file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${source})
    if(path IN_LIST QUENLITH_UNITY_ALONE)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()
