// Compiled with one layer's view of the tree: PROBE_HEADER must be found exactly when the
// layer may include it.
#include PROBE_HEADER
