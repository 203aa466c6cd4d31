/* stb_vorbis for the browser build (the desktop links Debian's libstb, which holds it). */
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_STDIO
#include <stb_vorbis.h>
