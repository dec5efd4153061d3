// Functions of a shared library opened with dlopen at their first use, for
// the libraries only some runs need, which, linked, would cost every
// program's start-up their loading.
#pragma once

#include <dlfcn.h>

namespace glossa::render {

// Sets `*function` to the function `name` of the library `handle`; false,
// and null, when it has none.
template <typename Function>
bool LoadFunction(void* handle, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(::dlsym(handle, name));
  return *function != nullptr;
}

}  // namespace glossa::render
