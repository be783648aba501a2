# bench_physics.cpp compares the engine with a bare Bullet world, so the benchmark links Bullet.
pkg_check_modules(BF_BENCH_BULLET REQUIRED IMPORTED_TARGET bullet)
target_link_libraries(balloon-bench PRIVATE PkgConfig::BF_BENCH_BULLET)
