/* The Ogg Vorbis decoder (stb_vorbis, from the system's stb headers): its one compiled copy. */
#include <stb_vorbis.h>
