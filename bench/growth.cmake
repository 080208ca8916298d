quenlith_bench(growth quenlith_core)
