quenlith_bench(tree tessoran_ast)
