// Running out of memory while a result is taken apart: the reserve handler's choices, and JSON
// values released without the JSON library's allocating destructor.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "json_release.h"
#include "memory_reserve.h"

namespace quenlith::binding {
namespace memory_reserve_test {

TEST(MemoryReserve, ThrowsInsideACallAndRetriesElsewhere) {
  arm_memory_reserve();
  const std::new_handler handler = std::get_new_handler();
  ASSERT_NE(handler, nullptr);
  {
    // The add-on's own call unwinds, with the block given back.
    AddonCallScope call;
    EXPECT_THROW(handler(), std::bad_alloc);
  }
  // Nothing held back any more: every thread's allocation fails.
  EXPECT_THROW(handler(), std::bad_alloc);
  // Made again by the next call; another thread's allocation is then retried.
  arm_memory_reserve();
  EXPECT_NO_THROW(handler());
}

// An array of `n` arrays of one number each: taking it apart needs a work list of n entries.
nlohmann::json wide_nested(std::size_t n) {
  nlohmann::json value = nlohmann::json::array();
  for (std::size_t i = 0; i < n; ++i) value.push_back(nlohmann::json::array({i}));
  return value;
}

TEST(JsonRelease, EmptiesDeepAndWideValues) {
  nlohmann::json deep = 1;
  for (int i = 0; i < 100000; ++i) deep = nlohmann::json{{"k", std::move(deep)}, {"n", i}};
  release_json(deep);
  EXPECT_TRUE(deep.empty());
  nlohmann::json wide = wide_nested(1000);
  wide[5] = nlohmann::json{{"a", {1, {2, {3}}}}};
  release_json(wide);
  EXPECT_TRUE(wide.empty());
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Limits the address space to what the process uses now plus `spare` bytes.
void limit_address_space(std::size_t spare) {
  std::size_t pages = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%zu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  const rlim_t bytes = pages * 4096 + spare;
  const rlimit limit{bytes, bytes};
  setrlimit(RLIMIT_AS, &limit);
}

TEST(JsonReleaseDeathTest, OutOfMemoryLeavesTheValueInsteadOfAborting) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The library's destructor needs 16 MB for its work list here, and aborts without it.
  EXPECT_DEATH(
      {
        nlohmann::json value = wide_nested(1'000'000);
        limit_address_space(std::size_t{1} << 20);
        value = nullptr;
      },
      "");
  EXPECT_EXIT(
      {
        nlohmann::json value = wide_nested(1'000'000);
        limit_address_space(std::size_t{1} << 20);
        release_json(value);
        std::exit(value.is_null() || value.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace memory_reserve_test
}  // namespace quenlith::binding
