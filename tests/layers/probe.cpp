// A file of one layer that includes one header more, named by the build
// (AXISPROBE_PROBE_HEADER): the layer checks compile it with that layer's include roots.
#include AXISPROBE_PROBE_HEADER
