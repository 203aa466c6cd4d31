#pragma once
// The one place that names the coroutine header, so the browser toolchain (which only has the
// experimental one) can build the same sources.
#if __has_include(<coroutine>)
#include <coroutine>
namespace rt::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace rt::coro
#else
#include <experimental/coroutine>
namespace rt::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace rt::coro
#endif
