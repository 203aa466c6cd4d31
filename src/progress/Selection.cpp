/*
 * Fetches the running game's Selection from the runtime that owns it.
 */
#include "progress/Selection.h"

#include "platform/core/Runtime.h"

Selection& Selection::Of(rt::Runtime& runtime) { return runtime.system<Selection>(); }
