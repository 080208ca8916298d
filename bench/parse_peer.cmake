# PostgreSQL's parser as a C library is a benchmark peer only: built when its package is present.
find_path(PG_QUERY_INCLUDE_DIR pg_query.h)
find_library(PG_QUERY_LIBRARY NAMES libpg_query.a pg_query)
if(PG_QUERY_INCLUDE_DIR AND PG_QUERY_LIBRARY)
  quenlith_bench(parse_peer tessoran_api tessoran_parser tessoran_generator ${PG_QUERY_LIBRARY})
  target_include_directories(bench_parse_peer PRIVATE ${PG_QUERY_INCLUDE_DIR})
else()
  message(STATUS "libpg_query not found: bench_parse_peer is not built (scripts/setup.sh installs it)")
endif()
