#include "common/on_demand.h"

#include <dlfcn.h>

#include <mutex>

// Defined where the library's code is linked in (the test and benchmark executables); the add-on
// loads it instead.
extern "C" const quenlith::on_demand::Library* quenlith_on_demand_library() __attribute__((weak));

namespace quenlith::on_demand {
namespace {

constexpr const char* kOnDemandFileName = "quenlith_on_demand.so";

struct LoadedOnDemand {
  const Library* library = nullptr;
  std::string failure;
};

// The shared object sits beside the object this code is linked into (the add-on), found from
// that object's own path: never from the environment or the current directory.
LoadedOnDemand load_on_demand() {
  if (&quenlith_on_demand_library != nullptr) return {quenlith_on_demand_library(), {}};
  Dl_info self{};
  if (dladdr(reinterpret_cast<void*>(&load_on_demand), &self) == 0 || self.dli_fname == nullptr) {
    return {nullptr, "the add-on's own path is unknown"};
  }
  std::string path = self.dli_fname;
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {nullptr, "the add-on's own path is not a path: " + path};
  path = path.substr(0, slash + 1) + kOnDemandFileName;
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return {nullptr, dlerror()};
  using Entry = const Library* (*)();
  auto entry = reinterpret_cast<Entry>(dlsym(handle, "quenlith_on_demand_library"));
  if (entry == nullptr) return {nullptr, path + " has no entry point"};
  return {entry(), {}};
}

}  // namespace

const Library* library(std::string* failure) {
  static const LoadedOnDemand& loaded = *new LoadedOnDemand(load_on_demand());
  if (loaded.library == nullptr && failure != nullptr) {
    *failure = "the regular expression and YAML library could not be loaded: " + loaded.failure;
  }
  return loaded.library;
}

}  // namespace quenlith::on_demand
